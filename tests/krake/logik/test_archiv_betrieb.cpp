// The archive in the running program: the month change clears a slot only
// once the archive (or a side copy) has it and copies the archive; a side
// copy goes into the archive at the next start; a clock a year ahead and
// back brings the emptied month back.
#include "ArchivBetrieb.h"
#include "ArchivSicherung.h"
#include "ArchivTestHilfe.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace kk;
using namespace kk::test;

namespace {

// Anna's connection of ten minutes for 0,50 DM.
void buche(TDaten& d, int slot, double ende) {
    (void)test::buche(d, 1, slot, ende, 0.5);
}

std::unique_ptr<TDaten> anna(int monat) {
    auto d = daten(1);
    d->benutzer(1).Monat = uint8_t(monat);
    return d;
}

} // namespace

class ArchivBetriebTest : public QObject {
    Q_OBJECT
    std::unique_ptr<QTemporaryDir> ordner;
    QString pfad() const { return ordner->filePath(QString::fromLatin1(kArchivName)); }

private slots:
    void init() { ordner = std::make_unique<QTemporaryDir>(); }

    // December comes round again: last December's slot is cleared once the
    // archive holds it; the month's copy of the archive follows, once, and
    // holds what the month change wrote. Where the archive cannot take it
    // (here a folder stands in its place), a side copy keeps the bookings
    // and the user is told; the next start takes them in.
    void monatswechsel_data() {
        QTest::addColumn<bool>("archivGeht");
        QTest::newRow("Archiv arbeitet") << true;
        QTest::newRow("Archiv geht nicht") << false;
    }
    void monatswechsel() {
        QFETCH(bool, archivGeht);
        auto d = anna(11);
        for (int tag = 2; tag <= 4; ++tag)
            buche(*d, 12, am(2025, 12, tag));
        if (!archivGeht) QVERIFY(QDir().mkpath(pfad()));
        QStringList meldungen;
        {
            Archiv archiv(pfad());
            QVERIFY(MonatswechselMitArchiv(archiv, *d, am(2026, 12, 17), 1, {}, meldungen));
            if (archivGeht) QCOMPARE(archiv.anzahlBuchungen(1).value_or(-1), 3);
        }
        QCOMPARE(d->benutzer(1).Monate[12].anzahlBelegt(), size_t(0));
        QCOMPARE(int(d->benutzer(1).Monat), 12);
        const QStringList seitenkopien =
            QDir(ordner->path()).entryList({QStringLiteral("Buchungen-*.json")});
        QCOMPARE(seitenkopien.size(), archivGeht ? 0 : 1);
        QCOMPARE(meldungen.isEmpty(), archivGeht);
        if (archivGeht) {
            Archiv archiv(pfad());
            QVERIFY(MonatskopieFaellig(archiv, am(2026, 12, 17)));
            MonatskopieAnlegen(archiv, *d, am(2026, 12, 17), {}, meldungen);
            QVERIFY(meldungen.isEmpty());
            QVERIFY(!MonatskopieFaellig(archiv, am(2026, 12, 18)));
            const QStringList kopien = ArchivKopien(pfad());
            QCOMPARE(kopien.size(), 1);
            Archiv kopie(kopien.first());
            QCOMPARE(kopie.anzahlBuchungen(1).value_or(-1), 3);
            return;
        }
        QVERIFY(meldungen.join(QLatin1Char(' ')).contains(seitenkopien.first()));
        QVERIFY(QDir(pfad()).removeRecursively());
        Archiv archiv(pfad());
        const QStringList start = ArchivBeimStart(archiv, *d, am(2026, 12, 18), {});
        QCOMPARE(start.size(), 1);
        QVERIFY(start.first().startsWith(QStringLiteral("3 Buchungen")));
        QCOMPARE(archiv.anzahlBuchungen(1).value_or(-1), 3);
        QVERIFY(QDir(ordner->path()).entryList({QStringLiteral("Buchungen-*.json")}).isEmpty());
    }

    // A month change whose slot to clear lists nothing opens no archive;
    // neither does the month's copy where there is no archive yet.
    void leeresFach() {
        auto d = anna(11);
        buche(*d, 10, am(2026, 10, 5));
        Archiv archiv(pfad());
        QStringList meldungen;
        QVERIFY(MonatswechselMitArchiv(archiv, *d, am(2026, 12, 1), 1, {}, meldungen));
        QCOMPARE(int(d->benutzer(1).Monat), 12);
        QVERIFY(!MonatskopieFaellig(archiv, am(2026, 12, 1)));
        MonatskopieAnlegen(archiv, *d, am(2026, 12, 1), {}, meldungen);
        QVERIFY(meldungen.isEmpty());
        QVERIFY(!archiv.offen());
        QVERIFY(!QFile::exists(pfad()));
        QCOMPARE(d->benutzer(1).Monate[10].anzahlBelegt(), size_t(1));
    }

    // One start with the clock a year ahead empties this month's slot (into
    // the archive); the next start with the right clock changes no month and
    // fills the slot again, the booking made under the wrong clock after
    // them with its date as it is.
    void uhrVorUndZurueck() {
        auto d = anna(3);
        for (int tag = 2; tag <= 4; ++tag)
            buche(*d, 3, am(2026, 3, tag));
        Archiv archiv(pfad());
        QStringList meldungen;
        QVERIFY(ArchivBeimStart(archiv, *d, am(2026, 3, 5), {}).isEmpty()); // the first import
        QVERIFY(MonatswechselMitArchiv(archiv, *d, am(2027, 3, 10), 1, {}, meldungen));
        QCOMPARE(d->benutzer(1).Monate[3].anzahlBelegt(), size_t(0));
        buche(*d, 3, am(2027, 3, 10, 20));
        QVERIFY(!SlotsWiederherstellen(archiv, *d, am(2027, 3, 10, 21), {}, meldungen));

        QVERIFY(!MonatswechselMitArchiv(archiv, *d, am(2026, 3, 11), 1, {}, meldungen));
        QVERIFY(SlotsWiederherstellen(archiv, *d, am(2026, 3, 11), {}, meldungen));
        QCOMPARE(meldungen.size(), 1);
        QVERIFY(meldungen.first().contains(QStringLiteral("(3 Buchungen)")));
        const TMonat& m = d->benutzer(1).Monate[3];
        QCOMPARE(m.anzahlBelegt(), size_t(4));
        QCOMPARE(m.Verbindungen[0].Zeitpunkt, am(2026, 3, 2));
        QCOMPARE(m.Verbindungen[3].Zeitpunkt, am(2027, 3, 10, 20));
        QCOMPARE(m.Gesamtkosten, 2.0);
        // Nothing more to do at the next start.
        meldungen.clear();
        QVERIFY(!SlotsWiederherstellen(archiv, *d, am(2026, 3, 12), {}, meldungen));
        QVERIFY(meldungen.isEmpty());
    }

    // The question before a user goes counts what goes: the archive's rows
    // where it answers, else the slots' entries.
    void benutzerFrage() {
        auto d = anna(3);
        for (int tag = 2; tag <= 4; ++tag)
            buche(*d, 3, am(2026, 3, tag));
        QCOMPARE(BuchungenDesBenutzers(nullptr, *d, 1, am(2026, 3, 5), {}), 3);
        Archiv archiv(pfad());
        QVERIFY(
            archiv
                .buchen(JournalBuchung{1, QStringLiteral("Anna"), 2, -1, 0, 0, am(2025, 2, 1), 0.01,
                                       1, QStringLiteral("X"), std::nullopt, LinkAngaben()})
                .ok());
        QCOMPARE(BuchungenDesBenutzers(&archiv, *d, 1, am(2026, 3, 5), {}), 4);
        QCOMPARE(BenutzerEntfernenFrage(QStringLiteral("Anna"), 4),
                 QStringLiteral("Soll der Benutzer \"Anna\" mit allen seinen Verbindungen "
                                "gelöscht werden? Alle seine 4 Buchungen gehen verloren, auch "
                                "die im Archiv."));
    }
};

QTEST_GUILESS_MAIN(ArchivBetriebTest)
#include "test_archiv_betrieb.moc"
