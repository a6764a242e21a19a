// The two file layouts, checked against bytes placed by their offsets.
#include "Codec.h"
#include "Cp1252.h"
#include "DatumZeit.h"
#include "Records.h"

#include <QTest>

#include <algorithm>
#include <cstring>
#include <memory>
#include <random>

using namespace kk;

namespace {

// Writes the eight bytes lowest first by shifting, so the expected image does not depend on the
// byte order of the machine. For 1.0, b[off + 7] becomes 0x3F and b[off + 6] becomes 0xF0.
void setzeDouble(std::vector<uint8_t>& b, size_t off, double v) {
    uint64_t bits;
    std::memcpy(&bits, &v, 8);
    for (int i = 0; i < 8; ++i)
        b[off + i] = static_cast<uint8_t>(bits >> (8 * i));
}

// Writes a length byte, the characters, and then rest, which the length does not count.
// "Mondschein" with "xyz" gives 10, ten letters and three stale bytes from off + 11. The caller
// has to keep both within the field.
void setzeText(std::vector<uint8_t>& b, size_t off, const char* s, const char* rest = "") {
    b[off] = static_cast<uint8_t>(std::strlen(s));
    std::memcpy(&b[off + 1], s, std::strlen(s));
    std::memcpy(&b[off + 1 + std::strlen(s)], rest, std::strlen(rest));
}

// Users count from 1, after four header bytes: user 2 starts at 593092. User 4 ends at 4 + 4 *
// 593088 = 2372356, where the closing four bytes begin.
constexpr size_t benutzerOff(int i) {
    return 4 + static_cast<size_t>(i - 1) * 593088;
}
// Months and connections count from 0. A month is 600 connections of 76 bytes plus two doubles,
// 45616 in all, and 13 months after the 80 bytes of user head make up the 593088 of a user.
// verbindungOff(2, 3, 5) is 730400.
constexpr size_t verbindungOff(int i, int m, int j) {
    return benutzerOff(i) + 80 + static_cast<size_t>(m) * 45616 + static_cast<size_t>(j) * 76;
}

} // namespace

class CodecTest : public QObject {
    Q_OBJECT
private slots:
    void kontodateiFelder() {
        std::vector<uint8_t> b(2372360, 0);
        b[0] = 3;
        b[1] = 2;
        b[2] = 0xAB; // reserved
        // Bytes without a field of their own get distinct values, so that the comparison of the
        // whole image at the end notices if one is lost.
        setzeText(b, benutzerOff(2),
                  "Gr\xFC"
                  "n",
                  "ALT"); // "Grün" with stale bytes behind it
        // The name takes 51 bytes, a length and 50 characters, so the password starts at 51.
        setzeText(b, benutzerOff(2) + 51, "geheim");
        b[benutzerOff(2) + 77] = 7;
        b[benutzerOff(2) + 78] = 3;
        b[benutzerOff(2) + 79] = 0x5A;
        setzeText(b, verbindungOff(2, 3, 5), "Abend");
        b[verbindungOff(2, 3, 5) + 51] = 0x11;
        // Times are days with a fraction: 36590.25 is 5 March 2000, 06:00, and the duration 0.5 /
        // 24 is half an hour.
        setzeDouble(b, verbindungOff(2, 3, 5) + 52, 36590.25);
        setzeDouble(b, verbindungOff(2, 3, 5) + 60, 0.5 / 24);
        setzeDouble(b, verbindungOff(2, 3, 5) + 68, 1.35);
        // The two totals of a month follow its 600 connections, at 600 * 76 = 45600.
        setzeDouble(b, benutzerOff(2) + 80 + 3 * 45616 + 45600, 2.0);
        setzeDouble(b, benutzerOff(2) + 80 + 3 * 45616 + 45608, 9.99);
        // The very last connection of the file: a wrong step size for user, month or connection
        // would add up and miss it.
        setzeText(b, verbindungOff(4, 12, 599), "Letzter");
        b[2372356] = 3;
        b[2372357] = 1;
        b[2372359] = 0x77;

        auto d = std::make_unique<TDaten>();
        dekodiereDaten(b.data(), *d);
        QCOMPARE(int(d->Anzahl), 3);
        QCOMPARE(int(d->Startbenutzer), 2);
        const TBenutzer& u = d->benutzer(2);
        QCOMPARE(QString::fromStdString(u.Name.text()), QStringLiteral("Grün"));
        QCOMPARE(QString::fromStdString(u.Kennwort.text()), QStringLiteral("geheim"));
        QCOMPARE(int(u.Tarif), 7);
        QCOMPARE(int(u.Monat), 3);
        const TVerbindung& v = u.Monate[3].Verbindungen[5];
        QCOMPARE(QString::fromStdString(v.Tarifname.text()), QStringLiteral("Abend"));
        // QCOMPARE allows doubles a tiny difference; the byte comparison at the end of the test is
        // the strict one.
        QCOMPARE(v.Zeitpunkt, 36590.25);
        QCOMPARE(v.Dauer, 0.5 / 24);
        QCOMPARE(v.Kosten, 1.35);
        QCOMPARE(u.Monate[3].Gesamtdauer, 2.0);
        QCOMPARE(u.Monate[3].Gesamtkosten, 9.99);
        QCOMPARE(
            QString::fromStdString(d->benutzer(4).Monate[12].Verbindungen[599].Tarifname.text()),
            QStringLiteral("Letzter"));
        QCOMPARE(int(d->ImVordergrund), 3);
        QCOMPARE(int(d->MinimiertStarten), 1);

        // Reserved bytes and stale bytes after short strings come back unchanged.
        QVERIFY(kodiereDaten(*d) == b);
    }

    void tarifdateiFelder() {
        // 99 tariffs of 76 bytes each.
        std::vector<uint8_t> b(7524, 0);
        const size_t off = 6 * 76; // tariff 7
        setzeText(b, off, "Mondschein", "xyz");
        b[off + 51] = 0x42;
        setzeDouble(b, off + 52, 2.9);
        setzeDouble(b, off + 60, 15.0);
        setzeDouble(b, off + 68, 6.0);
        // Tariff 99 has index 98 and fills the last 76 bytes, from 7448 to the end.
        setzeText(b, 98 * 76, "Neunundneunzig");

        auto t = std::make_unique<TTarife>();
        dekodiereTarife(b.data(), *t);
        QCOMPARE(QString::fromStdString(t->tarif(7).Name.text()), QStringLiteral("Mondschein"));
        QCOMPARE(t->tarif(7).Preis, 2.9);
        QCOMPARE(t->tarif(7).Grundgebuehr, 15.0);
        QCOMPARE(t->tarif(7).Einwahl, 6.0);
        // The neighbour was left all zero and has to read as free, which also shows that tariff 7
        // did not spill into it.
        QVERIFY(t->tarif(6).frei());
        QCOMPARE(QString::fromStdString(t->tarif(99).Name.text()),
                 QStringLiteral("Neunundneunzig"));
        QVERIFY(kodiereTarife(*t) == b);
    }

    // Any bytes at all survive decode and encode unchanged.
    void beliebigeBytesUnveraendert() {
        // The fixed seed gives the same bytes in every run, so a failure can be repeated. Random
        // bytes also bring length bytes above 50 and arbitrary bit patterns in the doubles, which
        // decoding must not tidy up.
        std::mt19937 zufall(4711);
        std::vector<uint8_t> b(2372360);
        for (auto& x : b)
            x = static_cast<uint8_t>(zufall());
        auto d = std::make_unique<TDaten>();
        dekodiereDaten(b.data(), *d);
        QVERIFY(kodiereDaten(*d) == b);

        std::vector<uint8_t> t(7524);
        for (auto& x : t)
            x = static_cast<uint8_t>(zufall());
        auto tt = std::make_unique<TTarife>();
        dekodiereTarife(t.data(), *tt);
        QVERIFY(kodiereTarife(*tt) == t);
    }

    void kurzString_data() {
        QTest::addColumn<QString>("eingabe");
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("umlaute") << QStringLiteral("Zubehör Ää ß")
                                 << QByteArray("Zubeh\xF6r \xC4\xE4 \xDF");
        QTest::newRow("euro") << QStringLiteral("5 €") << QByteArray("5 \x80");
        // Each character that the code page lacks becomes one '?', while the space between them
        // stays: four bytes.
        QTest::newRow("fehlt") << QStringLiteral("日本 Ω") << QByteArray("?? ?");
        // 60 characters are cut to the 50 that the field holds, and the length byte must say 50
        // too.
        QTest::newRow("60 Zeichen") << QString(60, QLatin1Char('x')) << QByteArray(50, 'x');
        QTest::newRow("leer") << QString() << QByteArray();
    }
    void kurzString() {
        QFETCH(QString, eingabe);
        QFETCH(QByteArray, bytes);
        KurzString<50> s;
        s.setzeText(eingabe.toStdString());
        QCOMPARE(QByteArray::fromStdString(s.bytes()), bytes);
        QCOMPARE(int(s.roh[0]), bytes.size());
    }

    // Setting a shorter text overwrites only the length and its own characters. "Kurz" fills
    // roh[1] to roh[4], so roh[5] still holds the fifth letter of "Langer Name".
    void kuerzererTextLaesstRestStehen() {
        KurzString<50> s;
        s.setzeText("Langer Name");
        s.setzeText("Kurz");
        QCOMPARE(QString::fromStdString(s.text()), QStringLiteral("Kurz"));
        QCOMPARE(s.roh[5], uint8_t('e')); // remains of the earlier value
    }

    // Covers every byte except 0, including those to which the code page assigns no character;
    // they too must come back as they were.
    void cp1252Rueckweg() {
        std::string alle;
        for (int i = 1; i < 256; ++i)
            alle += static_cast<char>(i);
        QCOMPARE(utf8ZuCp1252(cp1252ZuUtf8(alle)), alle);
    }

    // What a name would lose to '?': each missing character once, in order.
    void fehlendeZeichen_data() {
        QTest::addColumn<QByteArray>("utf8");
        QTest::addColumn<QString>("text");
        QTest::newRow("alles da") << QByteArray("Grüße € ‰ Ÿ") << "";
        QTest::newRow("undefiniertes Byte") << QByteArray("\xc2\x81") << ""; // U+0081 reads back
        QTest::newRow("Emoji einmal") << QByteArray("a😀b😀") << "\"😀\" (U+1F600)";
        QTest::newRow("mehrere") << QByteArray("Ω中") << "\"Ω\" (U+03A9), \"中\" (U+4E2D)";
        // 0xFF cannot occur in valid UTF-8 and is reported as the replacement character.
        QTest::newRow("kaputtes UTF-8") << QByteArray("a\xff") << "\"\uFFFD\" (U+FFFD)";
    }
    void fehlendeZeichen() {
        QFETCH(QByteArray, utf8);
        QFETCH(QString, text);
        QCOMPARE(QString::fromStdString(fehlendeZeichenText(utf8.toStdString())), text);
        // The kk:: is needed because the test slot of the same name hides the function inside this
        // class.
        QCOMPARE(kk::fehlendeZeichen(utf8.toStdString()).empty(), text.isEmpty());
    }

    // The whole part counts days from 30 December 1899 and the fraction is the time of day: .75 *
    // 24 gives 18 hours. Each row is also encoded back to its value.
    void datumZeit_data() {
        QTest::addColumn<double>("wert");
        QTest::addColumn<int>("jahr");
        QTest::addColumn<int>("monat");
        QTest::addColumn<int>("tag");
        QTest::addColumn<int>("stunde");
        QTest::addColumn<int>("minute");
        QTest::addColumn<int>("sekunde");
        QTest::newRow("nullpunkt") << 0.0 << 1899 << 12 << 30 << 0 << 0 << 0;
        QTest::newRow("2000") << 36526.0 << 2000 << 1 << 1 << 0 << 0 << 0;
        QTest::newRow("mittag") << 36590.5 << 2000 << 3 << 5 << 12 << 0 << 0;
        QTest::newRow("schaltjahr") << 36585.75 << 2000 << 2 << 29 << 18 << 0 << 0;
        QTest::newRow("2026") << 46372.0 << 2026 << 12 << 16 << 0 << 0 << 0;
    }
    void datumZeit() {
        QFETCH(double, wert);
        QFETCH(int, jahr);
        QFETCH(int, monat);
        QFETCH(int, tag);
        QFETCH(int, stunde);
        QFETCH(int, minute);
        QFETCH(int, sekunde);
        const DatumZeit dz = dekodiereDatumZeit(wert);
        QCOMPARE(dz.jahr, jahr);
        QCOMPARE(dz.monat, monat);
        QCOMPARE(dz.tag, tag);
        QCOMPARE(dz.stunde, stunde);
        QCOMPARE(dz.minute, minute);
        QCOMPARE(dz.sekunde, sekunde);
        QCOMPARE(kodiereDatumZeit(dz), wert);
    }

    void zeitAufMillisekundenGerundet() {
        // 14:22:09.9996 reads as 14:22:10.000
        const double wert = kodiereDatumZeit({2000, 3, 5, 14, 22, 9, 999}) + 0.6 / 86400000.0;
        // Adds 0.6 ms to 9.999 s. Rounding to the millisecond has to carry into the seconds;
        // cutting off would leave 9.999.
        const DatumZeit dz = dekodiereDatumZeit(wert);
        QCOMPARE(dz.sekunde, 10);
        QCOMPARE(dz.milli, 0);
    }
};

QTEST_APPLESS_MAIN(CodecTest)
#include "test_codec.moc"
