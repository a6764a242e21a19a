// Users removed while the archive did not follow (a stop between the save of
// Daten.kkd and the archive's step): the next opening of the archive
// completes the removal where Daten.kkd was saved with it, drops the note
// where it was not, and otherwise changes nothing. No booking ends up under
// another user.
#include "ArchivBenutzer.h"
#include "ArchivTestHilfe.h"
#include "BenutzerVerwaltung.h"
#include "Zustand.h"

#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace kk;
using namespace kk::test;

using Summen = QList<double>; // the archive's money of users 1..3

class ArchivBenutzerTest : public QObject {
    Q_OBJECT

    static Summen summen(Archiv& a) {
        Summen s;
        for (int u = 1; u <= 3; ++u) {
            QSqlQuery q(a.verbindung());
            q.prepare(QStringLiteral("SELECT total(kosten) FROM buchung WHERE benutzer = ?"));
            q.addBindValue(u);
            s << (q.exec() && q.next() ? q.value(0).toDouble() : -1);
        }
        return s;
    }

private slots:
    void naechsterStart_data() {
        QTest::addColumn<QList<int>>("reihe");  // the removals noted, in order
        QTest::addColumn<bool>("notiert");      // the note reached the archive
        QTest::addColumn<bool>("gespeichert");  // Daten.kkd was saved with them
        QTest::addColumn<QString>("umbenannt"); // user 2's name changed since
        QTest::addColumn<int>("vormerkung");    // what the opening found
        QTest::addColumn<Summen>("danach");
        // Anna 1.0, Bernd 2.0 + 2.0, Clara 3.0
        QTest::newRow("gespeichert, das Archiv folgt")
            << QList<int>{2} << true << true << QString() << int(Vormerkung::Vollendet)
            << Summen{1, 3, 0};
        QTest::newRow("zwei entfernt") << QList<int>{1, 2} << true << true << QString()
                                       << int(Vormerkung::Vollendet) << Summen{4, 0, 0};
        QTest::newRow("nicht gespeichert") << QList<int>{2} << true << false << QString()
                                           << int(Vormerkung::Verworfen) << Summen{1, 4, 3};
        QTest::newRow("keine Notiz") << QList<int>{} << false << false << QString()
                                     << int(Vormerkung::Keine) << Summen{1, 4, 3};
        QTest::newRow("Benutzer passen zu keiner Seite")
            << QList<int>{2} << true << false << QStringLiteral("Berta") << int(Vormerkung::Offen)
            << Summen{1, 4, 3};
    }
    void naechsterStart() {
        QFETCH(QList<int>, reihe);
        QFETCH(bool, notiert);
        QFETCH(bool, gespeichert);
        QFETCH(QString, umbenannt);
        QFETCH(int, vormerkung);
        QFETCH(Summen, danach);
        QTemporaryDir ordner;
        const QString pfad = ordner.filePath(QStringLiteral("Archiv.sqlite"));

        auto d = daten(3);
        buche(*d, 1, 3, am(2025, 3, 2), 1.0);
        buche(*d, 2, 3, am(2025, 3, 3), 2.0);
        buche(*d, 2, 4, am(2025, 4, 3), 2.0);
        buche(*d, 3, 4, am(2025, 4, 4), 3.0);
        {
            // The settings dialog: the note, the save, then a stop.
            Archiv archiv(pfad);
            QVERIFY(archiv.ersterImport(*d).ok());
            const QStringList vorher = BenutzerNamen(*d);
            TDaten nachher = *d;
            uint8_t aktiver = 3;
            for (const int k : reihe)
                QVERIFY(BenutzerDatenEntfernen(nachher, k, aktiver));
            if (notiert)
                QVERIFY(BenutzerEntfernenVormerken(archiv, vorher, BenutzerNamen(nachher),
                                                   std::vector<int>(reihe.begin(), reihe.end()))
                            .ok());
            if (gespeichert) *d = nachher;
        }
        if (!umbenannt.isEmpty()) d->benutzer(2).Name.setzeText(umbenannt.toStdString());

        // The next start: the archive opens with the records as loaded; one
        // that cannot tell whose rows are whose is not used.
        const bool offen = vormerkung == int(Vormerkung::Offen);
        Zustand z;
        z.Daten = *d;
        z.ArchivSetzen(std::make_unique<Archiv>(pfad));
        QCOMPARE(z.archiv()->bereit().ok(), !offen);
        QCOMPARE(z.archiv()->offen(), !offen);

        Archiv datei(pfad); // as the file holds it
        QVERIFY(datei.bereit().ok());
        QCOMPARE(summen(datei), danach);
        // Once done or dropped, the note is gone; an open one stays.
        QCOMPARE(BenutzerEntfernenVollenden(datei, BenutzerNamen(z.Daten)),
                 offen ? Vormerkung::Offen : Vormerkung::Keine);
        QCOMPARE(summen(datei), danach);
    }

    // A note is not written over while an earlier one waits.
    void eineNotizZurZeit() {
        QTemporaryDir ordner;
        Archiv archiv(ordner.filePath(QStringLiteral("Archiv.sqlite")));
        const QStringList abc{"Anna", "Bernd", "Clara"};
        QVERIFY(BenutzerEntfernenVormerken(archiv, abc, {"Anna", "Clara"}, {2}).ok());
        QVERIFY(!BenutzerEntfernenVormerken(archiv, abc, {"Anna", "Bernd"}, {3}).ok());
        QCOMPARE(BenutzerEntfernenVollenden(archiv, abc), Vormerkung::Verworfen);
        QVERIFY(BenutzerEntfernenVormerken(archiv, abc, {"Anna", "Bernd"}, {3}).ok());
    }
};

QTEST_GUILESS_MAIN(ArchivBenutzerTest)
#include "test_archiv_benutzer.moc"
