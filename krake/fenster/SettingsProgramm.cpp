// The Programm page (start-up and window options) and the Update page.
#include "Settings.h"

#include "Arbeitsumgebung.h"
#include "Autostart.h"
#include "BenutzerVerwaltung.h"
#include "LinkLabel.h"
#include "Seams.h"
#include "Zustand.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QVBoxLayout>

#include <array>

namespace kk {

namespace {

// Builds the Programm and Update pages and applies their options. Most clicks on the Programm page
// go straight into z_, with no separate step to confirm them, while the autostart box changes an
// entry outside the program and is then read back from it. StartbenutzerAnzeigen brings the four
// radio buttons into line with the users and the stored start user. ProgrammSeiteAufbauen must
// create the widgets before either display method runs. The Update page holds two link labels,
// which this helper makes and leaves disabled.
QLabel* linkLabel(QWidget* eltern, const char* name, const QString& text, const QString& hinweis) {
    // The link colour only while it can be clicked; disabled it takes the
    // style's grey.
    auto* l = new LinkLabel(text, eltern);
    l->setObjectName(QLatin1String(name));
    QFont f = l->font();
    f.setBold(true);
    l->setFont(f);
    l->setAlignment(Qt::AlignCenter);
    l->setToolTip(hinweis);
    // No address for either page is known, so neither link is offered.
    l->setEnabled(false);
    return l;
}

} // namespace

void TForm2::UpdateSeiteAufbauen() {
    URLLabel1 = linkLabel(TabUpdate, "URLLabel1", QStringLiteral("Programm-Update"),
                          QStringLiteral("Sucht nach einer neueren Programmversion"));
    URLLabel2 = linkLabel(TabUpdate, "URLLabel2", QStringLiteral("Tarif-Update"),
                          QStringLiteral("Sucht nach neuen Tarifen"));
    // The dialog sees the events of both labels before they do.
    for (QLabel* l : {URLLabel1, URLLabel2})
        l->installEventFilter(this);
    auto* spalte = new QVBoxLayout(TabUpdate);
    // Equal stretches above and below keep the two links in the middle of the page.
    spalte->addStretch(1);
    spalte->addWidget(URLLabel1);
    spalte->addWidget(URLLabel2);
    spalte->addStretch(1);
}

void TForm2::ProgrammSeiteAufbauen() {
    CheckBox1 = new QCheckBox(QStringLiteral("Immer im Vordergrund"), TabProgramm);
    CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
    CheckBox1->setToolTip(QStringLiteral("Kostenkrake vor allen anderen Programmen anzeigen"));
    // The choice stays stored for a desktop that allows it.
    if (!ArbeitsumgebungLesen().obenHalten) {
        // Only the box is greyed; the stored setting is not touched here.
        CheckBox1->setEnabled(false);
        CheckBox1->setToolTip(QStringLiteral(
            "Diese Arbeitsumgebung erlaubt es nicht, ein Fenster immer im Vordergrund zu halten."));
    }
    MiniStartBox = new QCheckBox(QStringLiteral("Minimiert starten"), TabProgramm);
    MiniStartBox->setObjectName(QStringLiteral("MiniStartBox"));
    MiniStartBox->setToolTip(QStringLiteral("Soll das Programm minimiert gestartet werden?"));
    Label8 = new QLabel(QStringLiteral("Starten mit:"), TabProgramm);
    Label8->setObjectName(QStringLiteral("Label8"));
    RadioButton1 = new QRadioButton(QStringLiteral("Standardbenutzer"), TabProgramm);
    // The captions of the four buttons are placeholders until StartbenutzerAnzeigen puts in the
    // users' names.
    RadioButton2 = new QRadioButton(QStringLiteral("Benutzer 2"), TabProgramm);
    RadioButton3 = new QRadioButton(QStringLiteral("Benutzer 3"), TabProgramm);
    RadioButton4 = new QRadioButton(QStringLiteral("Benutzer 4"), TabProgramm);
    RadioButton1->setChecked(true);
    // Last of the options, below the start user; Tab reaches it there too.
    AutostartBox = new QCheckBox(QStringLiteral("Mit der Arbeitsumgebung starten"), TabProgramm);
    AutostartBox->setObjectName(QStringLiteral("AutostartBox"));
    SchliessenBtn3 = new QPushButton(QStringLiteral("&Schließen"), TabProgramm);
    SchliessenBtn3->setObjectName(QStringLiteral("SchliessenBtn3"));
    SchliessenBtn3->setIcon(style()->standardIcon(QStyle::SP_DialogCloseButton));

    auto* raster = new QGridLayout(TabProgramm);
    raster->addWidget(CheckBox1, 0, 0);
    raster->addWidget(MiniStartBox, 1, 0);
    raster->addWidget(Label8, 0, 1);
    // The place in this array decides the start user: index 0 is user 1, index 3 is user 4.
    // StartbenutzerAnzeigen relies on the same order.
    const std::array<QRadioButton*, 4> knoepfe = {RadioButton1, RadioButton2, RadioButton3,
                                                  RadioButton4};
    for (int i = 0; i < 4; ++i) {
        knoepfe[static_cast<size_t>(i)]->setObjectName(QStringLiteral("RadioButton%1").arg(i + 1));
        raster->addWidget(knoepfe[static_cast<size_t>(i)], i + 1, 1);
    }
    raster->addWidget(AutostartBox, 5, 0, 1, 2);
    // Row 6 is only the button's first place; LinkwahlFeldAufbauen moves it one row down to make
    // room for its box.
    raster->addWidget(SchliessenBtn3, 6, 1, Qt::AlignRight | Qt::AlignBottom);
    raster->setRowStretch(6, 1);

    // clicked, unlike toggled, is not sent when code sets a box or button. The display methods can
    // therefore set the state without writing it back.
    connect(CheckBox1, &QCheckBox::clicked, this, &TForm2::CheckBox1Click);
    connect(MiniStartBox, &QCheckBox::clicked, this, &TForm2::MiniStartBoxClick);
    connect(AutostartBox, &QCheckBox::clicked, this, &TForm2::AutostartBoxClick);
    connect(RadioButton1, &QRadioButton::clicked, this, &TForm2::RadioButton1Click);
    connect(RadioButton2, &QRadioButton::clicked, this, &TForm2::RadioButton2Click);
    connect(RadioButton3, &QRadioButton::clicked, this, &TForm2::RadioButton3Click);
    connect(RadioButton4, &QRadioButton::clicked, this, &TForm2::RadioButton4Click);
    connect(SchliessenBtn3, &QPushButton::clicked, this, &TForm2::SchliessenBtn3Click);
    // Both calls need the page as it stands now: the first sets AutostartBox, the second extends
    // the grid, moves SchliessenBtn3 and chains the tab order to AutostartBox.
    AutostartAnzeigen();
    LinkwahlFeldAufbauen();
}

void TForm2::StartbenutzerAnzeigen() {
    const std::array<QRadioButton*, 4> knoepfe = {RadioButton1, RadioButton2, RadioButton3,
                                                  RadioButton4};
    // Buttons 2 to 4 are hidden first, so that one whose user has been removed does not stay
    // behind. Button 1 always stays visible, as its name is read without a check of Anzahl.
    for (int i = 1; i < 4; ++i)
        knoepfe[static_cast<size_t>(i)]->setVisible(false);
    RadioButton1->setText(BenutzerName(z_.Daten.benutzer(1)));
    // Stops at the last user or at the fourth button, whichever comes first. With Anzahl 2 only
    // button 2 joins the first.
    for (int i = 2; i <= z_.Daten.Anzahl && i <= 4; ++i) {
        knoepfe[static_cast<size_t>(i - 1)]->setText(BenutzerName(z_.Daten.benutzer(i)));
        knoepfe[static_cast<size_t>(i - 1)]->setVisible(true);
    }
    // A checked radio button cannot be unchecked while it is exclusive.
    for (QRadioButton* k : knoepfe) {
        k->setAutoExclusive(false);
        k->setChecked(false);
    }
    const int start = z_.Daten.Startbenutzer;
    // Start user 3 checks knoepfe[2]. A number outside 1 to 4 leaves all four unchecked instead of
    // reaching beyond the array.
    if (start >= 1 && start <= 4) knoepfe[static_cast<size_t>(start - 1)]->setChecked(true);
    // Exclusive again only now that the right button is set, so that the user can check just one.
    for (QRadioButton* k : knoepfe)
        k->setAutoExclusive(true);
}

void TForm2::CheckBox1Click() {
    z_.VordergrundSetzen(CheckBox1->isChecked());
}

void TForm2::MiniStartBoxClick() {
    // Stored as the number 1 or 0, not as a bool.
    z_.Daten.MinimiertStarten = MiniStartBox->isChecked() ? 1 : 0;
}

// An entry that starts another program (a moved or another build) shows half
// ticked; the next click ticks the box and writes the entry anew.
void TForm2::AutostartAnzeigen() {
    // Receives the command of the entry, which the tool tip names when another program would be
    // started.
    QString befehl;
    const Autostart stand = AutostartLesen(QCoreApplication::applicationFilePath(), &befehl);
    // The third state is allowed only while the entry is out of date; otherwise a click just
    // switches between on and off. From half ticked (1) a click moves on to ticked (2), so
    // AutostartBoxClick sees isChecked() as true and writes the entry for this program.
    AutostartBox->setTristate(stand == Autostart::Veraltet);
    AutostartBox->setCheckState(stand == Autostart::Aktuell    ? Qt::Checked
                                : stand == Autostart::Veraltet ? Qt::PartiallyChecked
                                                               : Qt::Unchecked);
    AutostartBox->setToolTip(
        stand == Autostart::Veraltet
            ? QStringLiteral("Beim Anmelden wird ein anderes Programm gestartet: %1").arg(befehl)
            : QStringLiteral("Kostenkrake beim Anmelden starten, damit keine Verbindung "
                             "ungezählt bleibt"));
}

void TForm2::AutostartBoxClick() {
    const Ergebnis g =
        AutostartSetzen(QCoreApplication::applicationFilePath(), AutostartBox->isChecked());
    if (!g.ok())
        plattform().dialoge->nachricht(
            QStringLiteral("Der Autostart-Eintrag „%1“ konnte nicht geändert werden: %2")
                .arg(AutostartPfad(), g.grund()));
    // Read back even after a failure, so the box shows what the entry really is and not what was
    // clicked.
    AutostartAnzeigen();
}

// The four radio handlers pass their fixed number, 1 to 4, which fits the one-byte field.
void TForm2::StartbenutzerSetzen(int nr) {
    z_.Daten.Startbenutzer = static_cast<uint8_t>(nr);
}

void TForm2::RadioButton1Click() {
    StartbenutzerSetzen(1);
}
void TForm2::RadioButton2Click() {
    StartbenutzerSetzen(2);
}
void TForm2::RadioButton3Click() {
    StartbenutzerSetzen(3);
}
void TForm2::RadioButton4Click() {
    StartbenutzerSetzen(4);
}

void TForm2::SchliessenBtn3Click() {
    close();
}

void TForm2::URLLabel1Click() {
    plattform().oeffner->oeffnen(URLLabel1->text());
}
void TForm2::URLLabel2Click() {
    plattform().oeffner->oeffnen(URLLabel2->text());
}

} // namespace kk
