// The month view with the archive: corrections of a booking, and the
// bookings a full slot could not list.
#include "ArchivAbfrage.h"
#include "ArchivKorrekturen.h"
#include "ArchivMonatsansicht.h"
#include "Konto.h"
#include "Monatsbericht.h"
#include "Seams.h"
#include "Texte.h"
#include "Zustand.h"

#include <QBoxLayout>
#include <QPushButton>
#include <QTextBlock>
#include <QTextEdit>

namespace kk {

void TForm4::KorrekturKnoepfeBauen(QBoxLayout* spalte) {
    auto* zeile = new QHBoxLayout;
    StornierenBtn = new QPushButton(QStringLiteral("Buchung stornieren"));
    StornierenBtn->setObjectName(QStringLiteral("StornierenBtn"));
    AendernBtn = new QPushButton(QStringLiteral("Betrag ändern"));
    AendernBtn->setObjectName(QStringLiteral("AendernBtn"));
    // Push buttons in a dialog are auto-default, so Return could press one of these. Switching
    // that off means a correction starts only when its button is pressed on purpose.
    for (QPushButton* k : {StornierenBtn, AendernBtn}) {
        k->setAutoDefault(false);
        k->setToolTip(QStringLiteral("Für die Buchung, in deren Zeile der Cursor steht"));
        zeile->addWidget(k);
    }
    zeile->addStretch(1);
    spalte->addLayout(zeile);
    connect(StornierenBtn, &QPushButton::clicked, this, &TForm4::StornierenBtnClick);
    connect(AendernBtn, &QPushButton::clicked, this, &TForm4::AendernBtnClick);
}

// volumen_ is emptied first, so that no volumes of a month shown earlier remain when there is no
// archive or it has none for this slot. It must be filled before KorrigierterBericht, which takes
// it as input.
Monatsbericht TForm4::BerichtMitArchiv(const TMonat& slot) {
    volumen_.clear();
    Archiv* archiv = z_.archiv();
    if (archiv)
        if (auto v = ArchivSlotVolumen(*archiv, z_.Daten, z_.AktiverBenutzer, GewaehlterMonat))
            volumen_ = std::move(*v);
    Monatsbericht b = KorrigierterBericht(
        slot, KorrekturenDesSlots(archiv, z_.Daten, z_.AktiverBenutzer, GewaehlterMonat), volumen_);
    // The bookings the slot could not hold go ahead of its own lines.
    if (archiv)
        b.zeilen = UeberzaehligeZeilen(*archiv, slot, z_.AktiverBenutzer, GewaehlterMonat, jahr()) +
                   b.zeilen;
    return b;
}

// Asks for the corrections with the same user and month as BerichtMitArchiv, so the tables and the
// report agree. GewaehlterMonat must therefore be the month of the slot passed in.
std::unique_ptr<TMonat> TForm4::SlotMitKorrekturen(const TMonat& slot) {
    return KorrigierterSlot(
        slot, KorrekturenDesSlots(z_.archiv(), z_.Daten, z_.AktiverBenutzer, GewaehlterMonat));
}

void TForm4::StornierenBtnClick() {
    Korrigieren(true);
}

void TForm4::AendernBtnClick() {
    Korrigieren(false);
}

// Both buttons end here. Nothing is written until BuchungKorrigieren; each earlier return leaves
// the archive and the view as they were. For a cancellation the amount is not asked for and
// k.kosten keeps its initial value.
void TForm4::Korrigieren(bool stornieren) {
    Archiv* archiv = z_.archiv();
    if (!archiv) return;
    Dialoge& d = *plattform().dialoge;
    const TMonat& slot = z_.Angemeldeter().Monate.at(static_cast<size_t>(GewaehlterMonat));
    // The booking is found by the text of the cursor's line, not by its position, since
    // BerichtMitArchiv may have put further lines ahead of the slot's own. A negative result means
    // the line belongs to no booking of the slot.
    const int eintrag = EintragDerZeile(slot, Memo1->textCursor().block().text());
    if (eintrag < 0) {
        d.nachricht(QStringLiteral("Bitte klicken Sie zuerst in die Zeile der Buchung, die Sie "
                                   "korrigieren möchten."));
        return;
    }
    const QString titel =
        stornieren ? QStringLiteral("Buchung stornieren") : QStringLiteral("Betrag ändern");
    Korrektur k;
    k.storniert = stornieren;
    k.zeitpunkt = plattform().uhr->jetzt();
    if (!stornieren) {
        const QString alt =
            Festkomma(slot.Verbindungen[size_t(eintrag)].Kosten, 2, QStringLiteral(","));
        const QString text =
            d.eingabe(titel, QStringLiteral("Neuer Betrag in %1:").arg(Geldeinheit()), alt);
        // An amount handed back unchanged ends the action without a message and before the reason
        // is asked for.
        if (text == alt) return;
        const auto betrag = BetragAusEingabe(text);
        if (!betrag) {
            d.nachricht(QStringLiteral("„%1“ ist kein Betrag in %2.").arg(text, Geldeinheit()));
            return;
        }
        k.kosten = *betrag;
    }
    // Trimmed first, so a reason of nothing but blanks counts as none.
    k.grund = d.eingabe(titel, QStringLiteral("Grund der Korrektur:"), QString()).trimmed();
    if (k.grund.isEmpty()) {
        d.nachricht(QStringLiteral("Ohne Grund wird die Buchung nicht korrigiert."));
        return;
    }
    if (const Ergebnis e =
            BuchungKorrigieren(*archiv, z_.Daten, z_.AktiverBenutzer, GewaehlterMonat, eintrag, k);
        !e.ok()) {
        d.ausnahme(e.grund());
        return;
    }
    // Reached only once the correction is recorded. This view is rebuilt from the archive before
    // the change is reported through z_.
    MonatAnzeigen();
    z_.KorrekturMelden();
}

} // namespace kk
