#pragma once
// The tray icon as a StatusNotifierItem of its own, with its menu over
// dbusmenu: registered with the watcher whenever one appears on the session
// bus, also after a panel restarted, without ever waiting for it.
#include "SniTypen.h"
#include "TrayAnbieter.h"

#include <QDBusObjectPath>

#include <functional>

namespace kk {

class SniMenue;

// The object a host reads and calls: org.kde.StatusNotifierItem.
class SniObjekt : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.kde.StatusNotifierItem")
    Q_PROPERTY(QString Category READ lCategory)
    Q_PROPERTY(QString Id READ lId)
    Q_PROPERTY(QString Title READ lTitle)
    Q_PROPERTY(QString Status READ lStatus)
    Q_PROPERTY(int WindowId READ lWindowId)
    Q_PROPERTY(QString IconThemePath READ lIconThemePath)
    Q_PROPERTY(QString IconName READ lIconName)
    Q_PROPERTY(kk::SniBilder IconPixmap READ lIconPixmap)
    Q_PROPERTY(QString OverlayIconName READ lOverlayIconName)
    Q_PROPERTY(kk::SniBilder OverlayIconPixmap READ lOverlayIconPixmap)
    Q_PROPERTY(QString AttentionIconName READ lAttentionIconName)
    Q_PROPERTY(kk::SniBilder AttentionIconPixmap READ lAttentionIconPixmap)
    Q_PROPERTY(QString AttentionMovieName READ lAttentionMovieName)
    Q_PROPERTY(kk::SniTip ToolTip READ lToolTip)
    Q_PROPERTY(bool ItemIsMenu READ lItemIsMenu)
    Q_PROPERTY(QDBusObjectPath Menu READ lMenu)
public:
    explicit SniObjekt(QObject* parent) : QObject(parent) {}

    // Read only from the bus.
    QString lCategory() const { return kategorie; }
    QString lId() const { return kennung; }
    QString lTitle() const { return titel; }
    QString lStatus() const { return status; }
    int lWindowId() const { return fenster; }
    QString lIconThemePath() const { return themenpfad; }
    QString lIconName() const { return symbolName; }
    kk::SniBilder lIconPixmap() const { return bilder; }
    QString lOverlayIconName() const { return leer; }
    kk::SniBilder lOverlayIconPixmap() const { return keineBilder; }
    QString lAttentionIconName() const { return leer; }
    kk::SniBilder lAttentionIconPixmap() const { return keineBilder; }
    QString lAttentionMovieName() const { return leer; }
    kk::SniTip lToolTip() const { return tip; }
    bool lItemIsMenu() const { return nurMenue; }
    QDBusObjectPath lMenu() const { return menue; }

    QString kategorie = QStringLiteral("ApplicationStatus");
    QString kennung = QStringLiteral("kostenkrake");
    QString titel = QStringLiteral("Kostenkrake");
    QString status = QStringLiteral("Active");
    int fenster = 0;
    QString themenpfad;
    QString symbolName;
    SniBilder bilder;
    QString leer;
    SniBilder keineBilder;
    SniTip tip;
    bool nurMenue = false;
    QDBusObjectPath menue{QStringLiteral("/MenuBar")};

public slots:
    void Activate(int x, int y);
    void SecondaryActivate(int x, int y);
    void ContextMenu(int x, int y);
    void Scroll(int, const QString&) {}

signals:
    void NewTitle();
    void NewIcon();
    void NewAttentionIcon();
    void NewOverlayIcon();
    void NewToolTip();
    void NewStatus(const QString& status);

public:
    // What the host asked for; not on the bus.
    std::function<void(TrayAktivierung)> angefragt;
};

class SniSymbol : public TrayAnbieter {
    Q_OBJECT
public:
    // Starts watching for a watcher at once; the answer comes later.
    explicit SniSymbol(QObject* parent);
    ~SniSymbol() override;

    // Whether there is a session bus to serve the icon on.
    static bool BusDa();

    void zeigen() override;
    void verbergen() override;
    void tooltipSetzen(const QString& text) override;
    void symbolSetzen(const QIcon& bild) override;
    void menueSetzen(QMenu* menue) override;
    void aufmerksamkeitSetzen(bool an) override;
    bool bereichDa() const override { return angemeldet_ && watcherDa_; }
    bool klickAktiviert() const override { return true; }
    bool menueImmer() const override { return true; }
    // Its bubble would be the notification service's.
    bool blaseLesbar() const override { return false; }
    void blase(const QString&, const QString&) override {}

    // Whether the first answer about the watcher came, and what it is now.
    bool watcherBekannt() const { return watcherBekannt_; }
    bool watcherDa() const { return watcherDa_; }

signals:
    void watcherGeaendert();

private slots:
    // The watcher's signal that a panel's host registered.
    void hostGekommen();

private:
    void hostPruefen();
    void watcherSetzen(bool da);
    void anmelden(int versuch);

    SniObjekt* objekt_;
    SniMenue* menue_;
    bool exportiert_ = false;
    bool sichtbar_ = false;
    bool watcherBekannt_ = false;
    bool watcherDa_ = false;
    bool angemeldet_ = false; // registered, and a host draws it
    qint64 bildSchluessel_ = 0;
    int anmeldung_ = 0; // counts registrations, so a late answer of an old one is ignored
};

} // namespace kk
