// The Benutzer page of the settings dialog: list, switch, add and remove.
#include "Settings.h"

#include "Abrechnung.h"
#include "ArchivBetrieb.h"
#include "BenutzerVerwaltung.h"
#include "Kennwort.h"
#include "Monat.h"
#include "Seams.h"
#include "Texte.h"
#include "Zustand.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QStyle>
#include <QTreeWidget>

namespace kk {

// Builds the Benutzer page and carries out what is done on it. The handlers for switching and
// deleting start from MarkierterBenutzer, which turns the highlighted line into a user number
// counted from 1, with 0 for none. A click on another user's line reveals the switch button and,
// if he has a password, its field; the button then checks the password and signs the user in
// through z_. Adding collects the name and both passwords before a slot is taken. Deleting passes
// its checks and questions first and ends in BenutzerEntfernen, which changes the data, the limits
// and the list together.
void TForm2::BenutzerSeiteAufbauen() {
    BenutzerList = new QListWidget(TabBenutzer);
    BenutzerList->setObjectName(QStringLiteral("BenutzerList"));
    BenutzerList->setAccessibleName(QStringLiteral("Benutzer"));
    BenutzerList->setSelectionMode(QAbstractItemView::SingleSelection);
    Label7 = new QLabel(QStringLiteral("Kennwort:"), TabBenutzer);
    Label7->setObjectName(QStringLiteral("Label7"));
    EPasswort = new QLineEdit(TabBenutzer);
    EPasswort->setObjectName(QStringLiteral("EPasswort"));
    EPasswort->setEchoMode(QLineEdit::Password);
    EPasswort->setStyleSheet(QStringLiteral("lineedit-password-character: 42")); // '*'
    BenutzerwechselnBtn = new QPushButton(QStringLiteral("Benutzer wechseln"), TabBenutzer);
    BenutzerwechselnBtn->setObjectName(QStringLiteral("BenutzerwechselnBtn"));
    NeuerBenutzerBtn = new QPushButton(QStringLiteral("Neuer Benutzer"), TabBenutzer);
    NeuerBenutzerBtn->setObjectName(QStringLiteral("NeuerBenutzerBtn"));
    BenutzerloeschenBtn = new QPushButton(QStringLiteral("Benutzer löschen"), TabBenutzer);
    BenutzerloeschenBtn->setObjectName(QStringLiteral("BenutzerloeschenBtn"));
    SchliessenBtn2 = new QPushButton(QStringLiteral("&Schließen"), TabBenutzer);
    SchliessenBtn2->setObjectName(QStringLiteral("SchliessenBtn2"));
    SchliessenBtn2->setIcon(style()->standardIcon(QStyle::SP_DialogCloseButton));
    // These three start hidden and are revealed by BenutzerListClick. The casts are needed because
    // a braced list of different pointer types has no common type for the loop to deduce.
    for (QWidget* w : {static_cast<QWidget*>(Label7), static_cast<QWidget*>(EPasswort),
                       static_cast<QWidget*>(BenutzerwechselnBtn)}) {
        // Their place stays when they hide, so the buttons below never move
        // under a repeated click.
        QSizePolicy platz = w->sizePolicy();
        platz.setRetainSizeWhenHidden(true);
        w->setSizePolicy(platz);
        w->setVisible(false);
    }
    // The dialog sees the events of the password field before the field does.
    EPasswort->installEventFilter(this);

    auto* raster = new QGridLayout(TabBenutzer);
    // The list spans rows 0 to 5, beside all the widgets of the right column. Row 6 stays free for
    // the limit line that LimitFeldAufbauen adds.
    raster->addWidget(BenutzerList, 0, 0, 6, 1);
    raster->addWidget(Label7, 0, 1);
    raster->addWidget(EPasswort, 1, 1);
    raster->addWidget(BenutzerwechselnBtn, 2, 1);
    raster->addWidget(NeuerBenutzerBtn, 3, 1);
    raster->addWidget(BenutzerloeschenBtn, 4, 1);
    raster->addWidget(SchliessenBtn2, 5, 1, Qt::AlignBottom);
    raster->setColumnStretch(0, 1);
    raster->setRowStretch(5, 1);

    // A click on the line that is already current changes no row, so this signal is needed beside
    // the next one. A mouse click on another line can run the handler twice, which ends in the
    // same state.
    connect(BenutzerList, &QListWidget::itemClicked, this, [this] { BenutzerListClick(); });
    connect(BenutzerList, &QListWidget::currentRowChanged, this, [this](int zeile) {
        // Moving the highlight with the keyboard counts as a click.
        if (!listeWirdGefuellt_ && zeile >= 0 && BenutzerList->hasFocus()) BenutzerListClick();
    });
    connect(BenutzerList, &QListWidget::itemDoubleClicked, this,
            [this] { BenutzerListDblClick(); });
    connect(BenutzerwechselnBtn, &QPushButton::clicked, this, &TForm2::BenutzerwechselnBtnClick);
    connect(NeuerBenutzerBtn, &QPushButton::clicked, this, &TForm2::NeuerBenutzerBtnClick);
    connect(BenutzerloeschenBtn, &QPushButton::clicked, this, &TForm2::BenutzerloeschenBtnClick);
    connect(SchliessenBtn2, &QPushButton::clicked, this, &TForm2::SchliessenBtn2Click);
    // Has to come last: it looks up the grid of this page, moves SchliessenBtn2 in it, chains the
    // tab order to BenutzerloeschenBtn and listens to BenutzerList, so all of these must exist by
    // now.
    LimitFeldAufbauen();
}

int TForm2::MarkierterBenutzer() const {
    // Line i is user i + 1, by number: two users of one name in an inherited
    // file are still two lines.
    const auto zeilen = BenutzerList->selectedItems();
    if (zeilen.isEmpty()) return 0;
    // The first line, row 0, is user 1.
    const int nr = BenutzerList->row(zeilen.first()) + 1;
    // A line beyond the stored users counts as no line: with Anzahl 3, row 3 would be user 4 and
    // gives 0. Callers may therefore pass any result other than 0 to benutzer().
    return nr >= 1 && nr <= z_.Daten.Anzahl ? nr : 0;
}

// Call this after each change to the users. The names are kept in benutzerZeilen_ even while the
// widget does not exist yet, so that BenutzerZeilenZeigen can show them later.
void TForm2::BenutzerListeFuellen() {
    benutzerZeilen_ = BenutzerNamen(z_.Daten);
    BenutzerZeilenZeigen();
}

void TForm2::BenutzerZeilenZeigen() {
    if (!BenutzerList) return; // not built yet: building shows the lines
    // While the flag is set, a row change does not count as a click and a selection change does
    // not store a typed limit. Without it, refilling could act on a line that is just being
    // removed or added.
    listeWirdGefuellt_ = true;
    BenutzerList->clear();
    BenutzerList->addItems(benutzerZeilen_);
    listeWirdGefuellt_ = false;
}

void TForm2::BenutzerListClick() {
    const int k = MarkierterBenutzer();
    if (k == 0) return;
    // The signed-in user's own line offers no switch.
    if (k == z_.AktiverBenutzer) {
        BenutzerwechselnBtn->setVisible(false);
        return;
    }
    // Only a user with a password gets the field; for the others the button alone is enough.
    const bool mitKennwort = !z_.Daten.benutzer(k).Kennwort.leer();
    Label7->setVisible(mitKennwort);
    EPasswort->setVisible(mitKennwort);
    // What was typed for the user highlighted before must not be tried on this one.
    EPasswort->clear();
    if (mitKennwort) EPasswort->setFocus();
    BenutzerwechselnBtn->setVisible(true);
}

// Takes the same path as the button, password check included, so a double click is no way round
// the password.
void TForm2::BenutzerListDblClick() {
    BenutzerwechselnBtnClick();
}

void TForm2::BenutzerwechselnBtnClick() {
    const int k = MarkierterBenutzer();
    if (k == 0) {
        IndexFehler();
        return;
    }
    const int vorher = z_.AktiverBenutzer;
    // neu is the user who is signed in at the end. It starts as the highlighted one and falls back
    // to vorher when the password does not fit.
    int neu = k;
    const TBenutzer& ziel = z_.Daten.benutzer(k);
    if (!ziel.Kennwort.leer()) {
        const bool passt = DarfAnmelden(ziel, EPasswort->text());
        // Emptied whether it fits or not, so the password does not stay in the field.
        EPasswort->clear();
        if (passt) {
            for (QWidget* w : {static_cast<QWidget*>(Label7), static_cast<QWidget*>(EPasswort),
                               static_cast<QWidget*>(BenutzerwechselnBtn)})
                w->setVisible(false);
        } else {
            neu = vorher;
            EPasswort->setFocus();
            plattform().dialoge->nachricht(QStringLiteral("Falsches Kennwort"));
        }
    }
    // Also after a wrong password: the signed-in user starts afresh.
    z_.Anmelden(neu);
    TitelSetzen();

    // True after a wrong password and also when the signed-in user's own line was highlighted.
    // Example: user 1 is signed in, user 3 is highlighted, the password is wrong; neu becomes 1
    // again and the tariff is left alone.
    if (neu == vorher) return;
    // The new user's base fee goes with the tariff.
    z_.TarifAktivieren(z_.Angemeldeter().Tarif);
    // Tariff 0 means that none is chosen, so the user is led to the first entry of the tree.
    if (z_.Angemeldeter().Tarif == 0) {
        plattform().dialoge->nachricht(
            QStringLiteral("Es ist kein Tarif gewählt, bitte tun Sie dies nun."));
        QTreeWidgetItem* tarife = TreeView1->topLevelItem(0);
        // setCurrentItem signals no change when the entry is already current, so in that case the
        // handler is called directly.
        if (TreeView1->currentItem() == tarife)
            TreeView1Change(tarife);
        else
            TreeView1->setCurrentItem(tarife);
    }
}

void TForm2::NeuerBenutzerBtnClick() {
    // With all places taken nothing is asked and only the list is filled anew.
    if (z_.Daten.Anzahl < kMaxBenutzer) {
        // n serves only the proposed name. The number under which the user is stored comes from
        // BenutzerPlatzNehmen below.
        const int n = z_.Daten.Anzahl + 1;
        // Asked again until the name can be stored. Abbrechen gives the
        // proposal, which always can, so this never traps the user.
        QString name;
        for (;;) {
            name =
                plattform()
                    .dialoge
                    ->eingabe(QStringLiteral("Neuer Benutzer - Name"),
                              QStringLiteral("Bitte geben Sie einen Namen für den Benutzer ein."),
                              NeuerBenutzerVorschlag(z_.Daten, n))
                    .trimmed(); // "Zweiter " would look like "Zweiter" in the list
            const QString fehler = BenutzerNameFehler(z_.Daten, name);
            if (fehler.isEmpty()) break;
            plattform().dialoge->nachricht(fehler);
        }

        // A cancelled box counts as an empty answer, here and for the repetition. The check below
        // sees only the two texts and cannot tell cancelling from leaving the field empty.
        const QString erstes = plattform()
                                   .dialoge
                                   ->kennwort(QStringLiteral("Neuer Benutzer - Kennwort"),
                                              QStringLiteral("Bitte geben Sie ein Kennwort ein."))
                                   .value_or(QString());
        const QString zweites =
            plattform()
                .dialoge
                ->kennwort(QStringLiteral("Neuer Benutzer - Kennwort bestätigen"),
                           QStringLiteral("Bitte wiederhohlen Sie Ihr Kennwort."))
                .value_or(QString());
        switch (NeuesKennwortPruefen(erstes, zweites)) {
        case NeuesKennwort::ZuLang:
            plattform().dialoge->nachricht(
                QStringLiteral("Kennwort zu lang! Ihr Kennwort darf max. 25 Zeichen haben!"));
            break;
        case NeuesKennwort::Verschieden:
            plattform().dialoge->nachricht(QStringLiteral(
                "Die Kennwörter stimmen nicht überein! Bitte versuchen Sie es erneut."));
            break;
        case NeuesKennwort::Ok: {
            // The slot is taken only now: a refused answer leaves no half-made
            // user behind, not even for a booking saved while a box was open.
            const int neu = BenutzerPlatzNehmen(z_.Daten, MonatVon(plattform().uhr->jetzt()));
            if (neu == 0) break; // four in use after all: nothing to fill
            z_.Daten.benutzer(neu).Name.setzeText(name.toStdString());
            KennwortSetzen(z_.Daten.benutzer(neu).Kennwort, erstes);
            break;
        }
        }
    }
    // Reached after a refused password too; the highlight is gone afterwards.
    BenutzerListeFuellen();
}

void TForm2::BenutzerloeschenBtnClick() {
    const int k = MarkierterBenutzer();
    if (k == 0) {
        IndexFehler();
        return;
    }
    // These checks come before the questions, so nobody confirms or types a password for a removal
    // that cannot happen. The data stay untouched until BenutzerEntfernen.
    switch (EntfernenPruefen(z_.Daten, k, z_.AktiverBenutzer)) {
    case Entfernbar::LetzterBenutzer:
        BenutzerEntfernen(k); // tells that one user must stay
        return;
    case Entfernbar::Angemeldet:
        plattform().dialoge->nachricht(
            QStringLiteral("Der angemeldete Benutzer kann nicht gelöscht werden. Bitte wechseln "
                           "Sie zuerst zu einem anderen Benutzer."));
        return;
    case Entfernbar::Ja:
        break;
    }
    // A reference into the user table, used only for the questions. It must not be read after
    // BenutzerEntfernen has changed that table.
    const TBenutzer& b = z_.Daten.benutzer(k);
    if (!plattform().dialoge->bestaetigung(
            BenutzerEntfernenFrage(BenutzerName(b), BuchungenDesBenutzers(z_.archiv(), z_.Daten, k,
                                                                          plattform().uhr->jetzt(),
                                                                          GebuehrAus(z_.Tarife)))))
        return;
    if (!b.Kennwort.leer()) {
        const auto eingabe = plattform().dialoge->kennwort(
            QStringLiteral("Benutzer löschen - Kennwort"),
            QStringLiteral("Bitte geben Sie das Kennwort von \"%1\" ein.").arg(BenutzerName(b)));
        // Cancelling ends without a message, while an empty answer is checked like any other
        // password.
        if (!eingabe) return;
        if (!KennwortPasst(b.Kennwort, *eingabe)) {
            plattform().dialoge->nachricht(QStringLiteral("Falsches Kennwort"));
            return;
        }
    }
    BenutzerEntfernen(k);
}

bool TForm2::BenutzerEntfernen(int k) {
    const bool entfernt = BenutzerDatenEntfernen(z_.Daten, k, z_.AktiverBenutzer);
    // The limits are kept apart from the user data, so they have to follow each removal that
    // succeeded.
    if (entfernt) LimitsNachEntfernen(z_.Limits, k);
    if (entfernt && z_.archiv()) {
        // The stored names are noted once, before the first removal is recorded; later removals
        // only add their number. Each number is the one the user had when he was removed, so the
        // order of the entries matters.
        if (archivEntfernen_.empty()) vorEntfernen_ = gespeicherteNamen_;
        archivEntfernen_.push_back(k);
    }
    // Other refusals are silent here; the caller has already explained the case of the signed-in
    // user.
    if (!entfernt && z_.Daten.Anzahl <= 1)
        plattform().dialoge->nachricht(QStringLiteral("Es muß mind. ein Benutzer existieren!"));
    BenutzerListeFuellen();
    // With a single user left there is nobody to switch to.
    BenutzerwechselnBtn->setVisible(z_.Daten.Anzahl >= 2);
    return entfernt;
}

void TForm2::SchliessenBtn2Click() {
    close();
}

} // namespace kk
