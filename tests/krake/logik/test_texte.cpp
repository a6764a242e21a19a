// Money, number, time and date texts under German regional settings.
#include "Texte.h"

#include "DatumZeit.h"

#include <QLocale>
#include <QTest>

using namespace kk;

// Checks the functions that turn amounts, numbers, times, dates and byte counts into text, and the
// one that reads numbers back. A slot ending in _data fills a table, and Qt Test runs the slot of
// the same base name once per row, fetching the columns by name. The state the tests share is the
// process-wide default QLocale: it is set to German before the first test, and the two tests that
// change it set it back as their last step.
class TexteTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany)); }

    // The rows fix plain notation from 1E-5 up to just below 1E15 and an exponent outside that
    // range. Trailing zeros are dropped (12.30 gives 12,3), and no thousands separator appears
    // even in 1234567,89.
    void geldText_data() {
        QTest::addColumn<double>("wert");
        QTest::addColumn<QString>("text");
        QTest::newRow("null") << 0.0 << "0 DM";
        QTest::newRow("12.3") << 12.30 << "12,3 DM";
        QTest::newRow("0.07") << 0.07 << "0,07 DM";
        QTest::newRow("5") << 5.0 << "5 DM";
        QTest::newRow("0.5") << 0.5 << "0,5 DM";
        QTest::newRow("gross") << 1234567.89 << "1234567,89 DM";
        QTest::newRow("1e-5") << 0.00001 << "0,00001 DM";
        QTest::newRow("1e-6") << 0.000001 << "1E-6 DM";
        QTest::newRow("1.5e-7") << 0.00000015 << "1,5E-7 DM";
        QTest::newRow("1e15") << 1e15 << "1E15 DM";
        QTest::newRow("knapp unter 1e15") << 999999999999999.0 << "999999999999999 DM";
        QTest::newRow("negativ") << -3.25 << "-3,25 DM";
        // In doubles this sum is 0.30000000000000004, so the text must carry fewer than 17
        // significant digits for the residue to vanish.
        QTest::newRow("summe") << 0.1 + 0.2 << "0,3 DM";
    }
    void geldText() {
        QFETCH(double, wert);
        QFETCH(QString, text);
        QCOMPARE(GeldText(wert), text);
    }

    void englischerPunkt() {
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        QCOMPARE(GeldText(12.3), QStringLiteral("12.3 DM"));
        QCOMPARE(ZahlLesen(QStringLiteral("7.5")), std::optional<double>(7.5));
        // The comma is the group separator in this locale, yet it is refused rather than skipped,
        // which would have read 75.
        QCOMPARE(ZahlLesen(QStringLiteral("7,5")), std::optional<double>());
        // Slots run in the order of their declaration, and later tables expect the decimal comma.
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    }

    // No regional settings: German formats; a chosen locale stays.
    void gebietsschema_data() {
        QTest::addColumn<QLocale>("vorher");
        QTest::addColumn<QString>("datum");
        QTest::addColumn<QString>("geld");
        // The C locale stands for having no regional settings. It would print a decimal point, so
        // the comma expected here shows that German took its place.
        QTest::newRow("C") << QLocale::c() << "07.01.2026 08:05:00"
                           << "1,5 DM";
        QTest::newRow("Englisch") << QLocale(QLocale::English, QLocale::UnitedKingdom)
                                  << "07/01/2026 08:05:00"
                                  << "1.5 DM";
    }
    void gebietsschema() {
        QFETCH(QLocale, vorher);
        QFETCH(QString, datum);
        QFETCH(QString, geld);
        // The default must be in place before the next call, whose result depends on the locale it
        // finds: C is replaced, British English stays.
        QLocale::setDefault(vorher);
        GebietsschemaFestlegen();
        QCOMPARE(DatumZeitText(kodiereDatumZeit({2026, 1, 7, 8, 5, 0, 0})), datum);
        QCOMPARE(GeldText(1.5), geld);
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    }

    // Exact halves go to the even pfennig: 0.125 is 12.5 Pf and becomes 12, 0.135 is 13.5 Pf and
    // becomes 14. ZweiDezimalen differs, giving 0.13 for the same 0.125.
    void aufPfennig_data() {
        QTest::addColumn<double>("wert");
        QTest::addColumn<double>("ergebnis");
        QTest::newRow("halb gerade") << 0.125 << 0.12;
        QTest::newRow("halb ungerade") << 0.135 << 0.14;
        QTest::newRow("unter halb") << 0.1249 << 0.12;
        QTest::newRow("ganz") << 15.35 << 15.35;
        QTest::newRow("null") << 0.0 << 0.0;
    }
    void aufPfennig() {
        QFETCH(double, wert);
        QFETCH(double, ergebnis);
        // Both sides pass through GeldText, so the printed amounts are compared and not the last
        // bits of two doubles.
        QCOMPARE(GeldText(AufPfennig(wert)), GeldText(ergebnis));
    }

    // The rows fit rounding to milliseconds first and then dropping the fraction: 59.9994 s
    // becomes 59.999 and shows 59, while 59.9996 s becomes 60.000 and shows a full minute. Hours
    // run on past 24 instead of wrapping into days.
    void zeitText_data() {
        QTest::addColumn<double>("sekunden");
        QTest::addColumn<QString>("text");
        QTest::newRow("null") << 0.0 << "00:00:00";
        QTest::newRow("5:12") << 312.0 << "00:05:12";
        QTest::newRow("knapp") << 59.9994 << "00:00:59";
        QTest::newRow("gerundet") << 59.9996 << "00:01:00";
        QTest::newRow("25 Stunden") << 25 * 3600.0 << "25:00:00";
        QTest::newRow("100 Stunden") << 100 * 3600.0 + 61 << "100:01:01";
    }
    void zeitText() {
        QFETCH(double, sekunden);
        QFETCH(QString, text);
        // ZeitText takes a fraction of a day, so the table's seconds are divided by 86400; 312 s
        // is about 0.00361.
        QCOMPARE(ZeitText(sekunden / 86400.0), text);
    }

    void datumZeitText_data() {
        QTest::addColumn<double>("wert");
        QTest::addColumn<QString>("text");
        QTest::newRow("mit zeit") << kodiereDatumZeit({2000, 3, 5, 14, 22, 10, 0})
                                  << "05.03.2000 14:22:10";
        // At exactly midnight the time is left out; one second later, as in the next row, it is
        // shown in full.
        QTest::newRow("mitternacht") << kodiereDatumZeit({2000, 3, 5, 0, 0, 0, 0}) << "05.03.2000";
        QTest::newRow("eine sekunde")
            << kodiereDatumZeit({1999, 12, 31, 0, 0, 1, 0}) << "31.12.1999 00:00:01";
    }
    void datumZeitText() {
        QFETCH(double, wert);
        QFETCH(QString, text);
        QCOMPARE(DatumZeitText(wert), text);
    }

    // Halves go away from zero, and the mark is a point although the default locale is German.
    void zweiDezimalen_data() {
        QTest::addColumn<double>("wert");
        QTest::addColumn<QString>("text");
        QTest::newRow("halb weg von null") << 0.125 << "0.13";
        QTest::newRow("negativ halb") << -0.125 << "-0.13";
        // The nearest double lies just below 2.675, so rounding the binary value would give 2.67.
        // The decimal value as written decides; 9.995 below is the same case, with a carry into
        // the tens.
        QTest::newRow("2.675") << 2.675 << "2.68";
        QTest::newRow("null") << 0.0 << "0.00";
        QTest::newRow("klein") << 0.004 << "0.00";
        // A negative value that rounds to zero loses its minus sign.
        QTest::newRow("klein negativ") << -0.004 << "0.00";
        QTest::newRow("0.005") << 0.005 << "0.01";
        QTest::newRow("ganz") << 12.0 << "12.00";
        QTest::newRow("uebertrag") << 9.995 << "10.00";
        QTest::newRow("gross") << 1234.5 << "1234.50";
        QTest::newRow("summe") << 0.73 + 0.5 << "1.23";
    }
    void zweiDezimalen() {
        QFETCH(double, wert);
        QFETCH(QString, text);
        QCOMPARE(ZweiDezimalen(wert), text);
    }

    // The table cells' form: any number of decimals, the mark given.
    void festkomma_data() {
        QTest::addColumn<double>("wert");
        QTest::addColumn<int>("stellen");
        QTest::addColumn<QString>("dezimal");
        QTest::addColumn<QString>("text");
        QTest::newRow("Komma") << 1234.5 << 2 << ","
                               << "1234,50";
        QTest::newRow("Komma, halb") << 0.125 << 2 << ","
                                     << "0,13";
        QTest::newRow("Komma, negativ") << -1.005 << 2 << ","
                                        << "-1,01";
        QTest::newRow("Komma, null") << 0.0 << 2 << ","
                                     << "0,00";
        QTest::newRow("eine Stelle") << 1.0 << 1 << ","
                                     << "1,0";
        QTest::newRow("eine Stelle, Viertel") << 0.25 << 1 << ","
                                              << "0,3";
        QTest::newRow("eine Stelle, Drittel") << 7.0 / 3 << 1 << ","
                                              << "2,3";
        // The carry adds a digit before the mark, and the point shows that the mark comes from the
        // argument, not from the locale.
        QTest::newRow("eine Stelle, Übertrag") << 9.96 << 1 << "."
                                               << "10.0";
        // With no decimals the mark is dropped too. The half goes up to 3, where rounding to even
        // would give 2.
        QTest::newRow("keine Stelle") << 2.5 << 0 << ","
                                      << "3";
        // For NaN, the number of decimals and the mark have no effect on the text.
        QTest::newRow("nicht endlich") << std::nan("") << 2 << ","
                                       << "NAN";
    }
    void festkomma() {
        QFETCH(double, wert);
        QFETCH(int, stellen);
        QFETCH(QString, dezimal);
        QFETCH(QString, text);
        QCOMPARE(Festkomma(wert, stellen, dezimal), text);
    }

    // Every amount and every name of a field of amounts gets its unit from
    // one place.
    void einheit_data() {
        // The texts are built while the table is filled, so the test slot only compares two
        // strings.
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("soll");
        QTest::newRow("Betrag") << MitEinheit(QStringLiteral("0,00")) << "0,00 DM";
        QTest::newRow("Spalte") << NameMitEinheit(QStringLiteral("Kosten")) << "Kosten (DM)";
        // The second argument replaces the default unit, DM, in the parentheses.
        QTest::newRow("Preis") << NameMitEinheit(QStringLiteral("Preis / Minute"),
                                                 Kleingeldeinheit())
                               << "Preis / Minute (Pf)";
    }
    void einheit() {
        QFETCH(QString, text);
        QFETCH(QString, soll);
        QCOMPARE(text, soll);
    }

    // Outer spaces are tolerated and a digit before the comma is optional, but at least one digit
    // is needed. A point is refused even as a correctly placed thousands separator. In refused
    // rows the last column is only a filler.
    void zahlLesen_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("gueltig");
        QTest::addColumn<double>("wert");
        QTest::newRow("komma") << "7,5" << true << 7.5;
        QTest::newRow("ganz") << "12" << true << 12.0;
        QTest::newRow("leerzeichen") << " 3,25 " << true << 3.25;
        QTest::newRow("negativ") << "-1,5" << true << -1.5;
        QTest::newRow("nur komma") << ",5" << true << 0.5;
        QTest::newRow("exponent") << "1,5E2" << true << 150.0;
        QTest::newRow("punkt") << "7.5" << false << 0.0;
        QTest::newRow("leer") << "" << false << 0.0;
        QTest::newRow("text") << "abc" << false << 0.0;
        QTest::newRow("tausender") << "1.000,5" << false << 0.0;
        QTest::newRow("komma allein") << "," << false << 0.0;
    }
    void zahlLesen() {
        QFETCH(QString, text);
        QFETCH(bool, gueltig);
        QFETCH(double, wert);
        const auto ergebnis = ZahlLesen(text);
        // QCOMPARE leaves the slot on a mismatch, so the next line never dereferences an empty
        // result.
        QCOMPARE(ergebnis.has_value(), gueltig);
        if (gueltig) QCOMPARE(*ergebnis, wert);
    }

    // 1 KB = 1024 bytes: the boundaries, one decimal rounded to the nearest
    // tenth (a binary unit never has an exact half of a tenth), and a value
    // that rounds up into the next unit.
    void bytesText_data() {
        QTest::addColumn<quint64>("bytes");
        QTest::addColumn<QString>("soll");
        // The constants are 64 bits wide because products such as 2048 * g, which is 2 to the
        // 41st, would not fit in 32.
        constexpr quint64 k = 1024, m = k * k, g = m * k;
        QTest::newRow("null") << quint64(0) << "0 B";
        QTest::newRow("1023 B") << quint64(1023) << "1023 B";
        QTest::newRow("1024 B") << quint64(1024) << "1,0 KB";
        QTest::newRow("1075 B abgerundet") << quint64(1075) << "1,0 KB";   // 1,0498
        QTest::newRow("1076 B aufgerundet") << quint64(1076) << "1,1 KB";  // 1,0508
        QTest::newRow("halbes Zehntel") << quint64(1536 + 51) << "1,5 KB"; // 1,5498
        // One byte short of 1 MB is 1023.999 KB, which would round to 1024,0 KB; the unit
        // therefore has to be chosen with the rounding in mind.
        QTest::newRow("unter 1 MB") << m - 1 << "1,0 MB";
        QTest::newRow("knapp unter 1 MB") << m - 60 * k << "964,0 KB";
        // The cast cuts 12897484.8 to 12897484 bytes, still 12,3 after rounding.
        QTest::newRow("MB") << quint64(12.3 * m) << "12,3 MB";
        QTest::newRow("GB") << 3 * g + g / 2 << "3,5 GB";
        QTest::newRow("über 1024 GB bleibt GB") << 2048 * g << "2048,0 GB";
        // The largest count is one byte short of 2 to the 34th GB, and rounding brings it to that
        // whole number.
        QTest::newRow("64 Bit voll") << ~quint64(0) << "17179869184,0 GB";
    }
    void bytesText() {
        QFETCH(quint64, bytes);
        QFETCH(QString, soll);
        QCOMPARE(BytesText(bytes), soll);
    }

    void volumenText() {
        // The first member is shown after the down arrow, the second after the up arrow, each with
        // its own unit; 1126 / 1024 is 1.0996, hence 1,1 KB.
        QCOMPARE(VolumenText(Volumen{quint64(12.3 * 1024 * 1024), 1126}),
                 QStringLiteral("↓ 12,3 MB ↑ 1,1 KB"));
        QCOMPARE(VolumenText(Volumen{}), QStringLiteral("↓ 0 B ↑ 0 B"));
    }

    // Comparing optionals uses plain equality, without the tolerance QCOMPARE grants bare doubles,
    // so ZahlText must write enough digits to restore the exact value.
    void zahlTextUndZurueck() {
        for (double w : {7.5, 12.0, 0.0, 2.9, 0.07, 123456.789})
            QCOMPARE(ZahlLesen(ZahlText(w)), std::optional<double>(w));
    }
};

// Runs the tests without creating an application object. The moc include below is needed because a
// class with Q_OBJECT is defined in a .cpp file.
QTEST_APPLESS_MAIN(TexteTest)
#include "test_texte.moc"
