// User operations without a window: removal with its renumbering, the
// new-password rules and the sign-in check.
#include "BenutzerVerwaltung.h"
#include "Codec.h"
#include "Kennwort.h"

#include <QTest>

#include <memory>

using namespace kk;

namespace {

// Fills every month slot with bookings that tell the user and the slot apart.
void fuellen(TBenutzer& b, const char* name, int marke) {
    b.Name.setzeText(name);
    b.Tarif = static_cast<uint8_t>(marke);
    // Keeps the month within 1 to 12: marke 1 gives 2, marke 11 gives 12, marke 12 gives 1.
    b.Monat = static_cast<uint8_t>(marke % 12 + 1);
    for (size_t m = 0; m < kMonate; ++m) {
        TMonat& monat = b.Monate[m];
        for (size_t j = 0; j < 3; ++j) {
            monat.Verbindungen[j].Tarifname.setzeText(name);
            // For marke 2, slot 5 and entry 1 this is 200 + 5 + 0.01 = 205.01. Slot numbers stay
            // below 100, so no two users share a cost and a misplaced entry shows up in the byte
            // comparison.
            monat.Verbindungen[j].Kosten = marke * 100 + static_cast<double>(m) + j * 0.01;
            monat.Verbindungen[j].Dauer = 0.01;
            monat.Verbindungen[j].Zeitpunkt = 36526 + static_cast<double>(m);
        }
        // Entries 3 to 598 stay free, so code that stopped at the first gap would lose this one.
        monat.Verbindungen[599].Tarifname.setzeText(name); // the last entry too
        // A marker, not the sum of the entries: for marke 1 and slot 0 it is 1000, while the three
        // costs add up to 300.03. Tests that need matching totals can't use this data.
        monat.Gesamtkosten = marke * 1000 + static_cast<double>(m);
        monat.Gesamtdauer = 0.03;
    }
}

// Cuts one user out of the encoded data, so a comparison covers whatever the encoding stores, not
// just the fields a test thinks of. nr counts from 1: user 3 starts after the first 4 bytes plus
// two user sizes. Since the position is not part of the result, a user who moved to another slot
// compares equal.
std::vector<uint8_t> bytesVon(const TDaten& d, int nr) {
    const auto alles = kodiereDaten(d);
    const auto anfang = alles.begin() + 4 + static_cast<long>((nr - 1) * kBenutzerGroesse);
    return {anfang, anfang + static_cast<long>(kBenutzerGroesse)};
}

} // namespace

// There is no init here: d is null until a test fills it and afterwards keeps the data of the test
// before. A test that uses d must therefore call dreiBenutzer or assign a new object first.
class BenutzerTest : public QObject {
    Q_OBJECT

    std::unique_ptr<TDaten> d;

    // Replaces the whole object, so it can also be called in the middle of a test to start afresh,
    // as einerBleibt does. Slot 4 stays unused; tests that need leftovers above Anzahl put them
    // there themselves.
    void dreiBenutzer() {
        d = std::make_unique<TDaten>();
        fuellen(d->benutzer(1), "A", 1);
        fuellen(d->benutzer(2), "B", 2);
        fuellen(d->benutzer(3), "C", 3);
        d->benutzer(3).Kennwort.setzeText("c-alt"); // plain, from an earlier file
        d->Anzahl = 3;
        d->Startbenutzer = 1;
    }

    // Expects month 0 as well, so a user just added has to have its month reset before this check.
    // The password is only asked whether it is empty, which says nothing about bytes left behind
    // its length; callers that care look at roh themselves.
    void leer(const TBenutzer& b) {
        QVERIFY(b.Name.leer());
        QVERIFY(b.Kennwort.leer());
        QCOMPARE(int(b.Tarif), 0);
        QCOMPARE(int(b.Monat), 0);
        for (const TMonat& m : b.Monate) {
            QCOMPARE(m.anzahlBelegt(), size_t(0));
            // fuellen books this entry behind a long gap, so it is looked at directly too.
            QVERIFY(m.Verbindungen[599].frei());
            QCOMPARE(m.Gesamtkosten + m.Gesamtdauer, 0.0);
        }
    }

private slots:
    void mittlererRuecktNachUnten() {
        dreiBenutzer();
        // Taken before the removal, because afterwards slot 3 is cleared and C is found in slot 2.
        const auto c = bytesVon(*d, 3);
        const auto a = bytesVon(*d, 1);
        uint8_t aktiver = 1;
        QVERIFY(BenutzerDatenEntfernen(*d, 2, aktiver));
        QCOMPARE(int(d->Anzahl), 2);
        QVERIFY(bytesVon(*d, 1) == a);
        QVERIFY(bytesVon(*d, 2) == c); // name, password, tariff, month, all 13 slots
        // Slot 0 and the password go too: a user added later in this slot
        // must not find C's bookings or password there.
        leer(d->benutzer(3));
        QVERIFY(std::all_of(d->benutzer(3).Kennwort.roh.begin(), d->benutzer(3).Kennwort.roh.end(),
                            [](uint8_t b) { return b == 0; }));
        // The list ends at Anzahl, so the cleared third slot adds no empty name.
        QCOMPARE(BenutzerNamen(*d), (QStringList{"A", "C"}));
    }

    // Nobody stands above the removed user, so nothing moves down; the slot must be cleared all
    // the same, and both others must keep their bytes.
    void letzterWirdGeleert() {
        dreiBenutzer();
        const auto a = bytesVon(*d, 1);
        const auto b = bytesVon(*d, 2);
        uint8_t aktiver = 1;
        QVERIFY(BenutzerDatenEntfernen(*d, 3, aktiver));
        QCOMPARE(int(d->Anzahl), 2);
        QVERIFY(bytesVon(*d, 1) == a);
        QVERIFY(bytesVon(*d, 2) == b);
        leer(d->benutzer(3));
    }

    void einerBleibt() {
        d = std::make_unique<TDaten>();
        fuellen(d->benutzer(1), "A", 1);
        d->Anzahl = 1;
        const auto a = bytesVon(*d, 1);
        uint8_t aktiver = 1;
        QCOMPARE(EntfernenPruefen(*d, 1, 1), Entfernbar::LetzterBenutzer);
        QVERIFY(!BenutzerDatenEntfernen(*d, 1, aktiver));
        QCOMPARE(int(d->Anzahl), 1);
        QVERIFY(bytesVon(*d, 1) == a);
        dreiBenutzer();
        // With Anzahl 3, number 4 is a slot without a user, and 0 lies below the first number.
        // Both must be refused with the count unchanged.
        QVERIFY(!BenutzerDatenEntfernen(*d, 4, aktiver)); // not in use
        QVERIFY(!BenutzerDatenEntfernen(*d, 0, aktiver));
        QCOMPARE(int(d->Anzahl), 3);
    }

    // Numbers above the removed user drop by one and those below stay. No row removes the
    // signed-in user, since EntfernenPruefen refuses that.
    void nummernFolgenDenPersonen_data() {
        QTest::addColumn<int>("entfernt");
        QTest::addColumn<int>("aktiver");
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("aktiverDanach");
        QTest::addColumn<int>("startDanach");
        // User 3 is both signed in and start user; with 1 gone the same person is number 2, so
        // both numbers become 2.
        QTest::newRow("unterer entfernt") << 1 << 3 << 3 << 2 << 2;
        QTest::newRow("oberer entfernt") << 3 << 1 << 2 << 1 << 2;
        // The start user is the one removed, so no person is left to follow and user 1 is
        // expected.
        QTest::newRow("Startbenutzer entfernt") << 2 << 1 << 2 << 1 << 1;
        QTest::newRow("Start ueber dem entfernten") << 2 << 3 << 3 << 2 << 2;
    }
    void nummernFolgenDenPersonen() {
        QFETCH(int, entfernt);
        QFETCH(int, aktiver);
        QFETCH(int, start);
        QFETCH(int, aktiverDanach);
        QFETCH(int, startDanach);
        dreiBenutzer();
        d->Startbenutzer = static_cast<uint8_t>(start);
        // Noted before the removal: the name behind the new number must be the same, which proves
        // that the number followed the person and did not just reach the expected value.
        const QString angemeldet = BenutzerName(d->benutzer(aktiver));
        uint8_t a = static_cast<uint8_t>(aktiver);
        QCOMPARE(EntfernenPruefen(*d, entfernt, aktiver), Entfernbar::Ja);
        QVERIFY(BenutzerDatenEntfernen(*d, entfernt, a));
        QCOMPARE(int(a), aktiverDanach);
        QCOMPARE(BenutzerName(d->benutzer(a)), angemeldet);
        QCOMPARE(int(d->Startbenutzer), startDanach);
    }

    void angemeldeterIstGeschuetzt() {
        dreiBenutzer();
        // Three users are there, so the refusal can't come from the rule about the last one.
        QCOMPARE(EntfernenPruefen(*d, 2, 2), Entfernbar::Angemeldet);
    }

    void gleicheNamenStehenFuerDenUnteren() {
        dreiBenutzer();
        d->benutzer(3).Name.setzeText("B");
        d->benutzer(4).Name.setzeText("X"); // not in use
        // Users 2 and 3 are both called B and the lower number wins. The result 0 means no user,
        // as numbers start at 1; it is expected for a name above Anzahl and for different case.
        QCOMPARE(BenutzerVonZeile(*d, "B"), 2);
        QCOMPARE(BenutzerVonZeile(*d, "X"), 0);
        QCOMPARE(BenutzerVonZeile(*d, "b"), 0);
    }

    void hoechstensVier() {
        d = std::make_unique<TDaten>();
        d->Anzahl = 3;
        // Taking a place also raises Anzahl, so the second call finds it at 4, returns 0 and must
        // leave the count alone.
        QCOMPARE(BenutzerPlatzNehmen(*d, 1), 4);
        QCOMPARE(BenutzerPlatzNehmen(*d, 1), 0);
        QCOMPARE(int(d->Anzahl), 4);
    }

    // The new user starts in the running month, so its bookings land in a
    // slot the account view shows, and finds nothing of the slot's past.
    void neuerBenutzerImLaufendenMonat() {
        dreiBenutzer();
        // marke 4 leaves month 5 in the slot, so the 7 expected below can only come from the call.
        fuellen(d->benutzer(4), "Alt", 4); // left over above Anzahl
        d->benutzer(4).Kennwort.setzeText("oben3pw!");
        QCOMPARE(BenutzerPlatzNehmen(*d, 7), 4);
        QCOMPARE(int(d->Anzahl), 4);
        TBenutzer& neu = d->benutzer(4);
        QCOMPARE(int(neu.Monat), 7);
        neu.Monat = 0; // all else as a never used slot
        leer(neu);
        // leer sees only that the password counts as empty; the raw bytes of the earlier one must
        // be gone too.
        QVERIFY(std::all_of(neu.Kennwort.roh.begin(), neu.Kennwort.roh.end(),
                            [](uint8_t b) { return b == 0; }));
    }

    void vorschlagIstFrei() {
        dreiBenutzer();
        // Takes C out of use without clearing the slot, so number 3 is the next one free.
        d->Anzahl = 2;
        QCOMPARE(NeuerBenutzerVorschlag(*d, 3), QStringLiteral("Benutzer 3"));
        d->benutzer(2).Name.setzeText("Benutzer 3");
        d->benutzer(1).Name.setzeText("Benutzer 4");
        // Starting from 3, the names with 3 and 4 are both taken, whichever user has them, so 5 is
        // the first that is free.
        QCOMPARE(NeuerBenutzerVorschlag(*d, 3), QStringLiteral("Benutzer 5"));
        // The suggestion must pass the same check as a typed name.
        QVERIFY(BenutzerNameFehler(*d, NeuerBenutzerVorschlag(*d, 3)).isEmpty());
    }

    void namenPruefen_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("meldung");
        const QString leer =
            QStringLiteral("Der Benutzer braucht einen Namen. Bitte geben Sie einen Namen ein.");
        const QString lang = QString(50, QLatin1Char('L'));
        QTest::newRow("frei") << "Dora"
                              << "";
        QTest::newRow("Umlaute und Euro") << "Zoë € Groß"
                                          << "";
        QTest::newRow("andere Schreibweise") << "b"
                                             << "";
        // namenPruefen puts this name into slot 4, above Anzahl, where it must not block anyone.
        QTest::newRow("Name eines freien Slots") << "Alt"
                                                 << "";
        QTest::newRow("leer") << "" << leer;
        QTest::newRow("nur Leerzeichen") << "  " << leer;
        QTest::newRow("schon vergeben")
            << "B"
            << "Es gibt schon einen Benutzer mit dem Namen \"B\". Bitte wählen Sie einen anderen "
               "Namen.";
        // 59 characters, of which the first 50 equal the name of user 1. The comparison has to
        // come after the shortening, and the message quotes the shortened name.
        QTest::newRow("gleich nach dem Kuerzen")
            << lang + "123456789"
            << "Es gibt schon einen Benutzer mit dem Namen \"" + lang +
                   "\". Bitte wählen Sie einen anderen Namen.";
        // One character made of two UTF-16 units: the message must name it once, by its full code
        // point, and not as two halves.
        QTest::newRow("Emoji")
            << "Dora 🐙"
            << "Der Name \"Dora 🐙\" enthält Zeichen, die nicht gespeichert werden können: "
               "\"🐙\" (U+1F419). Bitte wählen Sie einen anderen Namen.";
        // The first character occurs twice but is listed once, in the order of first appearance.
        QTest::newRow("Chinesisch, jedes Zeichen einmal")
            << "小小明"
            << "Der Name \"小小明\" enthält Zeichen, die nicht gespeichert werden können: "
               "\"小\" (U+5C0F), \"明\" (U+660E). Bitte wählen Sie einen anderen Namen.";
    }
    void namenPruefen() {
        QFETCH(QString, name);
        QFETCH(QString, meldung);
        dreiBenutzer();
        d->benutzer(1).Name.setzeText(qPrintable(QString(50, QLatin1Char('L'))));
        d->benutzer(4).Name.setzeText("Alt"); // not in use
        QCOMPARE(BenutzerNameFehler(*d, name), meldung);
    }

    // A user without password keeps nothing of an earlier one past the
    // stored length, whichever way the field was last written.
    void kennwortOhneReste_data() {
        QTest::addColumn<QString>("vorgang");
        for (const char* v : {"gesetzt", "gespeichert", "nachgerueckt"})
            QTest::newRow(v) << v;
    }
    void kennwortOhneReste() {
        QFETCH(QString, vorgang);
        dreiBenutzer();
        KennwortFeld& feld = d->benutzer(3).Kennwort;
        feld.setzeText("oben3pw!");
        feld.leeren(); // the bytes stay, as in a file of an earlier version
        // Follows the field to where it ends up: when user 2 is removed, user 3 moves down and the
        // field to check is the one in slot 2.
        const KennwortFeld* danach = &feld;
        if (vorgang == "gesetzt") {
            KennwortSetzen(feld, QString());
        } else if (vorgang == "gespeichert") {
            // Even with no password to convert, this step is expected to zero the leftover bytes.
            KennwortAufDigestBringen(feld);
        } else {
            uint8_t aktiver = 1;
            QVERIFY(BenutzerDatenEntfernen(*d, 2, aktiver));
            danach = &d->benutzer(2).Kennwort;
        }
        QVERIFY(
            std::all_of(danach->roh.begin(), danach->roh.end(), [](uint8_t b) { return b == 0; }));
    }

    void neuesKennwort_data() {
        QTest::addColumn<QString>("erstes");
        QTest::addColumn<QString>("zweites");
        QTest::addColumn<NeuesKennwort>("ergebnis");
        // Exactly 25 letters, a to y, so one more character makes the 26 that count as too long.
        const QString k25 = QStringLiteral("abcdefghijklmnopqrstuvwxy");
        QTest::newRow("beide leer") << ""
                                    << "" << NeuesKennwort::Ok;
        QTest::newRow("gleich") << "geheim"
                                << "geheim" << NeuesKennwort::Ok;
        QTest::newRow("26 Zeichen") << k25 + "z" << k25 + "z" << NeuesKennwort::ZuLang;
        QTest::newRow("25 und 30") << k25 << k25 + "12345" << NeuesKennwort::Ok;
        QTest::newRow("verschieden") << "geheim"
                                     << "Geheim" << NeuesKennwort::Verschieden;
        QTest::newRow("Bestaetigung kuerzer") << "geheim"
                                              << "gehei" << NeuesKennwort::Verschieden;
        // An empty first field means no password only if the second is empty too.
        QTest::newRow("nur erstes leer") << ""
                                         << "x" << NeuesKennwort::Verschieden;
    }
    void neuesKennwort() {
        QFETCH(QString, erstes);
        QFETCH(QString, zweites);
        QFETCH(NeuesKennwort, ergebnis);
        QCOMPARE(NeuesKennwortPruefen(erstes, zweites), ergebnis);
    }

    void anmeldenPrueftKennwort() {
        // On the heap, as a user carries all month slots with their hundreds of entries.
        auto halter = std::make_unique<TBenutzer>();
        TBenutzer& b = *halter;
        QVERIFY(DarfAnmelden(b, QString()));
        // Without a stored password the input does not matter.
        QVERIFY(DarfAnmelden(b, QStringLiteral("egal")));
        b.Kennwort.setzeText("Alt"); // plain, compared exactly
        QVERIFY(DarfAnmelden(b, QStringLiteral("Alt")));
        QVERIFY(!DarfAnmelden(b, QStringLiteral("alt")));
        // Replaces the plain value, so from here on the old password must be refused.
        KennwortSetzen(b.Kennwort, QStringLiteral("Neu"));
        QVERIFY(DarfAnmelden(b, QStringLiteral("Neu")));
        QVERIFY(!DarfAnmelden(b, QStringLiteral("Alt")));
    }

    // A stored value opens with its own password only. Characters Windows-1252
    // lacks and lone surrogates must not pass for the '?' that a conversion
    // would make of them.
    void kennwortNurEigenes_data() {
        // Chooses how the password is stored: true goes through KennwortSetzen, false writes it as
        // plain text.
        QTest::addColumn<bool>("digest");
        QTest::addColumn<QString>("kennwort");
        QTest::addColumn<QString>("eingabe");
        QTest::addColumn<bool>("passt");
        // A high surrogate without its low half, which is no valid character in any encoding.
        const QString surrogat = QStringLiteral("a") + QChar(0xD800) + QStringLiteral("b");
        QTest::newRow("Klartext gleich") << false << "a?b"
                                         << "a?b" << true;
        QTest::newRow("Klartext mit Umlaut und Euro") << false << "Prüfer€"
                                                      << "Prüfer€" << true;
        QTest::newRow("Klartext ? gegen fremdes Zeichen") << false << "a?b"
                                                          << "a中b" << false;
        QTest::newRow("Klartext ? gegen Surrogat") << false << "a?b" << surrogat << false;
        QTest::newRow("Digest ? gegen Surrogat") << true << "a?b" << surrogat << false;
        QTest::newRow("Digest Surrogat gegen ?") << true << surrogat << "a?b" << false;
        // The counterpart to the two rows before: such a password still opens with itself, so a
        // refusal there comes from the comparison and not from rejecting surrogates altogether.
        QTest::newRow("Digest Surrogat gegen sich") << true << surrogat << surrogat << true;
    }
    void kennwortNurEigenes() {
        QFETCH(bool, digest);
        QFETCH(QString, kennwort);
        QFETCH(QString, eingabe);
        QFETCH(bool, passt);
        KennwortFeld feld;
        if (digest)
            KennwortSetzen(feld, kennwort);
        else
            feld.setzeText(kennwort.toStdString());
        // Makes sure the value really is stored in the form the row asks for; otherwise a digest
        // row could pass by way of the plain comparison.
        QCOMPARE(IstDigest(feld), digest);
        QCOMPARE(KennwortPasst(feld, eingabe), passt);
    }

    // A digest written by an earlier build keeps opening with its password.
    void fruehererDigest() {
        // The other digest tests write and check with the same code and would not notice a changed
        // method. These fixed bytes do: if this test fails, passwords already stored no longer
        // open.
        KennwortFeld feld;
        feld.setzeBytes("$AUq4gO7U0pgAmCBEq87AS2o4"); // of "Prüfer€"
        QVERIFY(IstDigest(feld));
        QVERIFY(KennwortPasst(feld, QStringLiteral("Prüfer€")));
        // Leaving out the last character must not match, so the euro sign counts in the digest.
        QVERIFY(!KennwortPasst(feld, QStringLiteral("Prüfer")));
    }
};

// Runs with a core application only, so the test needs no display. The moc file is included after
// it because the class with Q_OBJECT is declared in this source file and not in a header.
QTEST_GUILESS_MAIN(BenutzerTest)
#include "test_benutzer.moc"
