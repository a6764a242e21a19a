/*
 * Shows twelve months as a chart, a table and a summary line, for a chosen period and for the
 * signed-in user or all users. Each time the view is shown, the two selection boxes are refilled
 * and JahrAnzeigen() then builds the report into `jahr_`; a changed selection runs JahrAnzeigen()
 * alone. Printing and saving read the same `jahr_`, so paper and files match what was last
 * displayed. The program state is held as a const reference and must outlive the view.
 */
#include "Jahresansicht.h"

#include "ArchivJahresbericht.h"
#include "Ausgabe.h"
#include "BenutzerVerwaltung.h"
#include "Jahresgrafik.h"
#include "LimitsDatei.h"
#include "Monatsbericht.h"
#include "Seams.h"
#include "TabellenExport.h"
#include "Texte.h"
#include "Wertlabel.h"
#include "Zustand.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QFontDatabase>
#include <QHeaderView>
#include <QLabel>
#include <QPrinter>
#include <QPushButton>
#include <QStyle>
#include <QTableWidget>

namespace kk {

namespace {

QPushButton* ansichtKnopf(QWidget* eltern, const char* name, const QString& text) {
    auto* k = new QPushButton(text, eltern);
    k->setObjectName(QLatin1String(name));
    // Screen readers get the text without the ampersand that marks a shortcut key.
    k->setAccessibleName(QString(text).remove(QLatin1Char('&')));
    // In a dialog, push buttons are auto-default, and Enter could then set off printing or saving.
    k->setAutoDefault(false);
    // 116 is the least width; a longer text widens its button instead of being cut.
    k->setMinimumWidth(std::max(116, k->sizeHint().width()));
    return k;
}

} // namespace

TJahresansicht::TJahresansicht(const Zustand& z, QWidget* parent) : QWidget(parent), z_(z) {
    setObjectName(QStringLiteral("Jahresansicht"));
    setAccessibleName(QStringLiteral("Jahresübersicht"));

    Jahresgrafik = new TJahresgrafik(this);

    JahrTabelle = new QTableWidget(this);
    JahrTabelle->setObjectName(QStringLiteral("JahrTabelle"));
    JahrTabelle->setAccessibleName(QStringLiteral("Monate der Jahresübersicht"));
    JahrTabelle->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // The arrow keys move within the table; Tab goes on to the buttons.
    JahrTabelle->setTabKeyNavigation(false);
    JahrTabelle->setSelectionBehavior(QAbstractItemView::SelectRows);
    JahrTabelle->verticalHeader()->hide();
    JahrTabelle->setWordWrap(false);
    JahrTabelle->horizontalHeader()->setStretchLastSection(true);
    JahrTabelle->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // No bar is needed, since JahrAnzeigen() fixes the table's height to hold all its rows.
    JahrTabelle->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);

    JahrLabel = new QLabel(this);
    JahrLabel->setObjectName(QStringLiteral("JahrLabel"));
    AlsWertBenennen(JahrLabel, QStringLiteral("Summe der zwölf Monate"));
    JahrLabel->setTextInteractionFlags(Qt::TextSelectableByKeyboard | Qt::TextSelectableByMouse);
    JahrLabel->setWordWrap(true);
    QFont fett = JahrLabel->font();
    fett.setBold(true);
    JahrLabel->setFont(fett);

    JahrOkBtn = ansichtKnopf(this, "JahrOkBtn", QStringLiteral("OK"));
    JahrOkBtn->setIcon(style()->standardIcon(QStyle::SP_DialogOkButton));
    JahrDruckenBtn = ansichtKnopf(this, "JahrDruckenBtn", QStringLiteral("Jahr drucken"));
    JahrSichernBtn = ansichtKnopf(this, "JahrSichernBtn", QStringLiteral("Jahr sichern"));

    JahrAuswahl = new QComboBox(this);
    JahrAuswahl->setObjectName(QStringLiteral("JahrAuswahl"));
    JahrAuswahl->setAccessibleName(QStringLiteral("Zeitraum"));
    BenutzerAuswahl = new QComboBox(this);
    BenutzerAuswahl->setObjectName(QStringLiteral("BenutzerAuswahl"));
    BenutzerAuswahl->setAccessibleName(QStringLiteral("Benutzer der Übersicht"));
    auto* wahl = new QHBoxLayout;
    wahl->addWidget(JahrAuswahl);
    wahl->addWidget(BenutzerAuswahl);
    wahl->addStretch(1);

    auto* knoepfe = new QHBoxLayout;
    knoepfe->addWidget(JahrOkBtn);
    knoepfe->addStretch(1);
    knoepfe->addWidget(JahrDruckenBtn);
    knoepfe->addWidget(JahrSichernBtn);
    auto* spalte = new QVBoxLayout(this);
    spalte->setContentsMargins(4, 4, 4, 4);
    spalte->addLayout(wahl);
    // Only the chart has a stretch factor, so it takes the spare height.
    spalte->addWidget(Jahresgrafik, 1);
    spalte->addWidget(JahrTabelle);
    spalte->addWidget(JahrLabel);
    spalte->addLayout(knoepfe);

    for (QComboBox* c : {JahrAuswahl, BenutzerAuswahl})
        connect(c, &QComboBox::currentIndexChanged, this, &TJahresansicht::JahrAnzeigen);
    connect(JahrOkBtn, &QPushButton::clicked, this, &TJahresansicht::schliessen);
    connect(JahrDruckenBtn, &QPushButton::clicked, this, &TJahresansicht::JahrDruckenBtnClick);
    connect(JahrSichernBtn, &QPushButton::clicked, this, &TJahresansicht::JahrSichernBtnClick);
}

TJahresansicht::~TJahresansicht() = default;

// The order matters: JahrAnzeigen() reads both boxes. It has to be called here because
// AuswahlFuellen() blocks the boxes' signals, so refilling them draws nothing.
void TJahresansicht::showEvent(QShowEvent* ereignis) {
    QWidget::showEvent(ereignis);
    AuswahlFuellen();
    JahrAnzeigen();
}

void TJahresansicht::AuswahlFuellen() {
    // Clearing and filling change the current index, which would run JahrAnzeigen() on half-filled
    // boxes. The blockers last until the method returns.
    const QSignalBlocker sperre1(JahrAuswahl), sperre2(BenutzerAuswahl);
    // Read before clear() so that the choice survives the refill.
    const QVariant jahr = JahrAuswahl->currentData();
    JahrAuswahl->clear();
    // The data 0 stands for the running twelve months; the other entries carry their year.
    // JahrAnzeigen() tells the cases apart by this value.
    JahrAuswahl->addItem(QStringLiteral("Letzte 12 Monate"), 0);
    if (z_.archiv())
        for (const int j : JahreZurAuswahl(z_.archiv(), plattform().uhr->jetzt()))
            JahrAuswahl->addItem(QString::number(j), j);
    // findData() gives -1 for a year no longer offered and on the first filling; max() turns that
    // into entry 0, the last twelve months. A box with a single entry is hidden but still answers
    // with its data.
    JahrAuswahl->setCurrentIndex(std::max(0, JahrAuswahl->findData(jahr)));
    JahrAuswahl->setVisible(JahrAuswahl->count() > 1);

    // Only whether all users were chosen is remembered, not a user number, because the first entry
    // is made anew for whoever is signed in now.
    const bool alle = BenutzerAuswahl->currentData().toInt() == kAlleBenutzer;
    BenutzerAuswahl->clear();
    BenutzerAuswahl->addItem(BenutzerName(z_.Angemeldeter()), int(z_.AktiverBenutzer));
    if (z_.archiv() && AlleBenutzerErlaubt(z_.Daten, z_.AktiverBenutzer))
        BenutzerAuswahl->addItem(QStringLiteral("Alle Benutzer"), kAlleBenutzer);
    // Entry 1 exists only with an archive and the permission. If either has gone since the last
    // showing, the choice falls back to the signed-in user.
    BenutzerAuswahl->setCurrentIndex(alle && BenutzerAuswahl->count() > 1 ? 1 : 0);
    BenutzerAuswahl->setVisible(BenutzerAuswahl->count() > 1);
}

void TJahresansicht::JahrAnzeigen() {
    // Read once, so every part of the report is reckoned from the same moment.
    const double jetzt = plattform().uhr->jetzt();
    const int gewaehlt = JahrAuswahl->currentData().toInt();
    // Before the first filling the box is empty, and its missing data would read as 0; the
    // signed-in user is taken instead.
    const int wer = BenutzerAuswahl->count() > 0 ? BenutzerAuswahl->currentData().toInt()
                                                 : int(z_.AktiverBenutzer);
    // A limit belongs to one user, so the view of all users passes 0.
    const double limit =
        wer == kAlleBenutzer ? 0 : LimitVon(z_.Limits, z_.Daten, z_.AktiverBenutzer);
    Archiv* archiv = z_.archiv();
    // Filled from the archive for a calendar year, or for the last twelve months of all users. It
    // stays empty for the last twelve months of one user and without an archive; the report then
    // comes from the signed-in user's own data, with `archiv` possibly null.
    std::optional<Jahresbericht> ausArchiv;
    if (archiv && gewaehlt != 0)
        ausArchiv = JahrAusArchiv(*archiv, wer, gewaehlt, jetzt, limit);
    else if (archiv && wer == kAlleBenutzer)
        ausArchiv = LetzteZwoelfAlle(*archiv, jetzt);
    jahr_ = ausArchiv
                ? *ausArchiv
                : JahrErstellen(z_.Angemeldeter(), z_.AktuellerTarif.Grundgebuehr, jetzt, limit,
                                KorrekturenDesBenutzers(archiv, z_.Daten, z_.AktiverBenutzer));
    // Each month beside the same month of the year before, on screen, on
    // paper and in the files.
    if (archiv) jahr_.vorjahr = VorjahrAusArchiv(*archiv, wer, jahr_);
    // Beside the money, where the archive knows what the months carried.
    if (archiv) (void)VolumenAusArchiv(*archiv, wer, jahr_);
    // Comes after the previous year and the volumes have been added, so that the chart gets the
    // complete report.
    Jahresgrafik->setzeJahr(jahr_);

    // Built from `jahr_` as well, so table and chart cannot show different periods.
    const Jahrestabelle t = JahrTabelleErstellen(jahr_);
    // The most expensive month stands in the year line under the table.
    const QList<QStringList> zeilen = t.uebersicht();
    // Deletes the old cells and headings, which the table owns; the counts are then set to fit the
    // new report.
    JahrTabelle->clear();
    JahrTabelle->setColumnCount(static_cast<int>(t.kopf.size()));
    JahrTabelle->setRowCount(static_cast<int>(zeilen.size()));
    JahrTabelle->setHorizontalHeaderLabels(t.kopf);
    // The months come first, the closing lines after them. With twelve months, rows 0 to 11 look
    // up their month, while from row 12 on the first test is already true and jahr_.monate is not
    // read past its end.
    for (int r = 0; r < zeilen.size(); ++r) {
        // Today's month and the closing lines stand out.
        const bool hervor = r >= t.monate.size() || jahr_.monate.at(r).aktuell;
        for (int s = 0; s < zeilen.at(r).size(); ++s) {
            auto* feld = new QTableWidgetItem(zeilen.at(r).at(s));
            // The first column is left-aligned as text, the others right-aligned so that their
            // figures line up.
            feld->setTextAlignment(s == 0 ? Qt::AlignLeft | Qt::AlignVCenter
                                          : Qt::AlignRight | Qt::AlignVCenter);
            if (hervor) {
                QFont f = JahrTabelle->font();
                f.setBold(true);
                feld->setFont(f);
            }
            JahrTabelle->setItem(r, s, feld);
        }
    }
    // Needs the filled cells, bold ones included, as their contents decide the sizes; the height
    // sum below relies on the resulting row heights.
    JahrTabelle->resizeColumnsToContents();
    JahrTabelle->resizeRowsToContents();
    // All rows at once, without scrolling; the chart takes what is left.
    int hoehe =
        JahrTabelle->horizontalHeader()->sizeHint().height() + 2 * JahrTabelle->frameWidth();
    for (int r = 0; r < JahrTabelle->rowCount(); ++r)
        hoehe += JahrTabelle->rowHeight(r);
    // For example, a heading of 24, a frame of 1 and 13 rows of 20 give 24 + 2 + 260 = 286 pixels.
    JahrTabelle->setFixedHeight(hoehe);
    // The comparison gets a second line only when the report holds a previous year.
    JahrLabel->setText(jahr_.vorjahr ? Jahreszeile(jahr_) + QLatin1Char('\n') + VorjahrZeile(jahr_)
                                     : Jahreszeile(jahr_));
}

// The name for the printed heading, taken from the box so that it matches the selection, "Alle
// Benutzer" included.
QString TJahresansicht::wessen() const {
    return BenutzerAuswahl->count() > 0 ? BenutzerAuswahl->currentText()
                                        : BenutzerName(z_.Angemeldeter());
}

void TJahresansicht::JahrDruckenBtnClick() {
    Drucken(this, drucker_, JahrAuftragsname(jahr_), [&] {
        // A fixed pitch keeps the table's columns in line on paper; 22 lines
        // fit on one page.
        QFont schrift = QFontDatabase::systemFont(QFontDatabase::FixedFont);
        schrift.setPointSize(9);
        return Druckvorlage{JahrDruckzeilen(jahr_), schrift,
                            Druckkopf(wessen(), JahrUeberschrift(jahr_)),
                            QStringLiteral("Die Jahresübersicht")};
    });
}

void TJahresansicht::JahrSichernBtnClick() {
    Sichern(this, JahrAuftragsname(jahr_), JahrExportangebot(),
            [&](Exportformat format, QString* grund) -> std::optional<QByteArray> {
                // Only the ODS branch passes `grund` on; every other format ends in CSV, so a new
                // one needs its own branch before that.
                if (format == Exportformat::Ods) return JahrAlsOds(jahr_, grund);
                return JahrAlsCsv(jahr_);
            });
}

} // namespace kk
