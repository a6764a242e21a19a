// A correction changes one figure of a month everywhere it is shown: the
// main window's "Diesen Monat", the month view's line, the month's table,
// the year view of the last twelve months from the slots and the archive's
// year.
#include "ArchivJahresbericht.h"
#include "ArchivKorrekturen.h"
#include "ArchivMonatsansicht.h"
#include "ArchivTestHilfe.h"
#include "Jahresbericht.h"
#include "MonatCsv.h"
#include "Monatsbericht.h"
#include "Zustand.h"

#include <QLocale>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace kk;
using namespace kk::test;

namespace {

// Checks that five separate ways to a month's total agree once bookings have been corrected.
// Before each test, init() books August for two users and imports it into a new archive. The tests
// then correct bookings through BuchungKorrigieren, and zahlen() collects the total from each view
// for comparison with one expected figure. This fee is part of all of them.
constexpr double kGebuehr = 5;

// One correction in August. The user counts from 1, the entry from 0 within the slot. The rows
// give a cost of 0 where the booking is cancelled.
struct Schritt {
    int benutzer;
    int eintrag;
    bool storniert;
    double kosten;
};

} // namespace

// Lets a test column and QFETCH carry the list. The macro has to stand outside the unnamed
// namespace.
Q_DECLARE_METATYPE(QList<Schritt>)

class KorrekturenTest : public QObject {
    Q_OBJECT
    QTemporaryDir ordner;
    std::unique_ptr<Zustand> z;
    // A fixed day in August 2025 makes August the last of the twelve months and keeps the test
    // independent of the clock.
    double heute = am(2025, 8, 20);

    // Every figure of user u's August, each as its view takes it.
    QList<double> zahlen(int u) {
        // The main window's figure is asked for without a user number, so the user must be made
        // the active one first.
        z->AktiverBenutzer = uint8_t(u);
        Archiv* archiv = z->archiv();
        const TMonat& slot = z->Daten.benutzer(u).Monate[8];
        const Slotkorrekturen k = KorrekturenDesSlots(archiv, z->Daten, u, 8);
        const double hauptfenster = AngemeldeterMonatsbetrag(*z).gesamt;
        const double monatsansicht =
            MonatsbetragAus(KorrigierterBericht(slot, k).kosten, kGebuehr).gesamt;
        double tabelle = 0; // the month's table: the Kosten column
        const QStringList csv = QString::fromUtf8(MonatAlsCsv(*KorrigierterSlot(slot, k)))
                                    .split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
        for (const QString& zeile : csv.mid(1))
            tabelle += zeile.section(QLatin1Char(';'), 4, 4).replace(',', '.').toDouble();
        const Jahresbericht zwoelf = JahrErstellen(z->Daten.benutzer(u), kGebuehr, heute, 0,
                                                   KorrekturenDesBenutzers(archiv, z->Daten, u));
        const auto jahr = JahrAusArchiv(*archiv, u, 2025, heute, 0);
        // August is last in the twelve-month view but index 7 in the calendar year. If the archive
        // has no such year, -1 matches no expected total and the test fails cleanly.
        return {hauptfenster, monatsansicht, MonatsbetragAus(tabelle, kGebuehr).gesamt,
                zwoelf.monate.constLast().gesamt, jahr ? jahr->monate.at(7).gesamt : -1};
    }

private slots:
    void init() {
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        // The folder is shared by all tests of the class, so the archive left by the previous one
        // has to go.
        QFile::remove(ordner.filePath(QStringLiteral("Archiv.sqlite")));
        z = std::make_unique<Zustand>();
        z->Daten = *daten(2);
        for (const int u : {1, 2})
            z->Daten.benutzer(u).Monat = 8;
        // User 1 gets 1 + 2 + 3.5 = 6.5, with the fee 11.5; user 2 gets 4, with the fee 9.
        buche(z->Daten, 1, 8, am(2025, 8, 2), 1.0);
        buche(z->Daten, 1, 8, am(2025, 8, 3), 2.0);
        buche(z->Daten, 1, 8, am(2025, 8, 4), 3.5);
        buche(z->Daten, 2, 8, am(2025, 8, 5), 4.0);
        z->AktuellerTarif.Grundgebuehr = kGebuehr;
        z->ArchivSetzen(std::make_unique<Archiv>(ordner.filePath(QStringLiteral("Archiv.sqlite"))));
        // The bookings must be in the archive before a test can correct them.
        QVERIFY(z->archiv()->ersterImport(z->Daten, [](const QString&) { return kGebuehr; }).ok());
    }
    // Drops the state and the archive it owns before the next init() removes the file.
    void cleanup() { z.reset(); }

    void ueberallDieselbeZahl_data() {
        QTest::addColumn<QList<Schritt>>("schritte");
        QTest::addColumn<double>("anna");
        QTest::addColumn<double>("bernd");
        QTest::newRow("keine") << QList<Schritt>{} << 11.5 << 9.0;
        QTest::newRow("storniert") << QList<Schritt>{{1, 1, true, 0}} << 9.5 << 9.0;
        // 3.5 becomes 1.2: 1 + 2 + 1.2 + 5 = 9.2.
        QTest::newRow("geändert") << QList<Schritt>{{1, 2, false, 1.2}} << 9.2 << 9.0;
        // The second correction replaces the first: 0.8 + 2 + 3.5 + 5 = 11.3.
        QTest::newRow("zweimal dieselbe")
            << QList<Schritt>{{1, 0, false, 0.5}, {1, 0, false, 0.8}} << 11.3 << 9.0;
        // Cancelling wins over the earlier change: 1 + 2 + 5 = 8.
        QTest::newRow("geändert, dann storniert")
            << QList<Schritt>{{1, 2, false, 1.2}, {1, 2, true, 0}} << 8.0 << 9.0;
        QTest::newRow("im Monat eines anderen")
            << QList<Schritt>{{2, 0, false, 0.25}} << 11.5 << 5.25;
    }
    void ueberallDieselbeZahl() {
        QFETCH(QList<Schritt>, schritte);
        QFETCH(double, anna);
        QFETCH(double, bernd);
        for (const Schritt& s : schritte)
            QVERIFY(BuchungKorrigieren(*z->archiv(), z->Daten, s.benutzer, 8, s.eintrag,
                                       {s.storniert, s.kosten, QStringLiteral("Test"), heute})
                        .ok());
        // Both users are checked in every row, so a correction that spills over to the other one
        // is noticed.
        for (const auto& [u, soll] : {std::pair{1, anna}, std::pair{2, bernd}}) {
            const QList<double> ist = zahlen(u);
            // The totals are summed along different ways, so they are compared with a tolerance.
            // It is relative and would not work around 0, but the fee keeps every total above
            // that.
            for (qsizetype i = 0; i < ist.size(); ++i)
                QVERIFY2(qFuzzyCompare(ist[i], soll),
                         qPrintable(QStringLiteral("Benutzer %1, Ansicht %2: %3 statt %4")
                                        .arg(u)
                                        .arg(i)
                                        .arg(ist[i])
                                        .arg(soll)));
        }
        // Daten.kkd keeps each amount as booked.
        QCOMPARE(z->Daten.benutzer(1).Monate[8].Verbindungen[1].Kosten, 2.0);
    }

    // The main window does not open the archive for its line: before any
    // use has opened it, the line is the slot's as booked.
    void hauptfensterOeffnetNicht() {
        QVERIFY(BuchungKorrigieren(*z->archiv(), z->Daten, 1, 8, 1, {true, 0, "Test", heute}).ok());
        // A new Archiv on the same file, not yet opened, stands for a fresh start of the program
        // with the correction already stored.
        z->ArchivSetzen(std::make_unique<Archiv>(ordner.filePath(QStringLiteral("Archiv.sqlite"))));
        QCOMPARE(AngemeldeterMonatsbetrag(*z).gesamt, 11.5);
        QVERIFY(!z->archiv()->offen());
        // Once bereit() has opened the archive, the cancelled 2.0 drops out: 11.5 becomes 9.5.
        QVERIFY(z->archiv()->bereit().ok());
        QCOMPARE(AngemeldeterMonatsbetrag(*z).gesamt, 9.5);
    }
};

QTEST_GUILESS_MAIN(KorrekturenTest)
#include "test_korrekturen.moc"
