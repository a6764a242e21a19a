/*
 * Lets the user edit a tariff's time bands as table rows, one check box per weekday followed by
 * start, end and price. Setzen fills the table through zeileAnfuegen, and the row buttons add or
 * remove rows without touching ergebnis_. Only OKBtnClick reads the table back: ZeitenLesen turns
 * the cell texts into bands, and ergebnis_ takes them only if that succeeds. Cancelling therefore
 * leaves it as it was.
 */
#include "ZeitenDialog.h"

#include "Seams.h"
#include "Texte.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace kk {

namespace {

QPushButton* dialogKnopf(QWidget* eltern, const char* name, const QString& text) {
    auto* k = new QPushButton(text, eltern);
    k->setObjectName(QLatin1String(name));
    // Push buttons in a dialog are auto-default by themselves: one with the focus would take
    // Return away from OK.
    k->setAutoDefault(false);
    return k;
}

} // namespace

TZeitenDialog::TZeitenDialog(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("TZeitenDialog"));
    setWindowTitle(QStringLiteral("Tageszeiten"));
    setSizeGripEnabled(true);

    // The weekday columns come first and the price column last; the headings below must follow
    // that order.
    ZeitenTabelle = new QTableWidget(0, kSpaltePreis + 1, this);
    ZeitenTabelle->setAccessibleName(QStringLiteral("Tageszeiten"));
    ZeitenTabelle->setObjectName(QStringLiteral("ZeitenTabelle"));
    QStringList koepfe;
    for (const char* tag : kTagKuerzel)
        koepfe << QString::fromUtf8(tag);
    koepfe << QStringLiteral("Von") << QStringLiteral("Bis")
           << Kleingeldeinheit() + QStringLiteral(". / Minute");
    ZeitenTabelle->setHorizontalHeaderLabels(koepfe);
    ZeitenTabelle->setSelectionMode(QAbstractItemView::SingleSelection);
    // The check box columns take only the width they need, which leaves more for the times and the
    // price.
    for (int s = 0; s < kWochentage; ++s)
        ZeitenTabelle->horizontalHeader()->setSectionResizeMode(s, QHeaderView::ResizeToContents);
    ZeitenTabelle->horizontalHeader()->setStretchLastSection(true);

    NeueZeileBtn = dialogKnopf(this, "NeueZeileBtn", QStringLiteral("Zeile hinzufügen"));
    ZeileLoeschenBtn = dialogKnopf(this, "ZeileLoeschenBtn", QStringLiteral("Zeile löschen"));
    FeiertageBox = new QCheckBox(QStringLiteral("Feiertage wie Sonntag"), this);
    FeiertageBox->setObjectName(QStringLiteral("FeiertageBox"));
    HinweisLabel = new QLabel(
        QStringLiteral("Zeiten als HH:MM, „Bis“ auch 24:00; eine Zeile, deren Ende nicht nach "
                       "ihrem Anfang liegt, reicht über Mitternacht. Minuten, die keine Zeile "
                       "erfasst, kosten den Preis / Minute des Tarifs."),
        this);
    HinweisLabel->setObjectName(QStringLiteral("HinweisLabel"));
    HinweisLabel->setWordWrap(true);
    OKBtn = dialogKnopf(this, "OKBtn", QStringLiteral("OK"));
    OKBtn->setDefault(true);
    AbbrechenBtn = dialogKnopf(this, "AbbrechenBtn", QStringLiteral("Abbrechen"));

    auto* zeilenKnoepfe = new QHBoxLayout;
    zeilenKnoepfe->addWidget(NeueZeileBtn);
    zeilenKnoepfe->addWidget(ZeileLoeschenBtn);
    zeilenKnoepfe->addStretch(1);
    zeilenKnoepfe->addWidget(FeiertageBox);
    auto* unten = new QHBoxLayout;
    unten->addStretch(1);
    unten->addWidget(OKBtn);
    unten->addWidget(AbbrechenBtn);
    auto* rahmen = new QVBoxLayout(this);
    rahmen->addWidget(ZeitenTabelle, 1);
    rahmen->addLayout(zeilenKnoepfe);
    rahmen->addWidget(HinweisLabel);
    rahmen->addLayout(unten);
    resize(560, 300);

    connect(NeueZeileBtn, &QPushButton::clicked, this, &TZeitenDialog::NeueZeileBtnClick);
    connect(ZeileLoeschenBtn, &QPushButton::clicked, this, &TZeitenDialog::ZeileLoeschenBtnClick);
    connect(OKBtn, &QPushButton::clicked, this, &TZeitenDialog::OKBtnClick);
    connect(AbbrechenBtn, &QPushButton::clicked, this, &QDialog::reject);
}

void TZeitenDialog::Setzen(const QString& tarifname, const TarifZeiten& zeiten, double neuerPreis) {
    neuerPreis_ = neuerPreis;
    setWindowTitle(tarifname.isEmpty() ? QStringLiteral("Tageszeiten")
                                       : QStringLiteral("Tageszeiten - ") + tarifname);
    // Keeps the whole structure, because OKBtnClick replaces just the bands and the holiday flag
    // in it.
    ergebnis_ = zeiten;
    ZeitenTabelle->setRowCount(0);
    for (const Zeitband& b : zeiten.zeiten)
        zeileAnfuegen(b);
    FeiertageBox->setChecked(zeiten.feiertageWieSonntag);
}

// Every cell gets an item here: insertRow leaves the cells without one, and OKBtnClick counts on
// item() finding it.
void TZeitenDialog::zeileAnfuegen(const Zeitband& band) {
    const int zeile = ZeitenTabelle->rowCount();
    ZeitenTabelle->insertRow(zeile);
    for (int t = 0; t < kWochentage; ++t) {
        auto* feld = new QTableWidgetItem;
        feld->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable | Qt::ItemIsSelectable);
        // Bit t belongs to column t; the shift binds before the &, so 0x1f ticks columns 0 to 4.
        feld->setCheckState(band.tage >> t & 1 ? Qt::Checked : Qt::Unchecked);
        ZeitenTabelle->setItem(zeile, t, feld);
    }
    // Keys of the file that the program does not know travel with their row.
    ZeitenTabelle->item(zeile, 0)->setData(Qt::UserRole, band.weitere);
    ZeitenTabelle->setItem(zeile, kSpalteVon, new QTableWidgetItem(UhrzeitText(band.von)));
    ZeitenTabelle->setItem(zeile, kSpalteBis, new QTableWidgetItem(UhrzeitText(band.bis)));
    ZeitenTabelle->setItem(zeile, kSpaltePreis, new QTableWidgetItem(ZahlText(band.preis)));
}

void TZeitenDialog::NeueZeileBtnClick() {
    Zeitband neu;
    neu.tage = 0x1f; // Monday to Friday: the usual first band
    // Times are minutes since midnight: 540 for the start, 1080 for the end.
    neu.von = 9 * 60;
    neu.bis = 18 * 60;
    // Not 0: one Return must not make every weekday minute free.
    neu.preis = neuerPreis_;
    zeileAnfuegen(neu);
    ZeitenTabelle->setCurrentCell(ZeitenTabelle->rowCount() - 1, kSpaltePreis);
}

void TZeitenDialog::ZeileLoeschenBtnClick() {
    // The row is -1 when no cell is current, as in an empty table; then nothing is removed.
    const int zeile = ZeitenTabelle->currentRow();
    if (zeile >= 0) ZeitenTabelle->removeRow(zeile);
}

void TZeitenDialog::OKBtnClick() {
    // The rows are collected as typed and in table order, so that fehler.zeile can serve as the
    // table row below.
    std::vector<ZeitbandEingabe> zeilen;
    for (int z = 0; z < ZeitenTabelle->rowCount(); ++z) {
        ZeitbandEingabe e;
        // Reverses zeileAnfuegen: ticks in columns 0, 2 and 4 add 1 + 4 + 16 = 21.
        for (int t = 0; t < kWochentage; ++t)
            if (ZeitenTabelle->item(z, t)->checkState() == Qt::Checked)
                e.tage |= static_cast<uint8_t>(1 << t);
        e.weitere = ZeitenTabelle->item(z, 0)->data(Qt::UserRole).toJsonObject();
        e.von = ZeitenTabelle->item(z, kSpalteVon)->text();
        e.bis = ZeitenTabelle->item(z, kSpalteBis)->text();
        e.preis = ZeitenTabelle->item(z, kSpaltePreis)->text();
        zeilen.push_back(e);
    }
    ZeitbandFehler fehler;
    auto baender = ZeitenLesen(zeilen, &fehler);
    // On an error the dialog stays open with all entries, and the cell at fault becomes current
    // after the message.
    if (!baender) {
        plattform().dialoge->nachricht(fehler.meldung);
        // The error counts the weekdays as one column, 0, which leads to the first check box; 1 is
        // the start, 2 the end, and other values lead to the price.
        const int spalte = fehler.spalte == 0   ? 0
                           : fehler.spalte == 1 ? kSpalteVon
                           : fehler.spalte == 2 ? kSpalteBis
                                                : kSpaltePreis;
        ZeitenTabelle->setCurrentCell(fehler.zeile, spalte);
        ZeitenTabelle->setFocus();
        return;
    }
    // Reached only when ZeitenLesen accepted the rows, so the result never holds part of an edit.
    ergebnis_.zeiten = std::move(*baender);
    ergebnis_.feiertageWieSonntag = FeiertageBox->isChecked();
    accept();
}

} // namespace kk
