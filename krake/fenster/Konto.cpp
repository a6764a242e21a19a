/*
 * Shows one month of the signed-in user's account as text, day chart and total line, and prints or
 * saves it. A change in the month tree leads through TreeView1Change to MonatAnzeigen, which reads
 * the month's slot and keeps the report in bericht_ and verbindungen_. Printing and saving draw on
 * these fields and on GewaehlterMonat, so a month must have been shown before. Printing puts the
 * print form into Memo1 for a moment; Timer1 then brings back bericht_. The widgets exist only
 * once bauen() has run.
 */
#include "Konto.h"

#include "Abrechnung.h"
#include "Ausgabe.h"
#include "BenutzerVerwaltung.h"
#include "KlickLabel.h"
#include "Monat.h"
#include "MonatCsv.h"
#include "Monatsbericht.h"
#include "Rtf.h"
#include "Seams.h"
#include "TabellenExport.h"
#include "Tagesgrafik.h"
#include "Texte.h"
#include "Werbebanner.h"
#include "Zustand.h"

#include <QBoxLayout>
#include <QDate>
#include <QFileInfo>
#include <QFrame>
#include <QLabel>
#include <QPrinter>
#include <QPushButton>
#include <QStyle>
#include <QTextEdit>
#include <QTimer>
#include <QTreeWidget>

#include <algorithm>

namespace kk {

TForm4* Form4 = nullptr;

namespace {

QPushButton* knopf(QWidget* eltern, const char* name, const QString& text, int x, int y) {
    auto* k = new QPushButton(text, eltern);
    k->setObjectName(QLatin1String(name));
    k->setGeometry(x, y, 116, 25);
    // Buttons in a QDialog are auto-default, so a focused one would take Enter away from BitBtn1,
    // the default button.
    k->setAutoDefault(false);
    return k;
}

} // namespace

TForm4::TForm4(const Zustand& z, QWidget* parent) : BeimZeigenGebaut(parent), z_(z) {
    setObjectName(QStringLiteral("TForm4"));
    setWindowTitle(QStringLiteral("Konto"));
    FormCreate();
}

void TForm4::bauen() {
    setFont(QFont(QStringLiteral("MS Sans Serif"), 8));

    TreeView1 = new QTreeWidget(this);
    TreeView1->setObjectName(QStringLiteral("TreeView1"));
    TreeView1->setAccessibleName(QStringLiteral("Monate"));
    TreeView1->setFixedWidth(116);
    TreeView1->setHeaderHidden(true);
    TreeView1->setIndentation(19);
    TreeView1->setRootIsDecorated(false);
    TreeView1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // The items must keep the order of MonatsNamen(): FormShow selects by position, and
    // MonatAnzeigen looks the name up in that list again.
    for (const QString& name : MonatsNamen())
        TreeView1->addTopLevelItem(new QTreeWidgetItem({name}));

    Panel2 = new QFrame(this);
    Panel2->setObjectName(QStringLiteral("Panel2"));
    Memo1 = new QTextEdit(Panel2);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setAccessibleName(QStringLiteral("Monatsbericht"));
    Memo1->setReadOnly(true);
    Memo1->setAcceptRichText(false);
    Memo1->setLineWrapMode(QTextEdit::WidgetWidth);
    Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Memo1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Memo1->setFont(QFont(QStringLiteral("MS Sans Serif"), 8));
    Tagesgrafik = new TTagesgrafik(Panel2);
    auto* spalte = new QVBoxLayout(Panel2);
    spalte->setContentsMargins(0, 0, 0, 0);
    spalte->setSpacing(2);
    spalte->addWidget(Memo1, 1);
    spalte->addWidget(Tagesgrafik);
    KorrekturKnoepfeBauen(spalte);

    Panel1 = new QFrame(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    // Banner and buttons are placed by hand: 93 for the banner and 25 for the button row make 118,
    // which fits into the 121 with room for the frame.
    Panel1->setFixedHeight(121);
    Panel1->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    Werbebanner = new KlickLabel(Panel1);
    Werbebanner->setObjectName(QStringLiteral("Werbebanner"));
    Werbebanner->setAccessibleName(QStringLiteral("Werbebanner"));
    Werbebanner->setPixmap(QPixmap::fromImage(WerbebannerBild()));
    Werbebanner->setGeometry(0, 0, 640, 93);
    Werbebanner->setCursor(Qt::PointingHandCursor);
    BitBtn1 = new QPushButton(style()->standardIcon(QStyle::SP_DialogOkButton),
                              QStringLiteral("OK"), Panel1);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn1->setGeometry(3, 93, 113, 25);
    BitBtn1->setDefault(true);
    Button1 = knopf(Panel1, "Button1", QStringLiteral("Monat drucken"), 400, 93);
    Button2 = knopf(Panel1, "Button2", QStringLiteral("Monat als Text sichern"), 515, 93);
    // Fonts wider than the designed one would cut the captions: grow leftwards.
    const int breite2 = std::max(116, Button2->sizeHint().width());
    // The right edge stays at 631: a hint of 150 gives x = 481, the designed width of 116 gives
    // 515.
    Button2->setGeometry(631 - breite2, 93, breite2, 25);
    const int breite1 = std::max(116, Button1->sizeHint().width());
    // Overlaps Button2 by one pixel, as the designed positions do: 515 + 1 - 116 = 400.
    Button1->setGeometry(Button2->x() + 1 - breite1, 93, breite1, 25);
    Label1 = new QLabel(QStringLiteral("Im Monat: ") + MitEinheit(QStringLiteral("00,00")), Panel1);
    Label1->setObjectName(QStringLiteral("Label1"));
    QFont fett(QStringLiteral("MS Sans Serif"), 10);
    fett.setBold(true);
    Label1->setFont(fett);
    Label1->move(125, 95);
    Label1->adjustSize();

    auto* oben = new QHBoxLayout;
    oben->setSpacing(0);
    oben->addWidget(TreeView1);
    oben->addWidget(Panel2, 1);
    auto* fenster = new QVBoxLayout(AnsichtenBauen());
    fenster->setContentsMargins(0, 0, 0, 0);
    fenster->setSpacing(0);
    fenster->addLayout(oben, 1);
    fenster->addWidget(Panel1);

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(100);

    // Connected after everything is built, because TreeView1Change fills Memo1, Label1 and
    // Tagesgrafik.
    connect(TreeView1, &QTreeWidget::currentItemChanged, this, &TForm4::TreeView1Change);
    connect(Button1, &QPushButton::clicked, this, &TForm4::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &TForm4::Button2Click);
    connect(BitBtn1, &QPushButton::clicked, this, &TForm4::BitBtn1Click);
    connect(Werbebanner, &KlickLabel::geklickt, this, &TForm4::WerbebannerClick);
    connect(Timer1, &QTimer::timeout, this, &TForm4::Timer1Timer);

    setGeometry(111, 16, 640, 556);
}

TForm4::~TForm4() {
    // Form4 may point to another form by now; it is cleared only if it would be left dangling.
    if (Form4 == this) Form4 = nullptr;
}

void TForm4::FormCreate() {
    GewaehlterMonat = 1;
}

void TForm4::showEvent(QShowEvent* ereignis) {
    QDialog::showEvent(ereignis);
    FormShow();
}

void TForm4::FormShow() {
    // Corrections are kept in the archive: without one there are none.
    for (QPushButton* k : {StornierenBtn, AendernBtn})
        k->setVisible(z_.archiv() != nullptr);
    // Picks today's month only while nothing is selected, so a later show keeps the user's choice.
    // Items count from 0: June, month 6, is item 5.
    if (!TreeView1->currentItem()) {
        const int heute = MonatVon(plattform().uhr->jetzt());
        TreeView1->setCurrentItem(TreeView1->topLevelItem(heute - 1));
    }
    // Needed although selecting an item above already shows the month: with an unchanged selection
    // no signal comes, and the records may have changed since the last show.
    MonatAnzeigen();
    TreeView1->setFocus();
}

void TForm4::TreeView1Change() {
    MonatAnzeigen();
}

void TForm4::MonatAnzeigen() {
    if (const QTreeWidgetItem* knoten = TreeView1->currentItem()) {
        // The position in the list that filled the tree gives the month: March is at index 2, so
        // 3. Without a match the previous month stays.
        const int i = MonatsNamen().indexOf(knoten->text(0));
        if (i >= 0) GewaehlterMonat = i + 1;
    }
    const TMonat& slot = z_.Angemeldeter().Monate.at(static_cast<size_t>(GewaehlterMonat));
    const Monatsbericht b = BerichtMitArchiv(slot);
    bericht_ = b.zeilen;
    verbindungen_ = b.verbindungen;
    zeigen(bericht_);
    Label1->setText(Monatszeile(b, z_.AktuellerTarif.Grundgebuehr));
    HochrechnungZeigen(b);
    SummenAnordnen();
    // The year matters for February: 29 days in 2000, 28 in 2001.
    Tagesgrafik->setzeTage(GewaehlterMonat, QDate(jahr(), GewaehlterMonat, 1).daysInMonth(),
                           b.tage);
}

void TForm4::Button1Click() {
    // Fetched once, so the job name and the heading carry the same year even if the clock moves on
    // before the callback runs.
    const int j = jahr();
    const bool gedruckt = Drucken(this, drucker_, Auftragsname(GewaehlterMonat, j), [&] {
        const QString ueberschrift = Ueberschrift(GewaehlterMonat, j);
        const QStringList druckform = Druckform(bericht_, ueberschrift);
        zeigen(druckform);
        // Has to come before the return below, which hands Memo1's font to the print job.
        schriftgroesse(10);
        return Druckvorlage{druckform, Memo1->font(),
                            Druckkopf(BenutzerName(z_.Angemeldeter()), ueberschrift),
                            QStringLiteral("Der Monat")};
    });
    // Also after a failed job, so the view does not keep the print form.
    if (gedruckt) Timer1->start();
}

void TForm4::Timer1Timer() {
    // The timer repeats, so it is stopped on its first run. bericht_ was never replaced by the
    // print form, and after a change of month it already holds the new month's lines.
    Timer1->stop();
    schriftgroesse(8);
    zeigen(bericht_);
}

void TForm4::Button2Click() {
    const int j = jahr();
    // Owned here until Sichern returns, since the callback only borrows it.
    const std::unique_ptr<TMonat> slot =
        SlotMitKorrekturen(z_.Angemeldeter().Monate.at(static_cast<size_t>(GewaehlterMonat)));
    const double grundgebuehr = z_.AktuellerTarif.Grundgebuehr;
    Sichern(this, Auftragsname(GewaehlterMonat, j), MonatExportangebot(),
            [&](Exportformat format, QString* grund) -> std::optional<QByteArray> {
                switch (format) {
                case Exportformat::Ods:
                    return MonatAlsOds(*slot, verbindungen_, grundgebuehr, grund, volumen_);
                case Exportformat::Csv:
                    return MonatAlsCsv(*slot, verbindungen_, volumen_);
                // RTF is built after the switch, from the report lines in bericht_; the other
                // formats read the slot and the connections.
                case Exportformat::Rtf:
                    break;
                }
                return RtfDokument(Speicherform(bericht_, Ueberschrift(GewaehlterMonat, j)));
            });
}

void TForm4::WerbebannerClick() {
    if (plattform().dialoge->bestaetigung(QStringLiteral(
            "Diese Werbung ist günstiger als Sie denken. Das Programm ist bis jetzt ca. 5000 Mal "
            "heruntergeladen worden. Für genauere Informationen senden Sie uns bitte eine E-Mail. "
            "Möchten Sie dies jetzt tun?")))
        plattform().oeffner->oeffnen(QStringLiteral("mailto:") + QStringLiteral(KK_EMAIL));
}

void TForm4::BitBtn1Click() {
    accept();
}

void TForm4::zeigen(const QStringList& zeilen) {
    Memo1->setPlainText(zeilen.join(QLatin1Char('\n')));
}

void TForm4::schriftgroesse(int punkte) {
    // Works on a copy of the current font, so only the size changes: 10 points for printing, 8 on
    // screen.
    QFont f = Memo1->font();
    f.setPointSize(punkte);
    Memo1->setFont(f);
}

int TForm4::jahr() const {
    // Depends on the clock and on GewaehlterMonat, so the result can differ once either has
    // changed.
    return JahrDesMonats(plattform().uhr->jetzt(), GewaehlterMonat);
}

} // namespace kk
