// A stand-in for the desktop's notification service on a test's private
// session bus: it owns org.freedesktop.Notifications and writes every Notify
// call as one JSON line to the file named first. Once the name is owned it
// writes the file named second. Its method TestAktion(id, key) does what a
// user's click on an action does: the service's signal ActionInvoked.
#include <QCoreApplication>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStringList>
#include <QVariantMap>

#include <cstdio>

class Dienst : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")
public:
    explicit Dienst(QString protokoll) : protokoll_(std::move(protokoll)) {}

public slots:
    uint Notify(const QString& app, uint ersetzt, const QString& symbol, const QString& titel,
                const QString& text, const QStringList& aktionen, const QVariantMap& hinweise,
                int dauer) {
        Q_UNUSED(ersetzt);
        Q_UNUSED(dauer);
        QJsonObject z{{"app", app},
                      {"symbol", symbol},
                      {"titel", titel},
                      {"text", text},
                      {"aktionen", QJsonArray::fromStringList(aktionen)}};
        if (hinweise.contains(QStringLiteral("urgency")))
            z["dringlichkeit"] = hinweise[QStringLiteral("urgency")].toInt();
        if (hinweise.contains(QStringLiteral("desktop-entry")))
            z["eintrag"] = hinweise[QStringLiteral("desktop-entry")].toString();
        // image-data (iiibiiay): its size and whether the pixels are all there.
        const QVariant bild = hinweise.value(QStringLiteral("image-data"));
        if (bild.canConvert<QDBusArgument>()) {
            const QDBusArgument a = bild.value<QDBusArgument>();
            int breite = 0, hoehe = 0, zeile = 0, bits = 0, kanaele = 0;
            bool alpha = false;
            QByteArray daten;
            a.beginStructure();
            a >> breite >> hoehe >> zeile >> alpha >> bits >> kanaele >> daten;
            a.endStructure();
            z["bild"] = QStringLiteral("%1x%2").arg(breite).arg(hoehe);
            z["bildVollstaendig"] = daten.size() == static_cast<qsizetype>(zeile) * hoehe &&
                                    zeile >= breite * kanaele && !daten.isEmpty();
        }
        z["nummer"] = static_cast<int>(++nummer_);
        QFile f(protokoll_);
        if (f.open(QIODevice::Append))
            f.write(QJsonDocument(z).toJson(QJsonDocument::Compact) + '\n');
        return nummer_;
    }
    QStringList GetCapabilities() { return {QStringLiteral("body"), QStringLiteral("actions")}; }
    void TestAktion(uint nummer, const QString& schluessel) {
        emit ActionInvoked(nummer, schluessel);
    }

signals:
    void ActionInvoked(uint id, const QString& action_key);

private:
    QString protokoll_;
    uint nummer_ = 0;
};

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "Aufruf: %s PROTOKOLL BEREIT\n", argv[0]);
        return 2;
    }
    QDBusConnection bus = QDBusConnection::sessionBus();
    Dienst dienst(QString::fromLocal8Bit(argv[1]));
    if (!bus.registerObject(QStringLiteral("/org/freedesktop/Notifications"), &dienst,
                            QDBusConnection::ExportAllSlots | QDBusConnection::ExportAllSignals) ||
        !bus.registerService(QStringLiteral("org.freedesktop.Notifications"))) {
        std::fprintf(stderr, "Dienst nicht angemeldet: %s\n",
                     qPrintable(bus.lastError().message()));
        return 1;
    }
    QFile bereit(QString::fromLocal8Bit(argv[2]));
    if (!bereit.open(QIODevice::WriteOnly)) return 1;
    bereit.close();
    return QCoreApplication::exec();
}

#include "benachrichtigungsdienst.moc"
