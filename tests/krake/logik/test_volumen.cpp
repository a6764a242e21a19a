// A connection's volume where it is kept and shown: the journal (with and
// without it, and as earlier versions wrote it), the month report's lines,
// the month's CSV and OpenDocument table (empty cell where a booking has
// none) and the year table's column.
#include "Jahresbericht.h"
#include "Journal.h"
#include "KontoTestHilfe.h"
#include "MonatCsv.h"
#include "Monatsbericht.h"
#include "OdsLesen.h"
#include "Rtf.h"
#include "TabellenExport.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>
#include <QTest>

#include <memory>

using namespace kk;
using namespace kk::test;

namespace {

constexpr quint64 kMB = 1024 * 1024;

QList<QList<OdsZelleGelesen>> zellenVon(const std::optional<QByteArray>& datei) {
    if (!datei) return {};
    for (const OdsEintrag& x : ZipEintraege(*datei))
        if (x.name == QLatin1String("content.xml")) return OdsZellen(x.inhalt);
    return {};
}

// The example month; its second booking has no volume.
std::unique_ptr<TMonat> beispiel() {
    auto slot = std::make_unique<TMonat>();
    SlotFuellen(*slot, Beispielmonat());
    return slot;
}
const Eintragsvolumen kVolumen{Volumen{12 * kMB + 300 * 1024, 1126}, std::nullopt,
                               Volumen{2 * kMB, 2048}};

JournalBuchung buchung() {
    JournalBuchung b;
    b.benutzerName = QStringLiteral("Anna");
    b.monat = 3;
    b.eintrag = 0;
    b.zeitpunkt = Zeitpunkt(2000, 3, 5, 9, 15, 40);
    b.dauer = Minuten(5);
    b.kosten = 0.5;
    b.tarifName = QStringLiteral("Abend");
    return b;
}

} // namespace

class VolumenTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany)); }

    // Written and read back alike, with and without volume and link; the
    // counters stay exact beyond what a JSON number holds.
    void journalRundreise_data() {
        QTest::addColumn<bool>("mitVolumen");
        QTest::newRow("mit Volumen und Link") << true;
        QTest::newRow("ohne") << false;
    }
    void journalRundreise() {
        QFETCH(bool, mitVolumen);
        JournalInhalt inhalt;
        Journal j;
        j.verbindung.beginn = Zeitpunkt(2000, 3, 5, 9, 0, 0);
        j.benutzerName = QStringLiteral("Anna");
        j.bootId = QStringLiteral("boot-1");
        JournalBuchung b = buchung();
        if (mitVolumen) {
            j.link = {QStringLiteral("usb0"), Linkart::Tethering, QString()};
            j.zaehler = {Volumen{(quint64(1) << 60) + 1, 7}, Volumen{(quint64(1) << 60) + 99, 8}};
            b.volumen = Volumen{(quint64(1) << 53) + 1, 0};
            b.link = {QStringLiteral("wlp2s0"), Linkart::Wlan, QStringLiteral("Bahn-WLAN")};
        }
        inhalt.laufend = j;
        inhalt.gebucht.push_back(b);
        const auto gelesen = JournalAusText(JournalText(inhalt), nullptr);
        QVERIFY(gelesen && gelesen->laufend);
        QCOMPARE(gelesen->laufend->link, j.link);
        QVERIFY(gelesen->laufend->zaehler == j.zaehler);
        QVERIFY(gelesen->gebucht.at(0) == b);
    }

    // A journal of the version before (no counters, no link) reads as
    // bookings without a volume; a damaged volume costs the volume, never
    // the booking.
    void aelteresJournal() {
        JournalInhalt inhalt;
        inhalt.gebucht.push_back(buchung());
        QJsonObject o = QJsonDocument::fromJson(JournalText(inhalt)).object();
        QVERIFY(!o.value(QStringLiteral("gebucht"))
                     .toArray()
                     .at(0)
                     .toObject()
                     .contains(QStringLiteral("volumen")));
        const auto alt = JournalAusText(QJsonDocument(o).toJson(), nullptr);
        QVERIFY(alt && alt->gebucht.size() == 1);
        QVERIFY(!alt->gebucht.at(0).volumen);
        QVERIFY(alt->gebucht.at(0).link.name.isEmpty());

        inhalt.gebucht[0].volumen = Volumen{1, 2};
        QByteArray text = JournalText(inhalt);
        text.replace("\"1\"", "\"-1\"");
        const auto beschaedigt = JournalAusText(text, nullptr);
        QVERIFY(beschaedigt && beschaedigt->gebucht.size() == 1);
        QVERIFY(!beschaedigt->gebucht.at(0).volumen);
    }

    // Each line with a volume ends with it; the month line sums the volumes
    // there are; without any, every line is as before.
    void bericht() {
        const auto slot = beispiel();
        const Monatsbericht ohne = BerichtErstellen(*slot);
        QCOMPARE(ohne.zeilen, BeispielZeilen());
        QCOMPARE(Monatszeile(ohne, 0), QStringLiteral("Im Monat: 3,73 DM - 01:00:00"));

        const Monatsbericht mit = BerichtErstellen(*slot, kVolumen);
        QStringList soll = BeispielZeilen();
        soll[1] += QStringLiteral("    Volumen: ↓ 2,0 MB ↑ 2,0 KB");
        soll[4] += QStringLiteral("    Volumen: ↓ 12,3 MB ↑ 1,1 KB");
        QCOMPARE(mit.zeilen, soll);
        QCOMPARE(Monatszeile(mit, 0),
                 QStringLiteral("Im Monat: 3,73 DM - 01:00:00    Volumen: ↓ 14,3 MB ↑ 3,1 KB"));
        // Saved as RTF, the arrows are escapes.
        QVERIFY(RtfDokument(mit.zeilen).contains("Volumen: \\u8595? 2,0 MB \\u8593? 2,0 KB\\par"));
    }

    // The CSV has the two columns in whole bytes where a booking has a
    // volume, an empty cell for one without, and none at all without any.
    void csv() {
        const auto slot = beispiel();
        const QString ohne = QString::fromUtf8(MonatAlsCsv(*slot));
        QVERIFY(!ohne.contains(QStringLiteral("Empfangen")));
        const QStringList zeilen =
            QString::fromUtf8(MonatAlsCsv(*slot, kVerbindungenProMonat, kVolumen))
                .split(QStringLiteral("\r\n"));
        QVERIFY2(zeilen.at(0).endsWith(QStringLiteral(";Empfangen (Bytes);Gesendet (Bytes)")),
                 qPrintable(zeilen.at(0)));
        QVERIFY(zeilen.at(1).endsWith(QStringLiteral(";Abend;12890112;1126")));
        QVERIFY(zeilen.at(2).endsWith(QStringLiteral(";Abend;;")));
        QVERIFY(zeilen.at(3).endsWith(QStringLiteral(";Abend;2097152;2048")));
        // Only the listed bookings count: the one with a volume cut off.
        QVERIFY(
            !QString::fromUtf8(MonatAlsCsv(*slot, 0, kVolumen)).contains(QStringLiteral("Bytes")));
    }

    // The same in the OpenDocument table: numbers, an empty cell, and the
    // month's sums as formulas.
    void ods() {
        const auto slot = beispiel();
        const auto zeilen =
            zellenVon(MonatAlsOds(*slot, kVerbindungenProMonat, 5, nullptr, kVolumen));
        QCOMPARE(zeilen.size(), 6); // head, three bookings, base fee, month
        QCOMPARE(zeilen.at(0).at(6).text, QStringLiteral("Empfangen (Bytes)"));
        QCOMPARE(zeilen.at(0).at(7).text, QStringLiteral("Gesendet (Bytes)"));
        QCOMPARE(zeilen.at(1).at(6).typ, QStringLiteral("float"));
        QCOMPARE(zeilen.at(1).at(6).wert, QStringLiteral("12890112"));
        QCOMPARE(zeilen.at(2).at(6).typ, QString());
        QCOMPARE(zeilen.at(2).at(7).text, QString());
        const OdsZelleGelesen& summe = zeilen.at(5).at(6);
        QCOMPARE(summe.formel, QStringLiteral("of:=SUM([.G2:.G5])"));
        QCOMPARE(summe.wert, QString::number(12890112 + 2097152));
        QCOMPARE(zeilen.at(5).at(7).wert, QString::number(1126 + 2048));
        const auto ohne = zellenVon(MonatAlsOds(*slot, kVerbindungenProMonat, 5));
        QCOMPARE(ohne.at(0).size(), 6);
    }

    // The year table's last column: a month's volume, an empty cell for a
    // month without one (never "0 B"), the sum; no column without any.
    void jahr() {
        Jahresbericht j;
        for (int m = 1; m <= 12; ++m) {
            Jahresmonat jm;
            jm.jahr = 2000;
            jm.monat = m;
            jm.gezaehlt = m >= 3;
            j.monate << jm;
        }
        const Jahrestabelle ohne = JahrTabelleErstellen(j, QStringLiteral(","));
        QVERIFY(!ohne.kopf.contains(QStringLiteral("Volumen")));
        j.monate[2].volumen = Volumen{3 * kMB, kMB / 2};
        j.monate[4].volumen = Volumen{kMB, 0};
        j.volumen = Volumen{4 * kMB, kMB / 2};
        const Jahrestabelle t = JahrTabelleErstellen(j, QStringLiteral(","));
        QCOMPARE(t.kopf.last(), QStringLiteral("Volumen"));
        QCOMPARE(t.monate.at(2).last(), QStringLiteral("↓ 3,0 MB ↑ 512,0 KB"));
        QCOMPARE(t.monate.at(3).last(), QString()); // counted, no volume
        QCOMPARE(t.monate.at(0).last(), QString()); // not counted
        QCOMPARE(t.summe.last(), QStringLiteral("↓ 4,0 MB ↑ 512,0 KB"));
        for (const QStringList& z : t.zeilen())
            QCOMPARE(z.size(), t.kopf.size());

        const auto zeilen = zellenVon(JahrAlsOds(j));
        const int spalte = static_cast<int>(t.kopf.size()) - 1;
        QCOMPARE(zeilen.at(0).at(spalte).text, QStringLiteral("Volumen"));
        QCOMPARE(zeilen.at(3).at(spalte).text, QStringLiteral("↓ 3,0 MB ↑ 512,0 KB"));
        QVERIFY(zeilen.at(4).size() <= spalte || zeilen.at(4).at(spalte).text.isEmpty());
        QCOMPARE(zeilen.at(13).at(spalte).text, QStringLiteral("↓ 4,0 MB ↑ 512,0 KB"));

        // On paper the table keeps its width; the volumes follow as a list.
        const QStringList druck = JahrDruckzeilen(j);
        for (const QString& z : druck)
            QVERIFY2(z.size() <= 80, qPrintable(z));
        QVERIFY(druck.contains(QStringLiteral("März 2000: ↓ 3,0 MB ↑ 512,0 KB")));
        QVERIFY(druck.contains(QStringLiteral("Summe: ↓ 4,0 MB ↑ 512,0 KB")));
        QVERIFY(druck.contains(QStringLiteral("Mai 2000: ↓ 1,0 MB ↑ 0 B")));
        QVERIFY(!druck.join(QLatin1Char('\n')).contains(QStringLiteral("April 2000: ")));
    }
};

QTEST_GUILESS_MAIN(VolumenTest)
#include "test_volumen.moc"
