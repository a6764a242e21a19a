// Tariff table operations without a window.
#include "TarifVerwaltung.h"

#include <QLocale>
#include <QTest>

#include <memory>

using namespace kk;

class TarifTest : public QObject {
    Q_OBJECT

    std::unique_ptr<TTarife> tarife;

    void anlegen(int slot, const char* name) { tarife->tarif(slot).Name.setzeText(name); }

private slots:
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany)); }
    void init() { tarife = std::make_unique<TTarife>(); }

    void listeInSlotOrdnungMitLuecken() {
        anlegen(9, "C");
        anlegen(2, "A");
        anlegen(5, "B");
        tarife->tarif(7).Preis = 3; // a free slot whatever its values hold
        QCOMPARE(TarifNamen(*tarife), (QStringList{"A", "B", "C"}));
        QCOMPARE(TarifZeile(*tarife, 2), 0);
        QCOMPARE(TarifZeile(*tarife, 5), 1);
        QCOMPARE(TarifZeile(*tarife, 9), 2);
        for (int frei : {0, 1, 7, 99, 100})
            QCOMPARE(TarifZeile(*tarife, frei), -1);
    }

    void gleicheNamenStehenFuerDenUnterenSlot() {
        anlegen(4, "Tele");
        anlegen(2, "Tele");
        anlegen(3, "tele");
        QCOMPARE(TarifVonZeile(*tarife, "Tele"), 2);
        QCOMPARE(TarifVonZeile(*tarife, "tele"), 3);
        QCOMPARE(TarifVonZeile(*tarife, "Tele "), 0);
    }

    void freierSlotIstDerNiedrigste() {
        QCOMPARE(FreierTarif(*tarife), 1);
        for (int i = 1; i <= 99; ++i)
            anlegen(i, "x");
        QCOMPARE(FreierTarif(*tarife), 0);
        tarife->tarif(42).leeren();
        tarife->tarif(77).leeren();
        QCOMPARE(FreierTarif(*tarife), 42);
    }

    void werteLesen_data() {
        QTest::addColumn<QString>("preis");
        QTest::addColumn<QString>("einwahl");
        QTest::addColumn<QString>("grund");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<double>("erwartet"); // Preis when ok
        QTest::addColumn<QString>("fehlerhaft");
        QTest::newRow("Komma") << "7,5"
                               << "6"
                               << "15" << true << 7.5 << "";
        QTest::newRow("null und negativ") << "0"
                                          << "-2"
                                          << "-0,5" << true << 0.0 << "";
        QTest::newRow("Punkt ist keine Zahl") << "7.5"
                                              << "6"
                                              << "15" << false << 0.0 << "7.5";
        QTest::newRow("leeres Feld") << "1"
                                     << ""
                                     << "15" << false << 0.0 << "";
        QTest::newRow("erstes Fehlerfeld zaehlt") << "1"
                                                  << "x"
                                                  << "y" << false << 0.0 << "x";
        QTest::newRow("drittes Feld") << "1"
                                      << "2"
                                      << "15 DM" << false << 0.0 << "15 DM";
    }
    void werteLesen() {
        QFETCH(QString, preis);
        QFETCH(QString, einwahl);
        QFETCH(QString, grund);
        QFETCH(bool, ok);
        QFETCH(double, erwartet);
        QFETCH(QString, fehlerhaft);
        QString feld = QStringLiteral("unberührt");
        const auto werte = TarifWerteLesen({preis, einwahl, grund}, &feld);
        QCOMPARE(werte.has_value(), ok);
        if (ok) {
            QCOMPARE(werte->preis, erwartet);
            QCOMPARE(feld, QStringLiteral("unberührt"));
        } else {
            QCOMPARE(feld, fehlerhaft);
        }
        QCOMPARE(KeinFliesskommawert("7.5"),
                 QStringLiteral("'7.5' ist kein gültiger Fließkommawert"));
    }

    void schreibenKuerztNamen() {
        const QString lang = QString(60, QLatin1Char('n'));
        TarifSchreiben(tarife->tarif(3), lang, {2.9, 6, 15});
        QCOMPARE(TarifName(tarife->tarif(3)), lang.left(50));
        QCOMPARE(tarife->tarif(3).Preis, 2.9);
        QCOMPARE(tarife->tarif(3).Einwahl, 6.0);
        QCOMPARE(tarife->tarif(3).Grundgebuehr, 15.0);
        TarifSchreiben(tarife->tarif(4), QStringLiteral("Grüße"), {});
        QCOMPARE(TarifVonZeile(*tarife, TarifNamen(*tarife).at(1)), 4);
    }

    void alleLoeschenGibtJedenSlotFrei() {
        for (int i = 1; i <= 99; ++i)
            TarifSchreiben(tarife->tarif(i), "t", {1, 2, 3});
        AlleTarifeLoeschen(*tarife);
        for (const TTarif& t : tarife->Tarife) {
            QVERIFY(t.frei());
            QCOMPARE(t.Preis + t.Einwahl + t.Grundgebuehr, 0.0);
        }
    }
};

QTEST_GUILESS_MAIN(TarifTest)
#include "test_tarif.moc"
