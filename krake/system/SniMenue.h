#pragma once
// The tray icon's menu over com.canonical.dbusmenu, for areas that open a
// StatusNotifierItem's menu themselves: the entries of a QMenu, each chosen
// as if it were clicked in the program.
#include "SniTypen.h"

#include <QDBusVariant>
#include <QObject>
#include <QPointer>

class QAction;
class QMenu;

namespace kk {

// One event of EventGroup (isvu).
struct SniMenueEreignis {
    int id = 0;
    QString art;
    QDBusVariant daten;
    uint zeit = 0;
};
using SniMenueEreignisse = QList<SniMenueEreignis>;
QDBusArgument& operator<<(QDBusArgument& a, const SniMenueEreignis& e);
const QDBusArgument& operator>>(const QDBusArgument& a, SniMenueEreignis& e);

class SniMenue : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "com.canonical.dbusmenu")
    Q_PROPERTY(uint Version READ version)
    Q_PROPERTY(QString TextDirection READ textDirection)
    Q_PROPERTY(QString Status READ status)
    Q_PROPERTY(QStringList IconThemePath READ iconThemePath)
public:
    explicit SniMenue(QObject* parent);

    // Not owned; the entries are read at each request.
    void setzen(QMenu* menue);

    uint version() const { return 3; }
    QString textDirection() const { return QStringLiteral("ltr"); }
    QString status() const { return QStringLiteral("normal"); }
    QStringList iconThemePath() const { return {}; }

public slots:
    uint GetLayout(int parentId, int recursionDepth, const QStringList& propertyNames,
                   kk::SniMenueEintrag& layout);
    QList<kk::SniEintragEigenschaften> GetGroupProperties(const QList<int>& ids,
                                                          const QStringList& propertyNames);
    QDBusVariant GetProperty(int id, const QString& name);
    void Event(int id, const QString& eventId, const QDBusVariant& data, uint timestamp);
    QList<int> EventGroup(const QList<kk::SniMenueEreignis>& events);
    bool AboutToShow(int id);
    QList<int> AboutToShowGroup(const QList<int>& ids, QList<int>& idErrors);

signals:
    void LayoutUpdated(uint revision, int parent);

private:
    QList<QAction*> eintraege() const;
    QVariantMap eigenschaften(int id) const;
    bool waehlen(int id, const QString& art);

    QPointer<QMenu> menue_;
    uint revision_ = 1;
};

} // namespace kk

Q_DECLARE_METATYPE(kk::SniMenueEreignis)
