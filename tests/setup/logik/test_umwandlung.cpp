// Conversion of the earlier single-user layout. Fixtures are written straight
// from the earlier layout's offsets, expectations straight from the current
// layout's offsets.
#include "Codec.h"
#include "Umwandlung.h"

#include <QtTest>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

using namespace kk::setup;
using Bytes = std::vector<uint8_t>;

namespace {

void dbl(Bytes& b, size_t off, double v) {
    std::memcpy(&b[off], &v, 8);
}
void bits(Bytes& b, size_t off, uint64_t v) {
    std::memcpy(&b[off], &v, 8);
}
void text(Bytes& b, size_t off, const std::string& s) {
    b[off] = static_cast<uint8_t>(s.size());
    std::memcpy(&b[off + 1], s.data(), s.size());
}

// Earlier account file: Tarif @0, Monat @8, months @16 + m * 52816;
// connection j @ j * 88: name @0 (64 bytes), Zeitpunkt @64, Dauer @72, Kosten @80;
// Gesamtdauer @52800, Gesamtkosten @52808.
size_t altVerbindung(size_t m, size_t j) {
    return 16 + m * 52816 + j * 88;
}
size_t altMonat(size_t m) {
    return 16 + m * 52816;
}
// Current account file: user 1 @4; months @4 + 80 + m * 45616; connection j @ j * 76:
// name @0 (51 bytes), Zeitpunkt @52, Dauer @60, Kosten @68; sums @45600, @45608.
size_t neuVerbindung(size_t m, size_t j) {
    return 4 + 80 + m * 45616 + j * 76;
}
size_t neuMonat(size_t m) {
    return 4 + 80 + m * 45616;
}

} // namespace

class TestUmwandlung : public QObject {
    Q_OBJECT
private slots:
    void datenNachLayout() {
        Bytes alt(686624, 0);
        dbl(alt, 0, 3.0);
        dbl(alt, 8, 7.9);
        // Slot 0 is never converted, whatever it holds.
        text(alt, altVerbindung(0, 0), "Nie");
        dbl(alt, altMonat(0) + 52800, 99.0);
        Bytes erwartet(2372360, 0);
        erwartet[0] = 1; // Anzahl
        erwartet[1] = 1; // Startbenutzer
        text(erwartet, 4, "Standardbenutzer");
        erwartet[4 + 77] = 3; // Tarif
        erwartet[4 + 78] = 7; // Monat
        for (size_t m = 1; m <= 12; ++m) {
            for (size_t j : {size_t(0), size_t(1), size_t(599)}) {
                // Appended piece by piece: GCC 12 at -O3 reports a false overlap
                // (-Wrestrict) for a literal + std::string temporary.
                std::string name = "T";
                name += std::to_string(m);
                name += '-';
                name += std::to_string(j);
                // Stale bytes after the old name's length are not carried over.
                std::memset(&alt[altVerbindung(m, j) + 1], 'x', 63);
                text(alt, altVerbindung(m, j), name);
                text(erwartet, neuVerbindung(m, j), name);
                const double zeit = 36526.0 + m + j / 1000.0;
                dbl(alt, altVerbindung(m, j) + 64, zeit);
                dbl(alt, altVerbindung(m, j) + 72, 0.01 * j);
                dbl(alt, altVerbindung(m, j) + 80, 1.25 * m);
                dbl(erwartet, neuVerbindung(m, j) + 52, zeit);
                dbl(erwartet, neuVerbindung(m, j) + 60, 0.01 * j);
                dbl(erwartet, neuVerbindung(m, j) + 68, 1.25 * m);
            }
            dbl(alt, altMonat(m) + 52800, 0.5 * m);
            dbl(alt, altMonat(m) + 52808, 10.0 * m);
            dbl(erwartet, neuMonat(m) + 45600, 0.5 * m);
            dbl(erwartet, neuMonat(m) + 45608, 10.0 * m);
        }
        // A 60-character name keeps its first 50.
        const std::string lang(60, 'L');
        text(alt, altVerbindung(5, 2), lang);
        text(erwartet, neuVerbindung(5, 2), lang.substr(0, 50));
        // Reals bit for bit, also a NaN with payload and a negative zero.
        bits(alt, altVerbindung(6, 3) + 72, 0x7ff4000000000123ULL);
        bits(erwartet, neuVerbindung(6, 3) + 60, 0x7ff4000000000123ULL);
        bits(alt, altVerbindung(6, 3) + 80, 0x8000000000000000ULL);
        bits(erwartet, neuVerbindung(6, 3) + 68, 0x8000000000000000ULL);

        const auto neu = DatenUmwandeln(alt);
        QVERIFY(neu);
        QCOMPARE(neu->size(), size_t(2372360));
        for (size_t i = 0; i < erwartet.size(); ++i)
            if ((*neu)[i] != erwartet[i])
                QFAIL(qPrintable(
                    QStringLiteral("Byte %1: %2 statt %3").arg(i).arg((*neu)[i]).arg(erwartet[i])));
    }

    void ganzzahlen_data() {
        QTest::addColumn<double>("alt");
        QTest::addColumn<int>("byte");
        QTest::newRow("3.0") << 3.0 << 3;
        QTest::newRow("7.9 abgeschnitten") << 7.9 << 7;
        QTest::newRow("12.999") << 12.999 << 12;
        QTest::newRow("0.5") << 0.5 << 0;
        QTest::newRow("300 untere acht Bit") << 300.0 << 44;
        QTest::newRow("-1 untere acht Bit") << -1.0 << 255;
        QTest::newRow("-1.5 Richtung null") << -1.5 << 255;
    }
    void ganzzahlen() {
        QFETCH(double, alt);
        QFETCH(int, byte);
        Bytes b(686624, 0);
        dbl(b, 0, alt);
        dbl(b, 8, alt);
        const auto neu = DatenUmwandeln(b);
        QVERIFY(neu);
        QCOMPARE(int((*neu)[4 + 77]), byte);
        QCOMPARE(int((*neu)[4 + 78]), byte);
    }

    void tarifeNachLayout() {
        // Earlier tariff i @ (i-1) * 280: name @0 (256 bytes), Preis @256,
        // Grundgebuehr @264, Einwahl @272. Current tariff i @ (i-1) * 76.
        Bytes alt(27720, 0);
        Bytes erwartet(7524, 0);
        for (size_t i : {size_t(1), size_t(2), size_t(50), size_t(99)}) {
            const size_t a = (i - 1) * 280;
            const size_t n = (i - 1) * 76;
            const std::string name = i == 2 ? std::string(255, 'N') : "Tarif " + std::to_string(i);
            std::memset(&alt[a + 1], 'z', 255);
            text(alt, a, name);
            text(erwartet, n, name.substr(0, 50));
            dbl(alt, a + 256, 1.5 * i);
            dbl(alt, a + 264, 9.9);
            dbl(alt, a + 272, 0.06 * i);
            dbl(erwartet, n + 52, 1.5 * i);
            dbl(erwartet, n + 60, 9.9);
            dbl(erwartet, n + 68, 0.06 * i);
        }
        // A free slot keeps its values too.
        dbl(alt, 9 * 280 + 264, 4.0);
        dbl(erwartet, 9 * 76 + 60, 4.0);
        const auto neu = TarifeUmwandeln(alt);
        QVERIFY(neu);
        QCOMPARE(neu->size(), size_t(7524));
        QVERIFY(*neu == erwartet);
    }

    void falscheGroessen() {
        for (size_t n : {size_t(0), size_t(686623), size_t(686625), size_t(2372360)})
            QVERIFY(!DatenUmwandeln(Bytes(n, 0)));
        for (size_t n : {size_t(0), size_t(27719), size_t(27721), size_t(7524)})
            QVERIFY(!TarifeUmwandeln(Bytes(n, 0)));
    }

    // Into a record already in use: nothing of what it held survives, and a
    // wrong size leaves it as it was.
    void inBenutztenDatensatz() {
        Bytes alt(686624);
        for (size_t i = 0; i < alt.size(); ++i)
            alt[i] = static_cast<uint8_t>(i * 7 % 251);
        const Bytes benutzt(2372360, 0xA5);
        auto d = std::make_unique<kk::TDaten>();
        kk::dekodiereDaten(benutzt.data(), *d);
        QVERIFY(!DatenUmwandelnIn(Bytes(686623, 0), *d));
        QVERIFY(kk::kodiereDaten(*d) == benutzt);
        QVERIFY(DatenUmwandelnIn(alt, *d));
        QVERIFY(kk::kodiereDaten(*d) == *DatenUmwandeln(alt));
    }
};

QTEST_APPLESS_MAIN(TestUmwandlung)
#include "test_umwandlung.moc"
