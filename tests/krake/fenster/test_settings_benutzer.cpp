// The Benutzer page of the settings dialog, driven through the dialogs seam.
#include "SettingsTestHilfe.h"

#include "ArchivBetrieb.h"
#include "Kennwort.h"

#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QStyle>

using namespace kk;
using namespace kk::test;

namespace {

// The exact text expected when an action on the user list runs with no line marked;
// keineMarkierung() compares against it.
const QString kIndex = QStringLiteral("Der Index der Liste überschreitet das Maximum (-1)");

// Puts one booking into connection slot 0 of a month, counted from 0. The month's total is set and
// not added to, so it agrees with that single booking; a second call for the same month replaces
// the first.
void buchen(TBenutzer& b, size_t monat, double kosten) {
    TVerbindung& v = b.Monate[monat].Verbindungen[0];
    v.Tarifname.setzeText("Abend");
    v.Kosten = kosten;
    v.Dauer = 0.01;
    b.Monate[monat].Gesamtkosten = kosten;
}

// Cuts the record of user nr, counted from 1, out of the encoded data. Four bytes come before the
// first record, so user 3 starts at 4 + 2 * kBenutzerGroesse. Comparing the bytes covers every
// stored field, including ones a test does not name.
std::vector<uint8_t> bytesVon(const TDaten& daten, int nr) {
    const auto alles = kodiereDaten(daten);
    const auto anfang = alles.begin() + 4 + static_cast<long>((nr - 1) * kBenutzerGroesse);
    return {anfang, anfang + static_cast<long>(kBenutzerGroesse)};
}

} // namespace

// Tests prepare the users in e->z, call starten(), and then act on the list and its buttons. No
// real message or input box appears: the dialogs seam takes its answers in order from a queue
// filled by antworten() and records each box in gezeigt. In the queue a bool answers a question, a
// string is typed text, and an empty QVariant means cancelled. arten() gives the kinds of box
// shown so far, e->texte() their texts.
class SettingsBenutzerTest : public QObject {
    Q_OBJECT

    std::unique_ptr<Einstellungen> e;
    // Borrowed from e and not owned. It is valid from starten() until cleanup() destroys e, and
    // null outside that span.
    TForm2* d = nullptr;

    // Opens the dialog on the Benutzer page.
    void starten() {
        e->starten();
        d = e->dlg;
        e->oeffnen();
        e->knoten(2);
    }
    // Lines count from 0 and users from 1, so klicken(2) marks user 3. The click goes to the
    // viewport, because that is the widget of an item view which receives the mouse, and
    // visualItemRect() is measured in its coordinates.
    void klicken(int zeile) {
        QListWidget* l = d->BenutzerList;
        QTest::mouseClick(l->viewport(), Qt::LeftButton, {},
                          l->visualItemRect(l->item(zeile)).center());
    }
    // A real double-click: a click, then the second press that makes it double.
    void doppelklicken(int zeile) {
        klicken(zeile);
        QListWidget* l = d->BenutzerList;
        QTest::mouseDClick(l->viewport(), Qt::LeftButton, {},
                           l->visualItemRect(l->item(zeile)).center());
    }
    // Appends to the queue, so answers left over from an earlier step are used up first. Queue
    // exactly what the next action will ask for.
    void antworten(const QVariantList& a) {
        for (const QVariant& v : a)
            e->plattform.dialoge.antworten.push_back(v);
    }
    QStringList arten() const {
        QStringList l;
        for (const auto& g : e->plattform.dialoge.gezeigt)
            l << g.art;
        return l;
    }
    // A with tariff 1, B with tariff 2 and no bookings, C with tariff 5, a password in plain form
    // and one booking in every month slot, costing 1, 2, 3 and so on. Deleting B therefore needs
    // one answer, deleting C also the password.
    void dreiBenutzer() {
        e->benutzerAnlegen(2, "B", 2);
        e->benutzerAnlegen(3, "C", 5);
        e->z.Daten.benutzer(3).Kennwort.setzeText("c-alt");
        for (size_t m = 0; m < kMonate; ++m)
            buchen(e->z.Daten.benutzer(3), m, 1 + static_cast<double>(m));
        e->benutzerAnlegen(1, "A", 1);
    }

private slots:
    // The expected amounts, such as "11,5 DM", have a decimal comma, so the locale is fixed here
    // instead of taken from the machine.
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany)); }
    void init() { e = std::make_unique<Einstellungen>(); }
    void cleanup() {
        e.reset();
        d = nullptr;
    }

    // An inherited file with two users of one name: each line acts on its
    // own record, by number.
    void gleichnamigeBenutzerNachNummer() {
        e->benutzerAnlegen(1, "Erster");
        e->benutzerAnlegen(2, "Zweiter");
        e->benutzerAnlegen(3, "Zweiter");
        // This cost is the only thing besides the number that tells the two users named "Zweiter"
        // apart. If it is still in record 2 after the deletion, record 3 is the one that went.
        buchen(e->z.Daten.benutzer(2), 3, 1.5);
        starten();
        QCOMPARE(zeilen(d->BenutzerList), (QStringList{"Erster", "Zweiter", "Zweiter"}));
        klicken(1);
        QVERIFY(d->BenutzerwechselnBtn->isVisible());
        klicken(2);
        antworten({true});
        d->BenutzerloeschenBtn->click();
        QCOMPARE(int(e->z.Daten.Anzahl), 2);
        QCOMPARE(e->z.Daten.benutzer(2).Monate[3].Gesamtkosten, 1.5); // the first "Zweiter" stays
        QCOMPARE(zeilen(d->BenutzerList), (QStringList{"Erster", "Zweiter"}));
    }

    // Blanks at the ends of a typed name go before the duplicate check.
    void nameMitLeerzeichenIstDoppelt() {
        e->benutzerAnlegen(1, "Erster");
        e->benutzerAnlegen(2, "Zweiter");
        starten();
        // Without its blank the first answer equals an existing name and is refused; the second is
        // accepted and stored as "Dritter".
        antworten({QStringLiteral("Zweiter "), QStringLiteral("  Dritter ")});
        d->NeuerBenutzerBtn->click();
        // Text 0 is the name prompt and text 1 the refusal. value() gives an empty string if there
        // is no second text, so the check fails instead of reading past the end.
        QVERIFY2(e->texte().value(1).startsWith(QStringLiteral("Es gibt schon einen Benutzer")),
                 qPrintable(e->texte().join(" | ")));
        QCOMPARE(int(e->z.Daten.Anzahl), 3);
        QCOMPARE(QString::fromStdString(e->z.Daten.benutzer(3).Name.text()),
                 QStringLiteral("Dritter"));
    }

    // With the archive: the question counts every booking kept there, and
    // once the dialog has saved, the user's rows go and the later user's
    // rows take the freed number.
    void loeschenMitArchiv() {
        dreiBenutzer();
        e->z.ArchivSetzen(std::make_unique<Archiv>(ArchivPfadBei(DatenPfad())));
        // Refers to the object held by e->z, which stays in place for the whole test.
        Archiv& archiv = *e->z.archiv();
        starten();
        klicken(2);
        antworten({false});
        d->BenutzerloeschenBtn->click();
        // C has one booking in each month slot, which makes the 13 in the question. The answer is
        // no, so all three users remain.
        QCOMPARE(e->texte().value(0), QStringLiteral("Soll der Benutzer \"C\" mit allen seinen "
                                                     "Verbindungen gelöscht werden? Alle seine "
                                                     "13 Buchungen gehen verloren, auch die im "
                                                     "Archiv."));
        QCOMPARE(int(e->z.Daten.Anzahl), 3);
        klicken(1);
        antworten({true});
        d->BenutzerloeschenBtn->click();
        QCOMPARE(int(e->z.Daten.Anzahl), 2);
        // Deleting B moves C from number 3 to 2 in the record at once, but the archive still keeps
        // C's 13 rows under 3 until the dialog saves. The value -1 marks a failed count and keeps
        // it apart from a true zero.
        QCOMPARE(archiv.anzahlBuchungen(3).value_or(-1), 13); // not before the save
        // Closing by reject() saves, and only then does the archive follow: B's rows go and C's
        // move from 3 to 2. Both counts are needed, since copied rows would leave 13 under 3 as
        // well.
        d->reject();
        QCOMPARE(archiv.anzahlBuchungen(2).value_or(-1), 13);
        QCOMPARE(archiv.anzahlBuchungen(3).value_or(-1), 0);
    }

    void loeschenRuecktNachfolgerNach() {
        dreiBenutzer();
        // Taken before the deletion, while C is still user 3; afterwards the same bytes must stand
        // in place 2.
        const auto c = bytesVon(e->z.Daten, 3);
        starten();
        QCOMPARE(zeilen(d->BenutzerList), (QStringList{"A", "B", "C"}));
        klicken(1);
        antworten({true});
        d->BenutzerloeschenBtn->click();
        QCOMPARE(arten(), QStringList{"bestaetigung"});
        QCOMPARE(e->texte(), QStringList{"Soll der Benutzer \"B\" mit allen seinen Verbindungen "
                                         "gelöscht werden? Er hat keine Buchungen."});
        QCOMPARE(int(e->z.Daten.Anzahl), 2);
        QCOMPARE(zeilen(d->BenutzerList), (QStringList{"A", "C"}));
        QVERIFY(bytesVon(e->z.Daten, 2) == c); // name, password, tariff and every month slot
        // The last slot must be blank after the move. A copy of C left there could turn up again
        // in the next user added.
        const TBenutzer& frei = e->z.Daten.benutzer(3);
        QVERIFY(frei.Name.leer());
        QVERIFY(frei.Kennwort.leer());
        QCOMPARE(int(frei.Tarif), 0);
        for (const TMonat& m : frei.Monate)
            QCOMPARE(m.anzahlBelegt(), size_t(0));
        QVERIFY(d->BenutzerwechselnBtn->isVisibleTo(d));
        // The signed-in user has a lower number than the deleted one, so this number stays as it
        // is.
        QCOMPARE(int(e->z.AktiverBenutzer), 1);
    }

    // Each row queues the answers and names the boxes expected in order. The password is asked for
    // only after the question was answered with yes, and only the right password removes the user.
    void loeschenFragtErst_data() {
        QTest::addColumn<QVariantList>("antworten");
        QTest::addColumn<QStringList>("arten");
        QTest::addColumn<bool>("entfernt");
        QTest::newRow("Nein") << QVariantList{false} << QStringList{"bestaetigung"} << false;
        QTest::newRow("Kennwort abgebrochen")
            << QVariantList{true, QVariant()} << QStringList{"bestaetigung", "kennwort"} << false;
        QTest::newRow("falsches Kennwort")
            << QVariantList{true, "c-neu"} << QStringList{"bestaetigung", "kennwort", "nachricht"}
            << false;
        QTest::newRow("richtiges Kennwort")
            << QVariantList{true, "c-alt"} << QStringList{"bestaetigung", "kennwort"} << true;
    }
    void loeschenFragtErst() {
        QFETCH(QVariantList, antworten);
        QFETCH(QStringList, arten);
        QFETCH(bool, entfernt);
        dreiBenutzer();
        starten();
        klicken(2);
        // this-> is needed here and below, because the variables made by QFETCH hide the methods
        // of the same name.
        this->antworten(antworten);
        d->BenutzerloeschenBtn->click();
        QCOMPARE(this->arten(), arten);
        if (arten.contains("nachricht"))
            QCOMPARE(e->texte().last(), QStringLiteral("Falsches Kennwort"));
        QCOMPARE(int(e->z.Daten.Anzahl), entfernt ? 2 : 3);
        // BenutzerVonZeile() gives the number of the user with that name, or 0 once there is none.
        QCOMPARE(BenutzerVonZeile(e->z.Daten, "C"), entfernt ? 0 : 3);
    }

    void loeschenMitDigest() {
        dreiBenutzer();
        // Stores the password as a digest, unlike the plain one dreiBenutzer() gives to C. The
        // comparison must still tell upper and lower case apart: "b-Geheim" is refused, "b-geheim"
        // accepted.
        KennwortSetzen(e->z.Daten.benutzer(2).Kennwort, QStringLiteral("b-geheim"));
        starten();
        klicken(1);
        antworten({true, "b-Geheim"});
        d->BenutzerloeschenBtn->click();
        QCOMPARE(int(e->z.Daten.Anzahl), 3);
        // B is not clicked again: the refused attempt has left the line marked, so the same button
        // can be pressed a second time.
        antworten({true, "b-geheim"});
        d->BenutzerloeschenBtn->click();
        QCOMPARE(zeilen(d->BenutzerList), (QStringList{"A", "C"}));
    }

    void angemeldeterBleibt() {
        dreiBenutzer();
        e->z.AktiverBenutzer = 2;
        starten();
        // Taken after starten(), so the comparison at the end sees only what the attempt to delete
        // changes.
        const auto vorher = kodiereDaten(e->z.Daten);
        klicken(1);
        d->BenutzerloeschenBtn->click();
        // The message is the only box, so the refusal comes before the question. That is why no
        // answer is queued.
        QCOMPARE(arten(), QStringList{"nachricht"});
        QVERIFY(
            e->texte().first().startsWith("Der angemeldete Benutzer kann nicht gelöscht werden."));
        QVERIFY(kodiereDaten(e->z.Daten) == vorher);
    }

    void einerMussBleiben() {
        starten();
        klicken(0);
        d->BenutzerloeschenBtn->click();
        // The single user is also the signed-in one, so both refusals would fit. The test fixes
        // their order: the number of users is checked first.
        QCOMPARE(e->texte(), QStringList{"Es muß mind. ein Benutzer existieren!"});
        QCOMPARE(int(e->z.Daten.Anzahl), 1);
        QCOMPARE(zeilen(d->BenutzerList), QStringList{"Standardbenutzer"});
        QVERIFY(!d->BenutzerwechselnBtn->isVisibleTo(d));
    }

    void loeschenHaeltNummernBeiDenPersonen() {
        dreiBenutzer();
        e->z.AktiverBenutzer = 3;
        e->z.Daten.Startbenutzer = 3;
        starten();
        // Deletes A, user 1. B moves to 1 and C to 2, so the signed-in user and the start user
        // both go from 3 to 2 and still mean C.
        klicken(0);
        antworten({true});
        d->BenutzerloeschenBtn->click();
        QCOMPARE(zeilen(d->BenutzerList), (QStringList{"B", "C"}));
        QCOMPARE(int(e->z.AktiverBenutzer), 2);
        QCOMPARE(BenutzerName(e->z.Angemeldeter()), QStringLiteral("C"));
        QCOMPARE(int(e->z.Daten.Startbenutzer), 2);
        d->close();
        QCOMPARE(int(datenDatei()->Startbenutzer), 2);
    }

    void neuerBenutzer_data() {
        QTest::addColumn<QVariantList>("antworten");
        QTest::addColumn<QString>("name");     // empty: not added
        QTest::addColumn<QString>("kennwort"); // typed later to sign in; empty: none
        QTest::addColumn<QString>("meldung");
        // Exactly 25 letters, a to y, which is the longest password allowed; adding "z" makes the
        // 26 that are refused.
        const QString k25 = QStringLiteral("abcdefghijklmnopqrstuvwxy");
        const QString lang = QString(60, QLatin1Char('N'));
        // Cancelling the name prompt does not cancel the new user: the suggested name is taken,
        // and the cancelled password prompts mean no password.
        QTest::newRow("alles abgebrochen")
            << QVariantList{QVariant(), QVariant(), QVariant()} << "Benutzer 2"
            << ""
            << "";
        // A name that is too long is not refused but cut: of the 60 letters the first 50 are kept.
        QTest::newRow("60 Zeichen Name") << QVariantList{lang, "", ""} << lang.left(50) << ""
                                         << "";
        QTest::newRow("26 Zeichen Kennwort")
            << QVariantList{"Dora", k25 + "z", k25 + "z"} << ""
            << ""
            << "Kennwort zu lang! Ihr Kennwort darf max. 25 Zeichen haben!";
        // The limit applies to the first entry. The repetition has 30 characters and still counts
        // as equal, because its first 25 are the password.
        QTest::newRow("25 und 30 Zeichen")
            << QVariantList{"Dora", k25, k25 + "12345"} << "Dora" << k25 << "";
        QTest::newRow("verschieden")
            << QVariantList{"Dora", "eins", "zwei"} << ""
            << ""
            << "Die Kennwörter stimmen nicht überein! Bitte versuchen Sie es erneut.";
    }
    void neuerBenutzer() {
        QFETCH(QVariantList, antworten);
        QFETCH(QString, name);
        QFETCH(QString, kennwort);
        QFETCH(QString, meldung);
        starten();
        this->antworten(antworten);
        d->NeuerBenutzerBtn->click();

        const auto& g = e->plattform.dialoge.gezeigt;
        QCOMPARE(g[0].art, QStringLiteral("eingabe"));
        QCOMPARE(g[0].titel, QStringLiteral("Neuer Benutzer - Name"));
        QCOMPARE(g[0].text, QStringLiteral("Bitte geben Sie einen Namen für den Benutzer ein."));
        QCOMPARE(g[0].vorschlag, QStringLiteral("Benutzer 2"));
        QCOMPARE(g[1].art, QStringLiteral("kennwort"));
        QCOMPARE(g[1].titel, QStringLiteral("Neuer Benutzer - Kennwort"));
        QCOMPARE(g[1].text, QStringLiteral("Bitte geben Sie ein Kennwort ein."));
        QCOMPARE(g[2].titel, QStringLiteral("Neuer Benutzer - Kennwort bestätigen"));
        QCOMPARE(g[2].text, QStringLiteral("Bitte wiederhohlen Sie Ihr Kennwort."));
        // The first three boxes are always name, password and repetition, so what follows from
        // index 3 on is the error message, or nothing.
        QCOMPARE(e->texte().mid(3), meldung.isEmpty() ? QStringList{} : QStringList{meldung});

        if (name.isEmpty()) {
            QCOMPARE(int(e->z.Daten.Anzahl), 1);
            QCOMPARE(zeilen(d->BenutzerList), QStringList{"Standardbenutzer"});
            // A refused password must leave no trace: the count, the list and the unused record
            // stay as they were, although a name had already been given.
            QVERIFY(e->z.Daten.benutzer(2).Name.leer());
            return;
        }
        QCOMPARE(int(e->z.Daten.Anzahl), 2);
        QCOMPARE(zeilen(d->BenutzerList), (QStringList{"Standardbenutzer", name}));
        const TBenutzer& neu = e->z.Daten.benutzer(2);
        QCOMPARE(int(neu.Tarif), 0);
        if (kennwort.isEmpty()) {
            QVERIFY(neu.Kennwort.leer());
        } else {
            // A new password is stored as a digest from the start, so it can be checked only
            // through KennwortPasst() and not by comparing text.
            QVERIFY(IstDigest(neu.Kennwort));
            QVERIFY(KennwortPasst(neu.Kennwort, kennwort));
        }
    }

    // A user added while the program runs books into the running month,
    // and finds nothing the slot held before (not even an old password).
    void neuerBenutzerBuchtImLaufendenMonat() {
        // Sets the clock to May 2000. Month 5 belongs to slot 5, where the old booking is placed
        // below, so the new user would show it if the slot were not cleared.
        e->plattform.uhr.wand = Zeitpunkt(2000, 5, 15, 20, 0, 0);
        TBenutzer& alt = e->z.Daten.benutzer(2); // above Anzahl: left by an earlier version
        // Fills the unused record with a password that is set and then emptied, so that anything
        // emptying leaves behind in the field is there to be found. The search through the raw
        // file at the end of the test looks for it.
        alt.Kennwort.setzeText("oben3pw!");
        alt.Kennwort.leeren();
        buchen(alt, 5, 4.2);
        starten();
        antworten({"Dora", QVariant(), QVariant()});
        d->NeuerBenutzerBtn->click();
        // A reference into the live record, so the later checks through it see what the connection
        // books.
        const TBenutzer& dora = e->z.Daten.benutzer(2);
        QCOMPARE(BenutzerName(dora), QStringLiteral("Dora"));
        QCOMPARE(int(dora.Monat), 5);
        QCOMPARE(dora.Monate[5].anzahlBelegt(), size_t(0));
        QCOMPARE(dora.Monate[5].Gesamtkosten, 0.0);

        klicken(1);
        d->BenutzerwechselnBtn->click();
        QCOMPARE(int(e->z.AktiverBenutzer), 2);
        // The handlers are called directly, with 90 seconds on the test clock between them.
        // Together they make one booking for the user signed in just before.
        e->haupt->InternetDetect1Connect(nullptr);
        e->plattform.uhr.weiter(90 * 1000);
        e->haupt->InternetDetect1Disconnect(nullptr);
        QCOMPARE(dora.Monate[5].anzahlBelegt(), size_t(1));
        // Slot 0 has to stay empty: a new user whose month was left at 0 would book there instead
        // of in May.
        QCOMPARE(dora.Monate[0].anzahlBelegt(), size_t(0));
        const QByteArray datei = lesen(DatenPfad());
        QCOMPARE(datei.size(), qsizetype(kDatenGroesse));
        // Searches all bytes of the file and not the decoded fields, since remains behind the end
        // of an emptied text show only there.
        QVERIFY(!datei.contains("oben3pw!"));
    }

    // A name that cannot be told apart or stored is refused with a message
    // and asked for again; nothing is added before the name is good.
    void neuerBenutzerName_data() {
        QTest::addColumn<QVariantList>("antworten");
        QTest::addColumn<QStringList>("meldungen");
        QTest::addColumn<QString>("name");
        const QString vergeben = QStringLiteral("Es gibt schon einen Benutzer mit dem Namen \"A\". "
                                                "Bitte wählen Sie einen anderen Namen.");
        const QString leer =
            QStringLiteral("Der Benutzer braucht einen Namen. Bitte geben Sie einen Namen ein.");
        // "A" and "Benutzer 3" exist already. The new user would be number 3, but that name is
        // taken, so the suggestion is "Benutzer 4". The last two answers in each row are the
        // password and its repetition, both empty.
        QTest::newRow("abgebrochen: Vorschlag ist frei")
            << QVariantList{QVariant(), "", ""} << QStringList{} << "Benutzer 4";
        QTest::newRow("vergeben, dann frei")
            << QVariantList{"A", "Dora", "", ""} << QStringList{vergeben} << "Dora";
        // The refusal names the character and its code point. Cancelling the second prompt then
        // takes the suggestion, just as cancelling the first one does.
        QTest::newRow("Emoji, dann abgebrochen")
            << QVariantList{"Dora 🐙", QVariant(), "", ""}
            << QStringList{"Der Name \"Dora 🐙\" enthält Zeichen, die nicht gespeichert werden "
                           "können: \"🐙\" (U+1F419). Bitte wählen Sie einen anderen Namen."}
            << "Benutzer 4";
        // Two different refusals in a row, so the name is asked for three times before the
        // password prompts follow.
        QTest::newRow("leer, Chinesisch, dann frei")
            << QVariantList{"", "明", "Dora", "", ""}
            << QStringList{leer, "Der Name \"明\" enthält Zeichen, die nicht gespeichert werden "
                                 "können: \"明\" (U+660E). Bitte wählen Sie einen anderen Namen."}
            << "Dora";
    }
    void neuerBenutzerName() {
        QFETCH(QVariantList, antworten);
        QFETCH(QStringList, meldungen);
        QFETCH(QString, name);
        e->benutzerAnlegen(1, "A");
        e->benutzerAnlegen(2, "Benutzer 3");
        starten();
        this->antworten(antworten);
        // While a name is refused, no half-made user is in the record.
        e->plattform.dialoge.waehrend = [this](const Gezeigt& g) {
            // A failing QCOMPARE returns only from this lambda, but the test still counts as
            // failed.
            if (g.art == "nachricht") QCOMPARE(int(e->z.Daten.Anzahl), 2);
        };
        d->NeuerBenutzerBtn->click();

        QStringList gezeigt;
        for (const auto& g : e->plattform.dialoge.gezeigt) {
            // The suggestion stays the same at each new attempt; the refused name is not offered
            // again.
            if (g.art == "eingabe") QCOMPARE(g.vorschlag, QStringLiteral("Benutzer 4"));
            if (g.art == "nachricht") gezeigt << g.text;
        }
        QCOMPARE(gezeigt, meldungen);
        // One name prompt for each refusal, plus the one whose answer is accepted.
        QCOMPARE(arten().count("eingabe"), meldungen.size() + 1);
        QCOMPARE(int(e->z.Daten.Anzahl), 3);
        QCOMPARE(zeilen(d->BenutzerList), (QStringList{"A", "Benutzer 3", name}));
    }

    void vierSindGenug() {
        for (int i = 2; i <= 4; ++i)
            e->benutzerAnlegen(i, qPrintable(QStringLiteral("U%1").arg(i)));
        starten();
        const auto vorher = kodiereDaten(e->z.Daten);
        d->NeuerBenutzerBtn->click();
        // With four users the button shows no box at all and changes nothing, so no answers are
        // queued here.
        QVERIFY(e->plattform.dialoge.gezeigt.isEmpty());
        QVERIFY(kodiereDaten(e->z.Daten) == vorher);
        QCOMPARE(d->BenutzerList->count(), 4);
    }

    // After a switch "Diesen Monat" is the new user's month line, with the
    // base fee of the new tariff, as after a booking.
    void wechselZeigtMonatszeile() {
        // The last value is the base fee. With the 1.5 booked below it makes 1.5 + 9.995 = 11.495,
        // which the month line shows as 11,5 DM; without the fee it would read 1,5.
        e->tarifAnlegen(5, "Fuenf", 1.5, 6, 9.995);
        e->benutzerAnlegen(1, "A");
        e->benutzerAnlegen(2, "B", 5);
        e->z.Daten.benutzer(2).Monat = 3;
        buchen(e->z.Daten.benutzer(2), 3, 1.5);
        starten();
        klicken(1);
        d->BenutzerwechselnBtn->click();
        QCOMPARE(int(e->z.AktiverBenutzer), 2);
        QCOMPARE(e->haupt->Label1->text(), QStringLiteral("Diesen Monat: 11,5 DM"));
    }

    void wechselZuBenutzerOhneTarif() {
        e->tarifAnlegen(5, "Fuenf");
        e->benutzerAnlegen(1, "A", 5);
        e->benutzerAnlegen(2, "B");
        buchen(e->z.Daten.benutzer(2), 0, 9.5);
        starten();
        // The labels get made-up values, so the checks after the switch can tell that each of them
        // was really written anew.
        e->haupt->Label1->setText("Diesen Monat: 12,3 DM");
        e->haupt->ZeitLabel->setText("00:05:12");
        e->haupt->KostenLabel->setText("0,72 DM");
        QCOMPARE(TarifName(e->z.AktuellerTarif), QStringLiteral("Fuenf"));

        klicken(1);
        QVERIFY(d->BenutzerwechselnBtn->isVisibleTo(d));
        // B has no password, so the field and its label stay hidden and only the button appears.
        QVERIFY(!d->EPasswort->isVisibleTo(d));
        QVERIFY(!d->Label7->isVisibleTo(d));
        d->BenutzerwechselnBtn->click();

        QCOMPARE(int(e->z.AktiverBenutzer), 2);
        QCOMPARE(e->texte(), QStringList{"Es ist kein Tarif gewählt, bitte tun Sie dies nun."});
        // A's tariff must not stay in force for B: name and price are both cleared, since later
        // costs would otherwise be counted at A's price.
        QVERIFY(e->z.AktuellerTarif.Name.leer());
        QCOMPARE(e->z.AktuellerTarif.Preis, 0.0);
        // Along with the reminder the dialog moves to the Tarife page and selects its node, so
        // that the user can choose a tariff at once.
        QCOMPARE(sichtbareReiter(d->PageControl1), QStringList{"TabTarife"});
        QCOMPARE(d->TreeView1->currentItem(), d->TreeView1->topLevelItem(0));
        QCOMPARE(e->haupt->Benutzerlabel->text(), QStringLiteral("B"));
        // B's month line (slot 0 is B's month here), without a base fee.
        QCOMPARE(e->haupt->Label1->text(), QStringLiteral("Diesen Monat: 9,5 DM"));
        QCOMPARE(e->haupt->ZeitLabel->text(), QStringLiteral("00:00:00"));
        QCOMPARE(e->haupt->KostenLabel->text(), QStringLiteral("0,00 DM"));
        QCOMPARE(d->windowTitle(), QStringLiteral("Einstellungen - B"));
        QCOMPARE(int(e->z.Daten.Startbenutzer), 1); // the next start signs in the start user
    }

    void wechselMitKennwort() {
        e->tarifAnlegen(1, "Eins");
        e->tarifAnlegen(7, "Sieben", 2.9);
        e->benutzerAnlegen(1, "A", 1);
        e->benutzerAnlegen(2, "B", 7);
        // Stored in plain form, as in an older file. Signing in has to work with it, and the
        // digest is made only later, on closing.
        e->z.Daten.benutzer(2).Kennwort.setzeText("b-alt");
        starten();
        klicken(1);
        QVERIFY(d->Label7->isVisibleTo(d));
        QVERIFY(d->EPasswort->isVisibleTo(d));
        QCOMPARE(d->EPasswort->echoMode(), QLineEdit::Password);
        // The masking character comes from the style, so the style is asked with the field itself
        // as the widget; the default bullet would fail here.
        QCOMPARE(d->EPasswort->style()->styleHint(QStyle::SH_LineEdit_PasswordCharacter, nullptr,
                                                  d->EPasswort),
                 int('*'));
        QCOMPARE(d->Label7->text(), QStringLiteral("Kennwort:"));

        e->haupt->KostenLabel->setText("1,35 DM");
        QTest::keyClicks(d->EPasswort, "b-neu");
        d->BenutzerwechselnBtn->click();
        QCOMPARE(e->texte(), QStringList{"Falsches Kennwort"});
        QCOMPARE(int(e->z.AktiverBenutzer), 1);
        // A wrong password empties the field, so the second attempt below is not appended to the
        // first. User, tariff and name label stay with A.
        QCOMPARE(d->EPasswort->text(), QString());
        QCOMPARE(TarifName(e->z.AktuellerTarif), QStringLiteral("Eins"));
        QCOMPARE(e->haupt->KostenLabel->text(), QStringLiteral("0,00 DM")); // reset all the same
        QCOMPARE(e->haupt->Benutzerlabel->text(), QStringLiteral("A"));

        QTest::keyClicks(d->EPasswort, "b-alt");
        d->BenutzerwechselnBtn->click();
        QCOMPARE(int(e->z.AktiverBenutzer), 2);
        QCOMPARE(TarifName(e->z.AktuellerTarif), QStringLiteral("Sieben"));
        QCOMPARE(e->z.AktuellerTarif.Preis, 2.9);
        // Still only the message from the wrong password: B has tariff 7, so the reminder shown to
        // users without a tariff does not come.
        QCOMPARE(e->texte().size(), 1); // no tariff reminder
        for (QWidget* w : {static_cast<QWidget*>(d->Label7), static_cast<QWidget*>(d->EPasswort),
                           static_cast<QWidget*>(d->BenutzerwechselnBtn)})
            QVERIFY(!w->isVisibleTo(d));

        // A password from an earlier file is in digest form once the dialog closed.
        d->close();
        const auto datei = datenDatei();
        QVERIFY(IstDigest(datei->benutzer(2).Kennwort));
        QVERIFY(KennwortPasst(datei->benutzer(2).Kennwort, QStringLiteral("b-alt")));
    }

    // Showing the password field and "Benutzer wechseln" moves no other
    // button; Return in the password field switches like the button.
    void knoepfeBleibenStehenUndReturnWechselt() {
        e->tarifAnlegen(1, "Eins");
        e->benutzerAnlegen(1, "A", 1);
        e->benutzerAnlegen(2, "B", 1);
        e->z.Daten.benutzer(2).Kennwort.setzeText("geheim");
        starten();
        const QPoint neu = d->NeuerBenutzerBtn->pos();
        const QPoint loeschen = d->BenutzerloeschenBtn->pos();
        klicken(1);
        QVERIFY(d->EPasswort->isVisibleTo(d));
        // Lets pending layout work run before the positions are compared; without it a button that
        // is about to move would still be at its old place.
        QCoreApplication::processEvents();
        QCOMPARE(d->NeuerBenutzerBtn->pos(), neu);
        QCOMPARE(d->BenutzerloeschenBtn->pos(), loeschen);

        QTest::keyClicks(d->EPasswort, "geheim");
        QTest::keyClick(d->EPasswort, Qt::Key_Return);
        QCOMPARE(int(e->z.AktiverBenutzer), 2);
        QVERIFY(e->texte().isEmpty());
        QCOMPARE(d->NeuerBenutzerBtn->pos(), neu);
    }

    void wechselZumAngemeldeten() {
        e->tarifAnlegen(3, "Drei");
        e->benutzerAnlegen(2, "B");
        starten();
        // User 1 has no tariff of its own, so this one serves as a marker. If the double-click on
        // the signed-in user loaded the tariff again, "Drei" would be gone.
        e->z.AktuellerTarif = e->z.Tarife.tarif(3);
        klicken(1);
        QVERIFY(d->BenutzerwechselnBtn->isVisibleTo(d));
        klicken(0);
        QVERIFY(!d->BenutzerwechselnBtn->isVisibleTo(d));
        // A double-click on the user already signed in does nothing: no message, no new tariff,
        // and the name label stays.
        doppelklicken(0);
        QCOMPARE(int(e->z.AktiverBenutzer), 1);
        QVERIFY(e->texte().isEmpty());
        QCOMPARE(TarifName(e->z.AktuellerTarif), QStringLiteral("Drei"));
        QCOMPARE(e->haupt->Benutzerlabel->text(), QStringLiteral("Standardbenutzer"));

        // A double-click switches while the button is hidden too.
        doppelklicken(1);
        QCOMPARE(int(e->z.AktiverBenutzer), 2);
    }

    void keineMarkierung_data() {
        QTest::addColumn<QString>("weg");
        for (const char* w : {"loeschen", "wechseln", "doppelklick"})
            QTest::newRow(w) << w;
    }
    // No line is clicked in this test. Each of the three ways has to end in the same index
    // exception, shown as a box, before any user or the sign-in is changed. Two handlers are
    // called directly, since there is no marked line that would lead to them.
    void keineMarkierung() {
        QFETCH(QString, weg);
        e->benutzerAnlegen(2, "B");
        starten();
        const auto vorher = kodiereDaten(e->z.Daten);
        if (weg == "loeschen")
            d->BenutzerloeschenBtn->click();
        else if (weg == "wechseln")
            d->BenutzerwechselnBtnClick();
        else
            d->BenutzerListDblClick();
        QCOMPARE(arten(), QStringList{"ausnahme"});
        QCOMPARE(e->texte(), QStringList{kIndex});
        QVERIFY(kodiereDaten(e->z.Daten) == vorher);
        QCOMPARE(int(e->z.AktiverBenutzer), 1);
    }
};

// The main() from this macro creates the QApplication that the widgets need and runs the private
// slots as tests, each slot with a _data partner once for every row.
QTEST_MAIN(SettingsBenutzerTest)
#include "test_settings_benutzer.moc"
