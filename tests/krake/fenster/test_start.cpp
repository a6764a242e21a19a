// Start-up of the main window: default user, sign-in, month change, tariff in
// force and the month's total, driven through the seams.
#include "HauptTestHilfe.h"
#include "Kennwort.h"

#include <QFile>
#include <QLabel>
#include <QLocale>
#include <QTest>
#include <QTimer>

using namespace kk;
using namespace kk::test;

namespace {

// The start without files compares its whole dialog list with this text, so the wording must match
// to the letter.
const QString kKeinTarif = QStringLiteral(
    "Es ist kein Tarif ausgewählt. Bitte tun Sie dies im Menü \"Kostenkrake -> Einstellungen\"");

// A booking made on 10 March 2000, this test's month, or at `zeitpunkt`.
void buchen(TMonat& m, int j, const char* tarif, double kosten, double zeitpunkt = 36595.5) {
    // The booking names its tariff by text, whereas a user refers to one by number. The last
    // argument counts days from 30 December 1899: 36526 is 1 January 2000, 69 days more give 10
    // March, and .5 is noon.
    m.Verbindungen[static_cast<size_t>(j)].Tarifname.setzeText(tarif);
    m.Verbindungen[static_cast<size_t>(j)].Kosten = kosten;
    m.Verbindungen[static_cast<size_t>(j)].Zeitpunkt = zeitpunkt;
}

} // namespace

// HauptFenster supplies the form, the state z and the platform p. The tests prepare d and t, which
// the program sees only after dateienAblegen has written them, so that call must come before
// FormCreate. QObject has to stay the first base, as moc requires.
class StartTest : public QObject, HauptFenster {
    Q_OBJECT
    std::unique_ptr<TDaten> d;
    std::unique_ptr<TTarife> t;

    // Writes the prepared records as the files the program finds.
    void dateienAblegen() { DateienAblegen(*d, *t); }

private slots:
    // The expected labels use a decimal comma, as in "27,3 DM"; the fixed default locale keeps
    // them independent of the machine's own setting.
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany)); }
    void init() {
        // QtTest runs init before each test and each data row, so no booking or changed clock
        // carries over. The clock stands at 15 March 2000, five days after the default booking.
        anfangen(Zeitpunkt(2000, 3, 15, 10, 0, 0));
        d = std::make_unique<TDaten>();
        t = std::make_unique<TTarife>();
        // Tariff 2 is the one named slot. Its base fee of 15 is part of the monthly totals
        // expected below.
        t->tarif(2).Name.setzeText("Abend");
        t->tarif(2).Preis = 2.9;
        t->tarif(2).Grundgebuehr = 15;
        t->tarif(2).Einwahl = 6;
    }
    // Runs after a failed test too. A cancelled sign-in has already destroyed the form by then, so
    // aufhoeren has to cope with that.
    void cleanup() { aufhoeren(); }

    // Leaves out dateienAblegen, so FormCreate has to set up the default user itself.
    void ersterStartOhneDateien() {
        QVERIFY(form->FormCreate());
        // QCOMPARE wants the same type on both sides, hence the int() around stored numbers.
        QCOMPARE(int(z->Daten.Anzahl), 1);
        QCOMPARE(int(z->Daten.Startbenutzer), 1);
        QCOMPARE(int(z->AktiverBenutzer), 1);
        QCOMPARE(form->Benutzerlabel->text(), QStringLiteral("Standardbenutzer"));
        QCOMPARE(p->dialoge.texte(), QStringList{kKeinTarif});
        QCOMPARE(form->Label1->text(), QStringLiteral("Diesen Monat: 0 DM"));
        QVERIFY(z->AktuellerTarif.Name.leer());
        QCOMPARE(z->AktuellerTarif.Preis, 0.0);
        QCOMPARE(int(z->Daten.benutzer(1).Monat), 3);
    }

    void gleicherMonatSummeMitGrundgebuehr() {
        d->Anzahl = 1;
        d->Startbenutzer = 1;
        d->benutzer(1).Name.setzeText("Anna");
        d->benutzer(1).Tarif = 2;
        d->benutzer(1).Monat = 3;
        buchen(d->benutzer(1).Monate[3], 0, "Abend", 5.0);
        buchen(d->benutzer(1).Monate[3], 1, "Abend", 7.3);
        // Slot 2 stays free, and the listing ends at the first free slot. Counting this booking
        // would give 127,3 DM.
        buchen(d->benutzer(1).Monate[3], 3, "hinter der Lücke", 100); // not listed
        dateienAblegen();
        QVERIFY(form->FormCreate());
        QVERIFY(p->dialoge.gezeigt.isEmpty());
        QCOMPARE(form->Benutzerlabel->text(), QStringLiteral("Anna"));
        // 5 + 7.3 for the two bookings plus the base fee of 15.
        QCOMPARE(form->Label1->text(), QStringLiteral("Diesen Monat: 27,3 DM"));
        QCOMPARE(QString::fromStdString(z->AktuellerTarif.Name.text()), QStringLiteral("Abend"));
        QCOMPARE(z->AktuellerTarif.Preis, 2.9);
        QCOMPARE(z->AktuellerTarif.Grundgebuehr, 15.0);
        QCOMPARE(z->AktuellerTarif.Einwahl, 6.0);
        QCOMPARE(z->Daten.benutzer(1).Monate[3].Verbindungen[1].Kosten, 7.3);
    }

    void neuerMonatLeertNurDenAktuellen() {
        d->Anzahl = 3;
        d->Startbenutzer = 1;
        // Runs to 4 although Anzahl is 3, so that the fourth record shows whether unused users are
        // left alone.
        for (int i = 1; i <= 4; ++i) {
            d->benutzer(i).Tarif = 2;
            buchen(d->benutzer(i).Monate[2], 0, "Februar", 1, Zeitpunkt(2000, 2, 10));
            // Months are indexed by calendar number, so March 2000 reuses the slot that still
            // holds March 1999.
            buchen(d->benutzer(i).Monate[3], 0, "März vor einem Jahr", 2, Zeitpunkt(1999, 3, 10));
            d->benutzer(i).Monate[3].Gesamtkosten = 2;
            d->benutzer(i).Monate[3].Gesamtdauer = 0.1;
        }
        d->benutzer(1).Monat = 2;  // last start in February
        d->benutzer(2).Monat = 0;  // never rolled
        // The month number matches here, so only the date of the bookings can reveal that they are
        // a year old.
        d->benutzer(3).Monat = 3;  // this month already, last year's bookings in it
        d->benutzer(4).Monat = 11; // not in use
        dateienAblegen();
        QVERIFY(form->FormCreate());
        // Users 2 and 3 are rolled as well, not just the one signed in.
        for (int i : {1, 2, 3}) {
            const TMonat& m = z->Daten.benutzer(i).Monate[3];
            QVERIFY(m.Verbindungen[0].frei());
            QCOMPARE(m.Verbindungen[0].Kosten, 0.0);
            QCOMPARE(m.Gesamtkosten, 0.0);
            QCOMPARE(m.Gesamtdauer, 0.0);
            QCOMPARE(int(z->Daten.benutzer(i).Monat), 3);
            QVERIFY(!z->Daten.benutzer(i).Monate[2].Verbindungen[0].frei());
        }
        QVERIFY(!z->Daten.benutzer(4).Monate[3].Verbindungen[0].frei());
        QCOMPARE(int(z->Daten.benutzer(4).Monat), 11);
        // The empty month's line: its base fee, as the account view has it.
        QCOMPARE(form->Label1->text(), QStringLiteral("Diesen Monat: 15 DM"));
    }

    // A start with the clock far behind the newest booking (a dead CMOS
    // battery): no month changes, the user is told once, the month stays.
    void uhrVorDerNeuestenBuchung() {
        d->Anzahl = 1;
        d->Startbenutzer = 1;
        d->benutzer(1).Name.setzeText("Anna");
        d->benutzer(1).Tarif = 2;
        d->benutzer(1).Monat = 3;
        // Three bookings at 1 plus the base fee of 15 make the 18 DM expected below.
        for (int j = 0; j < 3; ++j)
            buchen(d->benutzer(1).Monate[3], j, "Abend", 1);
        dateienAblegen();
        // Must be set before FormCreate, which does the check. Taken at its word, this clock would
        // move the user from month 3 to month 1.
        p->uhr.wand = Zeitpunkt(1999, 1, 1, 0, 0, 0);
        QVERIFY(form->FormCreate());
        QCOMPARE(p->dialoge.gezeigt.size(), 1);
        QVERIFY2(p->dialoge.gezeigt[0].text.startsWith(
                     QStringLiteral("Die Uhr des Rechners scheint falsch zu gehen")),
                 qPrintable(p->dialoge.gezeigt[0].text));
        // The message names the day of the newest booking.
        QVERIFY(p->dialoge.gezeigt[0].text.contains(QStringLiteral("10.03.2000")));
        QCOMPARE(int(z->Daten.benutzer(1).Monat), 3);
        QCOMPARE(z->Daten.benutzer(1).Monate[3].anzahlBelegt(), size_t(3));
        QCOMPARE(form->Label1->text(), QStringLiteral("Diesen Monat: 18 DM"));
        // Fires the timer's signal by hand instead of waiting for it. The direct call runs the
        // connected code before returning, so the next line can already check that no second
        // message came.
        auto* pruefer = form->findChild<QTimer*>(QStringLiteral("MonatsTimer"));
        QVERIFY(QMetaObject::invokeMethod(pruefer, "timeout", Qt::DirectConnection));
        QCOMPARE(p->dialoge.gezeigt.size(), 1);
    }

    void vollerMonatZaehltAlle600() {
        d->Anzahl = 1;
        d->Startbenutzer = 1;
        d->benutzer(1).Tarif = 2;
        d->benutzer(1).Monat = 3;
        // Fills slots 0 to 599 without a gap: 600 times 0.01 is 6, plus 15 makes 21. As 0.01 has
        // no exact binary form, the label also has to round the sum.
        for (int j = 0; j < 600; ++j)
            buchen(d->benutzer(1).Monate[3], j, "Abend", 0.01);
        dateienAblegen();
        QVERIFY(form->FormCreate());
        QCOMPARE(form->Label1->text(), QStringLiteral("Diesen Monat: 21 DM"));
    }

    void tarifAufFreiemPlatz() {
        d->Anzahl = 1;
        d->Startbenutzer = 1;
        // Only slot 2 has a name. A chosen but empty slot gives an empty tariff without the
        // message that the first start shows.
        d->benutzer(1).Tarif = 9; // a slot freed since it was chosen
        dateienAblegen();
        QVERIFY(form->FormCreate());
        QVERIFY(p->dialoge.gezeigt.isEmpty());
        QVERIFY(z->AktuellerTarif.Name.leer());
        QCOMPARE(z->AktuellerTarif.Preis, 0.0);
    }

    void anmelden_data() {
        QTest::addColumn<QString>("gespeichert"); // "" = digest of "geheim"
        // One answer for each password box, in order; an invalid QVariant cancels the box.
        QTest::addColumn<QVariantList>("antworten");
        QTest::addColumn<bool>("angemeldet");
        QTest::addColumn<int>("falsch");
        QTest::newRow("richtig") << QString() << QVariantList{QStringLiteral("geheim")} << true
                                 << 0;
        // The wrong answer differs only in its capital letter, so case counts.
        QTest::newRow("falsch dann richtig")
            << QString() << QVariantList{QStringLiteral("Geheim"), QStringLiteral("geheim")} << true
            << 1;
        QTest::newRow("abbrechen") << QString() << QVariantList{QVariant()} << false << 0;
        QTest::newRow("falsch dann abbrechen")
            << QString() << QVariantList{QStringLiteral("x"), QVariant()} << false << 1;
        QTest::newRow("klartext aus alter datei")
            << QStringLiteral("geheim") << QVariantList{QStringLiteral("geheim")} << true << 0;
    }
    void anmelden() {
        QFETCH(QString, gespeichert);
        QFETCH(QVariantList, antworten);
        QFETCH(bool, angemeldet);
        QFETCH(int, falsch);
        d->Anzahl = 2;
        d->Startbenutzer = 2;
        d->benutzer(1).Name.setzeText("Anna");
        d->benutzer(2).Name.setzeText("Bernd");
        d->benutzer(2).Tarif = 2;
        if (gespeichert.isEmpty())
            KennwortSetzen(d->benutzer(2).Kennwort, QStringLiteral("geheim"));
        else
            d->benutzer(2).Kennwort.setzeText(gespeichert.toStdString());
        dateienAblegen();
        // Keeps the file's bytes from before the start, to compare after a cancelled sign-in.
        QFile vorher(DatenPfad());
        QVERIFY(vorher.open(QIODevice::ReadOnly));
        const QByteArray inhalt = vorher.readAll();
        // Queued beforehand, because FormCreate opens the boxes and returns only once sign-in has
        // succeeded or been cancelled.
        for (const auto& a : antworten)
            p->dialoge.antworten.push_back(a);

        QCOMPARE(form->FormCreate(), angemeldet);
        int kennwortBoxen = 0;
        // The list also holds the "Falsches Kennwort" notices, so boxes are picked out by their
        // kind.
        for (const auto& g : p->dialoge.gezeigt) {
            if (g.art == QLatin1String("kennwort")) {
                ++kennwortBoxen;
                QCOMPARE(g.titel, QStringLiteral("Kennwort eingeben"));
                QCOMPARE(g.text, QStringLiteral("Geben Sie bitte Ihr Kennwort ein."));
            }
        }
        // A wrong answer brings up another box, a right one or a cancel ends the asking.
        QCOMPARE(kennwortBoxen, antworten.size());
        QCOMPARE(p->dialoge.texte().count(QStringLiteral("Falsches Kennwort")), falsch);
        if (angemeldet) {
            QCOMPARE(int(z->AktiverBenutzer), 2);
            QCOMPARE(form->Benutzerlabel->text(), QStringLiteral("Bernd"));
        } else {
            // Ends without saving anything.
            form.reset();
            // The form is already destroyed here, so anything written on its way out would show in
            // the comparison.
            QFile danach(DatenPfad());
            QVERIFY(danach.open(QIODevice::ReadOnly));
            QCOMPARE(danach.readAll(), inhalt);
        }
    }

    void startbenutzerAusserhalbMeldetBenutzer1An() {
        d->Anzahl = 2;
        // One past Anzahl. Record 3 has a name and a password, so signing it in by mistake would
        // show in the label.
        d->Startbenutzer = 3;
        d->benutzer(1).Name.setzeText("Anna");
        d->benutzer(1).Tarif = 2;
        d->benutzer(3).Name.setzeText("Geist");
        KennwortSetzen(d->benutzer(3).Kennwort, QStringLiteral("x"));
        dateienAblegen();
        QVERIFY(form->FormCreate());
        QCOMPARE(int(z->AktiverBenutzer), 1);
        QCOMPARE(int(z->Daten.Startbenutzer), 1);
        QCOMPARE(form->Benutzerlabel->text(), QStringLiteral("Anna"));
    }

    void schliessenSpeichertBeideDateien() {
        // Starts without prepared files, so the files measured below come from this run.
        QVERIFY(form->FormCreate());
        z->Tarife.tarif(4).Name.setzeText("Neu");
        form->close();
        QCOMPARE(QFileInfo(DatenPfad()).size(), qint64(kDatenGroesse));
        QCOMPARE(QFileInfo(TarifePfad()).size(), qint64(kTarifeGroesse));
        DatenLaden(*z);
        TarifeLaden(*z);
        QCOMPARE(QString::fromStdString(z->Daten.benutzer(1).Name.text()),
                 QStringLiteral("Standardbenutzer"));
        QCOMPARE(QString::fromStdString(z->Tarife.tarif(4).Name.text()), QStringLiteral("Neu"));
    }
};

// The generated moc file must be included after the class, since Q_OBJECT is used in a source
// file.
QTEST_MAIN(StartTest)
#include "test_start.moc"
