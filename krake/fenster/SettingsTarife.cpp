// The two tariff pages of the settings dialog: the list and the entry page.
#include "Settings.h"

#include "Seams.h"
#include "TarifVerwaltung.h"
#include "Texte.h"
#include "ZeitenDialog.h"
#include "Zustand.h"

#include <QGridLayout>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QStyle>
#include <QTabWidget>
#include <QVBoxLayout>

#include <array>

namespace kk {

namespace {

// Runs the tariff list and the page on which a tariff is entered. Lines of the list are matched to
// slots of z_.Tarife by their text, not by their row, and slot 0 stands for no tariff.
// NewTarifClick and EditTarifClick open the entry page and fill its fields, with the time bands
// held in eingabeZeiten_; OKBtnClick checks everything and only then writes tariff and bands,
// while AbortBtnClick just closes the page. Prices and bands live in two tables under the same
// slot number, so the code that stores or deletes a tariff changes both.
const QString kNeu = QStringLiteral("Neuer Tarif");
// The two texts serve as values of eingabeModus_; OKBtnClick compares with kNeu to tell adding
// from editing.
const QString kBearbeiten = QStringLiteral("Tarif bearbeiten");

QPushButton* tarifKnopf(QWidget* eltern, const char* name, const QString& text) {
    auto* k = new QPushButton(text, eltern);
    k->setObjectName(QLatin1String(name));
    return k;
}

QLabel* beschriftung(QWidget* eltern, const char* name, const QString& text) {
    auto* l = new QLabel(text, eltern);
    l->setObjectName(QLatin1String(name));
    return l;
}

QLineEdit* feld(QWidget* eltern, const char* name, const QString& text) {
    auto* e = new QLineEdit(text, eltern);
    e->setObjectName(QLatin1String(name));
    return e;
}

// A small clock beside the tariffs that have time bands.
QIcon uhrSymbol() {
    QPixmap bild(16, 16);
    // A new pixmap has undefined content, so it is cleared before painting.
    bild.fill(Qt::transparent);
    QPainter maler(&bild);
    maler.setRenderHint(QPainter::Antialiasing);
    maler.setPen(QPen(Qt::black, 1.2));
    maler.setBrush(Qt::white);
    // The circle runs from 1.5 to 14.5, which puts its centre at 8, where both hands start. With
    // half the pen's width, 0.6, it reaches from 0.9 to 15.1 and stays within the 16 pixels.
    maler.drawEllipse(QRectF(1.5, 1.5, 13, 13));
    maler.drawLine(QPointF(8, 8), QPointF(8, 4));
    maler.drawLine(QPointF(8, 8), QPointF(11, 9.5));
    return QIcon(bild);
}

void keinTarif() {
    plattform().dialoge->nachricht(QStringLiteral("Kein Tarif vorhanden"));
}

// Slot of the highlighted line; 0 when no line is highlighted.
int markierterTarif(const QListWidget* liste, const TTarife& tarife) {
    const auto zeilen = liste->selectedItems();
    return zeilen.isEmpty() ? 0 : TarifVonZeile(tarife, zeilen.first()->text());
}

} // namespace

void TForm2::TarifSeitenAufbauen() {
    TarifList = new QListWidget(TabTarife);
    TarifList->setObjectName(QStringLiteral("TarifList"));
    TarifList->setAccessibleName(QStringLiteral("Tarife"));
    TarifList->setSelectionMode(QAbstractItemView::SingleSelection);
    SelectTarif = tarifKnopf(TabTarife, "SelectTarif", QStringLiteral("Tarif wählen"));
    NewTarif = tarifKnopf(TabTarife, "NewTarif", QStringLiteral("Neuer Tarif"));
    EditTarif = tarifKnopf(TabTarife, "EditTarif", QStringLiteral("Tarif bearbeiten"));
    DeleteTarif = tarifKnopf(TabTarife, "DeleteTarif", QStringLiteral("Tarif löschen"));
    DeleteAllTarifs = tarifKnopf(TabTarife, "DeleteAllTarifs", QStringLiteral("Alle löschen"));
    SchliessenBtn1 = tarifKnopf(TabTarife, "SchliessenBtn1", QStringLiteral("&Schließen"));
    SchliessenBtn1->setIcon(style()->standardIcon(QStyle::SP_DialogCloseButton));

    auto* knoepfe = new QVBoxLayout;
    for (QPushButton* k : {SelectTarif, NewTarif, EditTarif, DeleteTarif, DeleteAllTarifs})
        knoepfe->addWidget(k);
    knoepfe->addStretch(1);
    knoepfe->addWidget(SchliessenBtn1);
    auto* tarife = new QHBoxLayout(TabTarife);
    tarife->addWidget(TarifList, 1);
    tarife->addLayout(knoepfe);

    TarifNameLabel =
        beschriftung(TabNewTarif, "TarifNameLabel", QStringLiteral("Name des Tarifs:"));
    EName = feld(TabNewTarif, "EName", QString());
    Label1 = beschriftung(TabNewTarif, "Label1", QStringLiteral("Preis / Minute:"));
    EPreis = feld(TabNewTarif, "EPreis", QStringLiteral("0,0"));
    Label4 = beschriftung(TabNewTarif, "Label4", Kleingeldeinheit() + QLatin1Char('.'));
    Label2 = beschriftung(TabNewTarif, "Label2", QStringLiteral("Einwahlkosten:"));
    EEinwahl = feld(TabNewTarif, "EEinwahl", QStringLiteral("0,0"));
    Label5 = beschriftung(TabNewTarif, "Label5", Kleingeldeinheit() + QLatin1Char('.'));
    Label3 = beschriftung(TabNewTarif, "Label3", QStringLiteral("Grundgebühr / Monat:"));
    EGrundpreis = feld(TabNewTarif, "EGrundpreis", QStringLiteral("0,0"));
    Label6 = beschriftung(TabNewTarif, "Label6", Geldeinheit());
    OKBtn = tarifKnopf(TabNewTarif, "OKBtn", QStringLiteral("OK"));
    OKBtn->setFlat(true);
    OKBtn->setIcon(style()->standardIcon(QStyle::SP_DialogApplyButton));
    AbortBtn = tarifKnopf(TabNewTarif, "AbortBtn", QStringLiteral("Abbrechen"));
    AbortBtn->setFlat(true);
    AbortBtn->setIcon(style()->standardIcon(QStyle::SP_DialogCancelButton));
    TageszeitenBtn = tarifKnopf(TabNewTarif, "TageszeitenBtn", QStringLiteral("Tageszeiten …"));
    // The dialog sees the events of the four fields before they do.
    for (QLineEdit* e : {EName, EPreis, EEinwahl, EGrundpreis})
        e->installEventFilter(this);
    // A screen reader names each field with its label and unit, not only its
    // number.
    EName->setAccessibleName(QStringLiteral("Name des Tarifs"));
    EPreis->setAccessibleName(QStringLiteral("Preis pro Minute in Pfennig"));
    EEinwahl->setAccessibleName(QStringLiteral("Einwahlkosten in Pfennig"));
    EGrundpreis->setAccessibleName(QStringLiteral("Grundgebühr pro Monat in ") + Geldeinheit());
    TarifNameLabel->setBuddy(EName);
    Label1->setBuddy(EPreis);
    Label2->setBuddy(EEinwahl);
    Label3->setBuddy(EGrundpreis);
    // Tab follows the page from top to bottom: the bands before OK.
    QWidget::setTabOrder(EGrundpreis, TageszeitenBtn);
    // Each call only links one widget to the next, so the chain has to be built in this order.
    QWidget::setTabOrder(TageszeitenBtn, OKBtn);
    QWidget::setTabOrder(OKBtn, AbortBtn);

    auto* eingabe = new QGridLayout(TabNewTarif);
    eingabe->addWidget(TarifNameLabel, 0, 0);
    eingabe->addWidget(EName, 0, 1, 1, 2);
    eingabe->addWidget(Label1, 1, 0);
    eingabe->addWidget(EPreis, 1, 1);
    eingabe->addWidget(Label4, 1, 2);
    eingabe->addWidget(Label2, 2, 0);
    eingabe->addWidget(EEinwahl, 2, 1);
    eingabe->addWidget(Label5, 2, 2);
    eingabe->addWidget(Label3, 3, 0);
    eingabe->addWidget(EGrundpreis, 3, 1);
    eingabe->addWidget(Label6, 3, 2);
    eingabe->addWidget(TageszeitenBtn, 4, 1);
    // OK and Abbrechen get a row of their own across all three columns, pushed to the right by the
    // stretch.
    auto* okZeile = new QHBoxLayout;
    okZeile->addStretch(1);
    okZeile->addWidget(OKBtn);
    okZeile->addWidget(AbortBtn);
    eingabe->addLayout(okZeile, 5, 0, 1, 3);
    eingabe->setRowStretch(6, 1);

    connect(SelectTarif, &QPushButton::clicked, this, &TForm2::SelectTarifClick);
    connect(NewTarif, &QPushButton::clicked, this, &TForm2::NewTarifClick);
    connect(EditTarif, &QPushButton::clicked, this, &TForm2::EditTarifClick);
    connect(DeleteTarif, &QPushButton::clicked, this, &TForm2::DeleteTarifClick);
    connect(DeleteAllTarifs, &QPushButton::clicked, this, &TForm2::DeleteAllTarifsClick);
    connect(SchliessenBtn1, &QPushButton::clicked, this, &TForm2::SchliessenBtn1Click);
    connect(OKBtn, &QPushButton::clicked, this, &TForm2::OKBtnClick);
    connect(AbortBtn, &QPushButton::clicked, this, &TForm2::AbortBtnClick);
    connect(TageszeitenBtn, &QPushButton::clicked, this, &TForm2::TageszeitenBtnClick);
}

void TForm2::TarifListeAufbauen() {
    TarifList->clear();
    TarifList->addItems(TarifNamen(z_.Tarife));
    // A negative row means that the user's tariff is not in the list; no line is highlighted by
    // this code then.
    const int zeile = TarifZeile(z_.Tarife, z_.Angemeldeter().Tarif);
    if (zeile >= 0) TarifList->setCurrentRow(zeile);
    // The lines were just created from names alone, so their clocks and tool tips have to be set
    // again.
    TarifZeilenMarkieren();
}

void TForm2::TarifZeilenMarkieren() {
    // Drawn once, at the first call. It cannot be a constant of the file, because a pixmap needs
    // the running application.
    static const QIcon uhr = uhrSymbol();
    for (int i = 0; i < TarifList->count(); ++i) {
        QListWidgetItem* zeile = TarifList->item(i);
        const int slot = TarifVonZeile(z_.Tarife, zeile->text());
        // Slot 0, a line whose text fits no tariff, is ruled out before the bands are looked up.
        const bool mitZeiten = slot != 0 && z_.Tarifzeiten.zu(slot).hatZeiten();
        // The empty icon matters too: it takes the clock off a line whose tariff has lost its
        // bands.
        zeile->setIcon(mitZeiten ? uhr : QIcon());
        zeile->setToolTip(mitZeiten ? QStringLiteral("Preise nach Tageszeit") : QString());
    }
}

void TForm2::TageszeitenBtnClick() {
    // Made at the first use and then reused, so Setzen has to hand over name, bands and price
    // before each showing. The dialog is its Qt parent and deletes it.
    if (!zeitenDialog_) zeitenDialog_ = new TZeitenDialog(this);
    // The price may still be half typed here. If it cannot be read, is negative or exceeds
    // kMaxPfennig, the bands dialog simply gets 0; the message about it is left to OK.
    const std::optional<double> preis = ZahlLesen(EPreis->text());
    zeitenDialog_->Setzen(EName->text().trimmed(), eingabeZeiten_,
                          preis && *preis >= 0 && *preis <= kMaxPfennig ? *preis : 0);
    // The bands go only into eingabeZeiten_. They reach z_.Tarifzeiten when OK is pressed, so
    // leaving the page with Abbrechen drops them.
    if (zeitenDialog_->exec() == QDialog::Accepted) eingabeZeiten_ = zeitenDialog_->Ergebnis();
}

void TForm2::TarifEingabeOeffnen(const QString& modus) {
    eingabeModus_ = modus;
    SeitenZeigen({TabTarife, TabNewTarif}, TabNewTarif);
}

void TForm2::EingabeSchliessen() {
    SeitenZeigen({TabTarife}, TabTarife);
}

int TForm2::MarkierterTarifOderMeldung() {
    // An empty list and a missing highlight get different messages but the same result, 0. The
    // message has been shown by then, so callers need not add their own.
    if (TarifList->count() == 0) {
        keinTarif();
        return 0;
    }
    const int slot = markierterTarif(TarifList, z_.Tarife);
    if (slot == 0) IndexFehler();
    return slot;
}

void TForm2::NewTarifClick() {
    TarifEingabeOeffnen(kNeu);
    EName->clear();
    // Bands left over from the tariff entered before would otherwise be stored with the new one.
    eingabeZeiten_ = TarifZeiten{};
    for (QLineEdit* e : {EPreis, EEinwahl, EGrundpreis})
        e->setText(QStringLiteral("0"));
    EName->setFocus();
}

void TForm2::EditTarifClick() {
    // The line is checked before the page opens, so the page never shows
    // fields that belong to another slot than the one OK would write.
    const int slot = MarkierterTarifOderMeldung();
    if (slot == 0) return;
    TarifEingabeOeffnen(kBearbeiten);
    // OK writes to this remembered slot and does not look at the highlight again.
    bearbeiteterTarif_ = slot;
    const TTarif& t = z_.Tarife.tarif(bearbeiteterTarif_);
    EName->setText(TarifName(t));
    EPreis->setText(ZahlText(t.Preis));
    EEinwahl->setText(ZahlText(t.Einwahl));
    EGrundpreis->setText(ZahlText(t.Grundgebuehr));
    // Edited apart from the table, so the stored bands stay as they are until OK.
    eingabeZeiten_ = z_.Tarifzeiten.zu(slot);
}

void TForm2::OKBtnClick() {
    // Only the entry page that is shown stores a tariff.
    if (PageControl1->indexOf(TabNewTarif) < 0) return;
    const bool neu = eingabeModus_ == kNeu;
    // FreierTarif gives 0 when no slot is free, and the message below follows. When editing, the
    // slot is the one EditTarifClick noted.
    int slot = neu ? FreierTarif(z_.Tarife) : bearbeiteterTarif_;
    if (neu && slot == 0) {
        plattform().dialoge->nachricht(
            QStringLiteral("Es gibt schon 99 Tarife! Sie können keinen weiteren hinzufügen!"));
        EingabeSchliessen();
        return;
    }
    if (slot != 0) {
        // Name and numbers are all checked before anything is stored: a
        // refused field leaves the table as it was and the page open to fix it.
        const QString namensFehler = TarifNameFehler(z_.Tarife, EName->text(), neu ? 0 : slot);
        if (!namensFehler.isEmpty()) {
            plattform().dialoge->nachricht(namensFehler);
            EName->setFocus();
            EName->selectAll();
            return;
        }
        TarifFeldFehler fehler;
        const auto werte =
            TarifWerteLesen({EPreis->text(), EEinwahl->text(), EGrundpreis->text()}, &fehler);
        if (!werte) {
            if (fehler.art == TarifFeldFehler::Art::KeineZahl)
                plattform().dialoge->ausnahme(fehler.meldung);
            else
                plattform().dialoge->nachricht(fehler.meldung);
            // The fields stand here in the same order as in the call of TarifWerteLesen, so index
            // 1 is EEinwahl. Both lists must be changed together, or the wrong field is marked.
            QLineEdit* feld = std::array{EPreis, EEinwahl, EGrundpreis}.at(fehler.feld);
            feld->setFocus();
            feld->selectAll();
            return;
        }
        TTarif& tarif = z_.Tarife.tarif(slot);
        if (neu) {
            TarifSchreiben(tarif, EName->text(), *werte);
            TarifList->addItem(TarifName(tarif));
        } else {
            // The line has to be found before TarifSchreiben: the search goes by name, and the
            // line still shows the old one. After the write its text might no longer lead to this
            // slot.
            QListWidgetItem* zeile = nullptr;
            for (int i = 0; i < TarifList->count() && !zeile; ++i)
                if (TarifVonZeile(z_.Tarife, TarifList->item(i)->text()) == slot)
                    zeile = TarifList->item(i);
            TarifSchreiben(tarif, EName->text(), *werte);
            if (zeile) zeile->setText(TarifName(tarif));
        }
        z_.Tarifzeiten.zu(slot) = eingabeZeiten_;
        // Comes after both writes, because it finds the slot by the line's new text and then looks
        // at the bands stored there.
        TarifZeilenMarkieren();
    }
    EingabeSchliessen();
}

void TForm2::AbortBtnClick() {
    EingabeSchliessen();
}

void TForm2::DeleteTarifClick() {
    // An empty list is still rebuilt; the index error stops before that.
    const bool leer = TarifList->count() == 0;
    const int slot = MarkierterTarifOderMeldung();
    if (slot == 0 && !leer) return;
    if (slot != 0) {
        z_.Tarife.tarif(slot).leeren();
        // The bands go with the tariff; otherwise the next tariff stored in this slot would start
        // with them.
        z_.Tarifzeiten.zu(slot) = TarifZeiten{};
    }
    TarifListeAufbauen();
}

void TForm2::DeleteAllTarifsClick() {
    if (!plattform().dialoge->bestaetigung(
            QStringLiteral("Wollen Sie alle Tarife löschen? Dieser Schritt kann nicht rückgängig "
                           "gemacht werden!")))
        return;
    // A second question, since this cannot be undone. Refusing either one leaves everything as it
    // was.
    if (!plattform().dialoge->warnung(
            QStringLiteral("ACHTUNG! Sollen alle Tarifangaben unwiederruflich gelöscht werden?")))
        return;
    TarifList->clear();
    AlleTarifeLoeschen(z_.Tarife);
    // The bands of all slots are emptied along with the tariffs, for the same reason as when one
    // is deleted.
    z_.Tarifzeiten.tarife.fill(TarifZeiten{});
    plattform().dialoge->nachricht(QStringLiteral("Es wurden alle Tarife gelöscht"));
}

void TForm2::SelectTarifClick() {
    const int slot = MarkierterTarifOderMeldung();
    if (slot == 0) return;
    // The slot is noted for the signed-in user and then put to use at once; without the second
    // step the choice would only be stored with him.
    z_.Angemeldeter().Tarif = static_cast<uint8_t>(slot);
    z_.TarifAktivieren(slot);
}

void TForm2::SchliessenBtn1Click() {
    // Only a reminder: the dialog closes even with no tariff chosen.
    if (z_.Angemeldeter().Tarif == 0)
        plattform().dialoge->nachricht(QStringLiteral(
            "Es ist kein Tarif aktiviert! Bitte wählen Sie einen mit dem Button \"Tarif wählen\""));
    close();
}

// Marks the whole text, so that typing replaces it; the three number fields behave alike.
void TForm2::ENameClick() {
    EName->selectAll();
}
void TForm2::EPreisClick() {
    EPreis->selectAll();
}
void TForm2::EEinwahlClick() {
    EEinwahl->selectAll();
}
void TForm2::EGrundpreisClick() {
    EGrundpreis->selectAll();
}

} // namespace kk
