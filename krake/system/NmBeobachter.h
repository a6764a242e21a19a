#pragma once
// What NetworkManager says of the machine's devices: whether each is metered,
// and the active connection's name. Read over the system bus when
// NetworkManager is there, kept up to date by its signals, never asked per
// poll: the link query reads the copy kept here.
#include <QDBusConnection>
#include <QHash>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantMap>

class QDBusServiceWatcher;
class QTimer;

namespace kk {

class NmBeobachter : public QObject {
    Q_OBJECT

public:
    struct Geraet {
        uint metered = 0; // NM_METERED_*: 0 unknown, 1 yes, 2 no, 3 guess yes, 4 guess no
        QString id;       // the active connection's name, empty without one
    };

    // Starts reading where the system bus is reachable.
    explicit NmBeobachter(QObject* eltern = nullptr);
    ~NmBeobachter() override;

    // The devices by interface name, as last answered; empty without
    // NetworkManager or before its first answer.
    const QHash<QString, Geraet>& geraete() const { return geraete_; }

    // Where NetworkManager has gone for this long, what it said no longer holds.
    static constexpr int kWegMs = 30000;
    // A question that has had no answer for this long is given up.
    static constexpr int kAntwortMs = 5000;

signals:
    // The copy changed.
    void geaendert();

private slots:
    void eigenschaften(const QString& schnittstelle, const QVariantMap& geaendert,
                       const QStringList& ungueltig);
    void neuLesen();

private:
    void lesen();
    void geraetLesen(quint64 runde, const QString& pfad);
    void fertig(quint64 runde);

    QDBusConnection bus_;
    QDBusServiceWatcher* waechter_ = nullptr;
    QTimer* wegTimer_ = nullptr;
    QHash<QString, Geraet> geraete_;
    // A reading: its round, its answers so far and the questions still open.
    quint64 runde_ = 0;
    QHash<QString, Geraet> neu_;
    int offen_ = 0;
    bool geplant_ = false;
};

} // namespace kk
