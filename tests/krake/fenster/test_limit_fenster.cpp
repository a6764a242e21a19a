// The monthly limit in the windows: the warnings through the desktop's
// notification service, else at the tray icon, else in a notice that does
// not stop the counter; the field on the Benutzer page.
#include "HauptTestHilfe.h"
#include "SettingsTestHilfe.h"

#include "Benachrichtigungen.h"
#include "TrayIcon.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QTimer>

using namespace kk;
using namespace kk::test;

namespace {

const QString k80 = QStringLiteral("Kostenkrake: 80 % des Monatslimits erreicht (%1 von 1 DM)");
const QString k100 = QStringLiteral("Kostenkrake: 100 % des Monatslimits erreicht (%1 von 1 DM)");

QJsonObject limitsDatei() {
    return QJsonDocument::fromJson(lesen(LimitsPfad())).object();
}

// The notification service: there or not; records what was sent and keeps
// the failure callbacks, which a test runs as the service's refusal.
class TestDienst : public Benachrichtigungen {
public:
    bool da = true;
    QStringList titel;
    QStringList texte;
    QList<bool> kritisch;
    std::vector<std::function<void()>> aktionen;
    std::vector<std::function<void()>> beiFehler;
    bool verfuegbar() override { return da; }
    void senden(const Benachrichtigung& b, std::function<void()> f) override {
        titel << b.titel;
        texte << b.text;
        kritisch << b.kritisch;
        aktionen.push_back(b.kontoOeffnen);
        beiFehler.push_back(std::move(f));
    }
};

QStringList arten(const TestDialoge& d) {
    QStringList l;
    for (const Gezeigt& g : d.gezeigt)
        l << g.art;
    return l;
}

} // namespace

class LimitFensterTest : public QObject, HauptFenster {
    Q_OBJECT
    std::function<bool()> bereichVorher;
    std::function<Arbeitsumgebung()> umgebungVorher;
    TestDienst dienst;

    // An icon in a notification area of that kind: XEmbed draws its bubble
    // itself, a StatusNotifierItem's goes through the notification service.
    static void symbolbereich(bool da, bool sni = false) {
        TTrayIcon::BereichPruefen = [da] { return da; };
        Arbeitsumgebung u;
        u.sniTray = sni;
        ArbeitsumgebungLesen = [u] { return u; };
    }

    // Anna, tariff 2 at 10 Pf a minute and 0 base fee, booking into March.
    void starten(double limit, double grundgebuehr = 0) {
        auto d = std::make_unique<TDaten>();
        auto t = std::make_unique<TTarife>();
        AnnaMitAbend(*d, *t);
        t->tarif(2).Preis = 10;
        t->tarif(2).Grundgebuehr = grundgebuehr;
        DateienAblegen(*d, *t);
        schreiben(LimitsPfad(), QStringLiteral(R"({"format": 1, "benutzer": [
                      {"nummer": 1, "name": "Anna", "limit": %1}]})")
                                    .arg(limit)
                                    .toUtf8());
        QVERIFY(form->FormCreate());
        p->dialoge.gezeigt.clear();
    }
    void minuten(int m) { weiter(m * 60000LL); }

private slots:
    void initTestCase() {
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        QApplication::setApplicationName(QStringLiteral("Kostenkrake"));
        bereichVorher = TTrayIcon::BereichPruefen;
        umgebungVorher = ArbeitsumgebungLesen;
    }
    void init() {
        dienst = TestDienst{};
        anfangen(Zeitpunkt(2000, 3, 15, 20, 0, 0));
    }
    void cleanup() {
        aufhoeren();
        TTrayIcon::BereichPruefen = bereichVorher;
        ArbeitsumgebungLesen = umgebungVorher;
        benachrichtigungen() = nullptr;
    }

    // With a notification area the icon tells each threshold once; no box.
    void meldungAmSymbol() {
        symbolbereich(true);
        starten(1);
        verbinden();
        minuten(7);
        QVERIFY(form->TrayIcon1->Meldungen().isEmpty()); // 0,70 DM
        minuten(1);
        QCOMPARE(form->TrayIcon1->Meldungen(), QStringList{k80.arg(QStringLiteral("0,8"))});
        minuten(1);
        minuten(1);
        QCOMPARE(form->TrayIcon1->Meldungen(),
                 (QStringList{k80.arg(QStringLiteral("0,8")), k100.arg(1)}));
        minuten(5);
        QCOMPARE(form->TrayIcon1->Meldungen().size(), 2);
        trennen();
        QCOMPARE(arten(p->dialoge), QStringList{QStringLiteral("nachricht")});
        // Saved with the booking: after a restart nothing is told again.
        const QJsonObject gemeldet =
            limitsDatei()["benutzer"].toArray()[0].toObject()["gemeldet"].toObject();
        QCOMPARE(gemeldet["monat"].toString(), QStringLiteral("2000-03"));
        QCOMPARE(gemeldet["schwellen"].toArray(), (QJsonArray{80, 100}));
    }

    // Without a notification area: one notice that does not wait and names
    // both thresholds passed in one tick, and the counter goes on counting
    // behind it.
    void hinweisOhneSymbolbereich() {
        TTrayIcon::BereichPruefen = [] { return false; };
        starten(1);
        verbinden();
        minuten(12); // past both thresholds in one tick
        QCOMPARE(p->dialoge.texte(), QStringList{k80.arg(QStringLiteral("1,2")) + '\n' +
                                                 k100.arg(QStringLiteral("1,2"))});
        QCOMPARE(arten(p->dialoge), QStringList{"hinweis"});
        QVERIFY(form->TrayIcon1->Meldungen().isEmpty());
        QVERIFY(form->Timer1->isActive());
        minuten(1);
        QCOMPARE(form->KostenLabel->text(), QStringLiteral("1,3 DM"));
        QCOMPARE(p->dialoge.gezeigt.size(), 1);
    }

    // The way and the texts: the notification service first, one
    // notification per threshold, the one of 100 % critical; else the icon's
    // bubble where someone can read it; else a notice. Bubble and notice
    // carry both thresholds of one tick together.
    void weg_data() {
        QTest::addColumn<bool>("mitDienst");
        QTest::addColumn<bool>("mitSymbol");
        QTest::addColumn<bool>("sni");
        QTest::addColumn<int>("min"); // 8: 80 % only; 12: both in one tick
        QTest::addColumn<QStringList>("benachrichtigt");
        QTest::addColumn<QStringList>("blasen");
        QTest::addColumn<QStringList>("hinweise");
        const QString b80 = k80.arg(QStringLiteral("1,2"));
        const QString b100 = k100.arg(QStringLiteral("1,2"));
        const QString e80 = k80.arg(QStringLiteral("0,8"));
        QTest::newRow("Dienst, beide") << true << true << false << 12 << QStringList{b80, b100}
                                       << QStringList{} << QStringList{};
        QTest::newRow("Dienst ohne Symbol, 80 %")
            << true << false << false << 8 << QStringList{e80} << QStringList{} << QStringList{};
        QTest::newRow("Dienst mit SNI-Symbol, beide")
            << true << true << true << 12 << QStringList{b80, b100} << QStringList{}
            << QStringList{};
        QTest::newRow("XEmbed-Symbol, beide") << false << true << false << 12 << QStringList{}
                                              << QStringList{b80 + '\n' + b100} << QStringList{};
        QTest::newRow("XEmbed-Symbol, 80 %")
            << false << true << false << 8 << QStringList{} << QStringList{e80} << QStringList{};
        // Its bubble would go to the missing service: no one reads it.
        QTest::newRow("SNI-Symbol ohne Dienst, beide")
            << false << true << true << 12 << QStringList{} << QStringList{}
            << QStringList{b80 + '\n' + b100};
        QTest::newRow("nichts, beide") << false << false << false << 12 << QStringList{}
                                       << QStringList{} << QStringList{b80 + '\n' + b100};
    }
    void weg() {
        QFETCH(bool, mitDienst);
        QFETCH(bool, mitSymbol);
        QFETCH(bool, sni);
        QFETCH(int, min);
        QFETCH(QStringList, benachrichtigt);
        QFETCH(QStringList, blasen);
        QFETCH(QStringList, hinweise);
        symbolbereich(mitSymbol, sni);
        dienst.da = mitDienst;
        benachrichtigungen() = &dienst;
        starten(1);
        verbinden();
        minuten(min);
        QCOMPARE(dienst.texte, benachrichtigt);
        for (const QString& t : dienst.titel)
            QCOMPARE(t, QStringLiteral("Kostenkrake"));
        QCOMPARE(form->TrayIcon1->Meldungen(), blasen);
        QCOMPARE(p->dialoge.texte(), hinweise);
        QVERIFY(form->Timer1->isActive());
        QCOMPARE(dienst.kritisch, benachrichtigt.size() == 2
                                      ? (QList<bool>{false, true})
                                      : QList<bool>(benachrichtigt.size(), false));
        for (const auto& aktion : dienst.aktionen)
            QVERIFY(aktion);
        if (min < 12) return;
        minuten(5); // nothing is told twice
        QCOMPARE(dienst.texte.size() + form->TrayIcon1->Meldungen().size() +
                     p->dialoge.gezeigt.size(),
                 benachrichtigt.size() + blasen.size() + hinweise.size());
    }

    // A notification the service refuses is told at the icon instead, or in
    // a notice; a refusal that comes after the window is gone does nothing.
    void dienstLehntAb() {
        TTrayIcon::BereichPruefen = [] { return false; };
        benachrichtigungen() = &dienst;
        starten(1);
        verbinden();
        minuten(12);
        QCOMPARE(dienst.beiFehler.size(), std::size_t(2));
        QVERIFY(p->dialoge.gezeigt.isEmpty());
        dienst.beiFehler[0]();
        QCOMPARE(p->dialoge.texte(), QStringList{k80.arg(QStringLiteral("1,2"))});
        QCOMPARE(arten(p->dialoge), QStringList{"hinweis"});
        form.reset();
        dienst.beiFehler[1]();
        QCOMPARE(p->dialoge.gezeigt.size(), 1);
    }

    // Reached by the booking itself (no tick came): told after the booking,
    // before the message about the connection's cost.
    void nachDerBuchung() {
        TTrayIcon::BereichPruefen = [] { return false; };
        starten(16, 15);
        verbinden();
        p->uhr.weiter(700);
        trennen();
        QCOMPARE(arten(p->dialoge), (QStringList{"hinweis", "nachricht"}));
        QCOMPARE(p->dialoge.gezeigt[0].text,
                 QStringLiteral("Kostenkrake: 80 % des Monatslimits erreicht (15 von 16 DM)"));
    }

    // Without a limit nothing is checked and Limits.json is not created.
    void ohneLimit() {
        TTrayIcon::BereichPruefen = [] { return false; };
        starten(0);
        QFile::remove(LimitsPfad());
        verbinden();
        minuten(600);
        trennen();
        QCOMPARE(arten(p->dialoge), QStringList{QStringLiteral("nachricht")});
        QVERIFY(!QFile::exists(LimitsPfad()));
    }
};

// The field "Monatslimit (DM)" on the Benutzer page.
class LimitFeldTest : public QObject {
    Q_OBJECT
    std::unique_ptr<Einstellungen> e;

    void klicken(int zeile) {
        QListWidget* l = e->dlg->BenutzerList;
        QTest::mouseClick(l->viewport(), Qt::LeftButton, {},
                          l->visualItemRect(l->item(zeile)).center());
    }
    void tippen(const QString& text) {
        QLineEdit* f = e->dlg->EMonatslimit;
        f->setFocus();
        f->selectAll();
        QTest::keyClick(f, Qt::Key_Backspace);
        QTest::keyClicks(f, text);
    }

private slots:
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany)); }
    void init() {
        e = std::make_unique<Einstellungen>();
        e->benutzerAnlegen(2, "Bert");
        LimitSetzen(e->z.Limits, e->z.Daten, 2, 12.5);
        e->starten();
        e->oeffnen();
        e->knoten(2);
    }
    void cleanup() { e.reset(); }

    void feldUndUebernehmen() {
        TForm2* d = e->dlg;
        QCOMPARE(d->LimitLabel->text(), QStringLiteral("Monatslimit (DM)"));
        QVERIFY(d->EMonatslimit->isVisible());
        QCOMPARE(d->EMonatslimit->text(), QString()); // the signed-in user has none
        tippen(QStringLiteral("30,5"));
        QTest::keyClick(d->EMonatslimit, Qt::Key_Return);
        QCOMPARE(LimitVon(e->z.Limits, e->z.Daten, 1), 30.5);
        QVERIFY(d->isVisible()); // Return took the limit over and did not close
        klicken(1);
        QCOMPARE(d->EMonatslimit->text(), QStringLiteral("12,5"));
        tippen(QString()); // empty: no limit
        d->LimitBtn->click();
        QCOMPARE(LimitVon(e->z.Limits, e->z.Daten, 2), 0.0);
        QVERIFY(e->texte().isEmpty());
    }

    void falscheEingabeSpeichertNichts_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("meldung");
        QTest::newRow("Wort") << QStringLiteral("dreißig") << QStringLiteral("ist keine Zahl");
        QTest::newRow("negativ") << QStringLiteral("-5") << QStringLiteral("ist negativ");
        QTest::newRow("zu groß") << QStringLiteral("2000000") << QStringLiteral("ist zu groß");
    }
    void falscheEingabeSpeichertNichts() {
        QFETCH(QString, text);
        QFETCH(QString, meldung);
        klicken(1);
        tippen(text);
        QVERIFY(!e->dlg->LimitBtnClick());
        QCOMPARE(e->texte().size(), 1);
        QVERIFY2(e->texte()[0].contains(meldung), qPrintable(e->texte()[0]));
        QCOMPARE(LimitVon(e->z.Limits, e->z.Daten, 2), 12.5);
        QCOMPARE(e->dlg->EMonatslimit->text(), text); // left to be corrected
    }

    // A limit typed and not taken over is kept when another line is clicked
    // and when the dialog closes, which writes Limits.json.
    void getipptesZaehltBeimWechselnUndSchliessen() {
        klicken(1);
        tippen(QStringLiteral("40"));
        klicken(0);
        QCOMPARE(LimitVon(e->z.Limits, e->z.Daten, 2), 40.0);
        tippen(QStringLiteral("20"));
        e->dlg->close();
        QCOMPARE(LimitVon(e->z.Limits, e->z.Daten, 1), 20.0);
        const QJsonArray liste =
            QJsonDocument::fromJson(lesen(LimitsPfad())).object()["benutzer"].toArray();
        QCOMPARE(liste.size(), 2);
        QCOMPARE(liste[0].toObject()["limit"].toDouble(), 20.0);
        QCOMPARE(liste[1].toObject()["name"].toString(), QStringLiteral("Bert"));
    }

    // Removing a user moves the later users' limits along with them.
    void entfernenNimmtLimitsMit() {
        e->benutzerAnlegen(3, "Carla");
        LimitSetzen(e->z.Limits, e->z.Daten, 3, 7);
        e->dlg->BenutzerListeFuellen();
        klicken(1);
        e->plattform.dialoge.antworten.push_back(true); // delete Bert? yes
        e->dlg->BenutzerloeschenBtn->click();
        QCOMPARE(BenutzerNamen(e->z.Daten), (QStringList{"Standardbenutzer", "Carla"}));
        QCOMPARE(LimitVon(e->z.Limits, e->z.Daten, 2), 7.0);
        klicken(1);
        QCOMPARE(e->dlg->EMonatslimit->text(), QStringLiteral("7"));
    }
};

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    int fehler = 0;
    {
        LimitFensterTest t;
        fehler |= QTest::qExec(&t, argc, argv);
    }
    {
        LimitFeldTest t;
        fehler |= QTest::qExec(&t, argc, argv);
    }
    return fehler;
}

#include "test_limit_fenster.moc"
