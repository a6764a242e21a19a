/*
 * Lets the user choose or create a program group and enters Kostenkrake in it through a
 * conversation with the group service. The constructor opens the conversation and fills the list,
 * the buttons send commands over it, and the destructor closes it. Each command's result decides
 * what follows: a failure is shown and the window stays for another try, while a successful entry
 * ends the setup. The program path comes from Zielverzeichnis, which must be set before "Weiter"
 * is pressed here.
 */
#include "Haupt2.h"
#include "Knoepfe.h"

#include "DdeGespraech.h"
#include "Gruppenbefehle.h"
#include "Gruppenliste.h"
#include "Haupt.h"
#include "Seams.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>

namespace kk::setup {

// gespraech must not be null, since FormCreate uses it untested. The window does not delete it,
// and it has to outlive the window because the destructor still closes it.
TForm2::TForm2(DdeGespraech* gespraech, QWidget* parent) : QDialog(parent), DDEClient(gespraech) {
    setObjectName(QStringLiteral("TForm2"));
    setWindowTitle(QStringLiteral("Setup - Verknüpfung"));
    resize(243, 110);

    Label1 = new QLabel(QStringLiteral("Programmgruppe:"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    ComboBox1 = new QComboBox(this);
    ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
    ComboBox1->setEditable(true);
    // Typed text names no group; only a chosen entry does.
    ComboBox1->setInsertPolicy(QComboBox::NoInsert);
    Button1 = Knopf(this, "Button1", QStringLiteral("&Neue Gruppe"));
    BitBtn1 = WeiterKnopf(this);
    BitBtn2 = AbbrechenKnopf(this);

    auto* layout = new QGridLayout(this);
    layout->addWidget(Label1, 0, 0, 1, 2);
    layout->addWidget(ComboBox1, 1, 0);
    layout->addWidget(Button1, 1, 1);
    auto* knoepfe = new QHBoxLayout;
    knoepfe->addStretch();
    knoepfe->addWidget(BitBtn1);
    knoepfe->addWidget(BitBtn2);
    layout->addLayout(knoepfe, 2, 0, 1, 2);

    // The edit field keeps the Return key from the dialog; it means "Weiter" here too.
    connect(ComboBox1->lineEdit(), &QLineEdit::returnPressed, BitBtn1, &QPushButton::click);
    connect(Button1, &QPushButton::clicked, this, &TForm2::Button1Click);
    connect(BitBtn1, &QPushButton::clicked, this, &TForm2::BitBtn1Click);
    connect(BitBtn2, &QPushButton::clicked, this, &TForm2::BitBtn2Click);

    // Comes last because it fills ComboBox1, which has to exist by then.
    FormCreate();
}

TForm2::~TForm2() {
    // After reject() this closes the conversation a second time, so Schliessen() has to bear being
    // called twice.
    FormClose();
}

void TForm2::FormCreate() {
    // The names are set before opening, since Oeffnen() takes none itself; the groups can be asked
    // for only after that.
    DDEClient->VerbindungSetzen(QStringLiteral("PROGMAN"), QStringLiteral("PROGMAN"));
    DDEClient->Oeffnen();
    GruppenLesen();
    // The answer may list groups twice; each is shown once.
    const QStringList gruppen = OhneWiederholungen([this] {
        QStringList l;
        for (int i = 0; i < ComboBox1->count(); ++i)
            l << ComboBox1->itemText(i);
        return l;
    }());
    // The texts were copied into gruppen above, so the list can be emptied and refilled from them.
    ComboBox1->clear();
    ComboBox1->addItems(gruppen);
    // The first group is preselected, so "Weiter" works at once; -1 stands for no choice when
    // there are no groups.
    ComboBox1->setCurrentIndex(gruppen.isEmpty() ? -1 : 0);
}

void TForm2::GruppenLesen() {
    ComboBox1->clear();
    // Without an answer the list stays empty, which later counts as no group chosen.
    if (const auto antwort = DDEClient->Anfordern(QStringLiteral("Groups")))
        ComboBox1->addItems(GruppenZerlegen(*antwort));
    QCoreApplication::processEvents();
    // Qt selects the first entry when an empty box is filled, so the choice is taken back here.
    // FormCreate then picks one itself; Button1Click leaves it open, and the next entry goes to
    // the group just made.
    ComboBox1->setCurrentIndex(-1);
}

void TForm2::FormClose() {
    if (DDEClient) DDEClient->Schliessen();
}

void TForm2::Button1Click() {
    const QString name = plattform().dialoge->eingabe(
        QStringLiteral("Neue Gruppe"),
        QStringLiteral("Bitte geben Sie einen Namen für die Gruppe ein"),
        QStringLiteral("Kostenkrake"));
    // The result is kept while the list is read again, so the user sees the current groups behind
    // a failure message. The name is sent as entered, even when empty; the answer decides whether
    // it will do.
    const Ergebnis angelegt =
        DDEClient->Ausfuehren(QString::fromStdString(CreateGroupBefehl(name.toStdString())));
    QCoreApplication::processEvents();
    GruppenLesen();
    if (!angelegt.ok())
        plattform().dialoge->nachricht(QStringLiteral("Die Programmgruppe \"") + name +
                                       QStringLiteral("\" konnte nicht angelegt werden.\n\n") +
                                       angelegt.grund());
}

void TForm2::BitBtn1Click() {
    Dialoge& d = *plattform().dialoge;
    // Goes by the index and not by the edit field, so typed text that matches no entry never
    // reaches the command as a group name.
    const int gewaehlt = ComboBox1->currentIndex();
    const QString gruppe = gewaehlt >= 0 ? ComboBox1->itemText(gewaehlt) : QString();
    // With the target "/opt/kk" this gives "/opt/kk/Krake".
    const QString programm = Zielverzeichnis + QStringLiteral("/Krake");
    const QString installiert = QStringLiteral("\n\nKostenkrake ist in \"") + Zielverzeichnis +
                                QStringLiteral("\" installiert und lässt sich von dort starten.");
    // The service adds an item to the group made active last, so the chosen
    // group is shown first. With none chosen the item goes to the group made
    // last, or to Zubehör.
    const Ergebnis gezeigt =
        DDEClient->Ausfuehren(QString::fromStdString(ShowGroupBefehl(gruppe.toStdString())));
    // A failure counts only if a group was chosen. With an empty name there was nothing to open,
    // and the entry is tried all the same.
    if (!gezeigt.ok() && !gruppe.isEmpty()) {
        d.nachricht(QStringLiteral("Die Programmgruppe \"") + gruppe +
                    QStringLiteral("\" konnte nicht geöffnet werden.\n\n") + gezeigt.grund() +
                    installiert +
                    QStringLiteral(" Bitte wählen Sie eine andere Gruppe oder beenden Sie Setup "
                                   "mit \"Abbrechen\"."));
        // Stops before the entry is added; otherwise it would land in whichever group was active
        // before.
        return;
    }
    // Has to follow the show command directly, because the command itself names no group.
    const Ergebnis eingetragen = DDEClient->Ausfuehren(
        QString::fromStdString(AddItemBefehl(programm.toStdString(), "Kostenkrake")));
    QCoreApplication::processEvents();
    if (!eingetragen.ok()) {
        // The window stays: the user may put things right and try again.
        d.nachricht(QStringLiteral("Der Menüeintrag für Kostenkrake konnte nicht angelegt "
                                   "werden.\n\n") +
                    eingetragen.grund() + installiert +
                    QStringLiteral(" Mit \"Weiter\" versuchen Sie es erneut, mit \"Abbrechen\" "
                                   "beenden Sie Setup."));
        // The next "Weiter" starts again with the show command, so the user may also pick another
        // group first.
        return;
    }
    d.nachricht(QStringLiteral("Installation beendet!"));
    // Reached only when the entry was made; the failures above return with the window still open.
    SetupBeenden();
}

void TForm2::BitBtn2Click() {
    plattform().dialoge->nachricht(
        QStringLiteral("Abbruch durch den Benutzter. Setup wird beendet"));
    // The conversation is left open here and closed by the destructor.
    SetupBeenden();
}

void TForm2::reject() {
    // Escape and the window's close control come here, without the message of BitBtn2Click. The
    // conversation is closed before the event loops are told to stop.
    FormClose();
    SetupBeenden();
    QDialog::reject();
}

} // namespace kk::setup
