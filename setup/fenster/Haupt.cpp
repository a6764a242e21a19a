/*
 * Runs the window in which the user picks or creates the target directory. "Weiter" stores the
 * choice in Zielverzeichnis, hides this window and runs Form3; the other ways out lead to
 * SetupBeenden. The directory, the end flag and the window pointers are globals, shared with the
 * other setup windows.
 */
#include "Haupt.h"
#include "Knoepfe.h"

#include "Seams.h"
#include "Verzeichnisliste.h"
#include "copy.h"

#include <QCoreApplication>
#include <QFile>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

#include <cerrno>
#include <sys/stat.h>

namespace kk::setup {

QString Zielverzeichnis;
bool SetupBeendet = false;
// The window pointers are null until they are set from outside; BitBtn1Click tests Form3 before
// using it.
TForm1* Form1 = nullptr;
TForm2* Form2 = nullptr;
TForm3* Form3 = nullptr;

// exit() only tells the event loops to stop and then returns, so code after a call of this
// function still runs. The flag is set first, so that whatever runs as the loops unwind can
// already see it.
void SetupBeenden() {
    SetupBeendet = true;
    QCoreApplication::exit(0);
}

TForm1::TForm1(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("TForm1"));
    setWindowTitle(QStringLiteral("Setup - Kostenkrake"));
    resize(331, 225);

    Label1 = new QLabel(QStringLiteral("Installieren nach:"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    DriveComboBox1 = new TDriveComboBox(this);
    DriveComboBox1->setObjectName(QStringLiteral("DriveComboBox1"));
    DirectoryListBox1 = new TDirectoryListBox(this);
    DirectoryListBox1->setObjectName(QStringLiteral("DirectoryListBox1"));
    // Both lists must exist before they are linked.
    DriveComboBox1->setDirList(DirectoryListBox1);

    Button1 = Knopf(this, "Button1", QStringLiteral("&Neues Verzeichnis"));
    BitBtn1 = WeiterKnopf(this);
    BitBtn2 = AbbrechenKnopf(this);

    auto* knoepfe = new QHBoxLayout;
    knoepfe->addWidget(Button1);
    knoepfe->addStretch();
    knoepfe->addWidget(BitBtn1);
    knoepfe->addWidget(BitBtn2);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Label1);
    layout->addWidget(DriveComboBox1);
    layout->addWidget(DirectoryListBox1, 1);
    layout->addLayout(knoepfe);

    connect(Button1, &QPushButton::clicked, this, &TForm1::Button1Click);
    connect(BitBtn1, &QPushButton::clicked, this, &TForm1::BitBtn1Click);
    connect(BitBtn2, &QPushButton::clicked, this, &TForm1::BitBtn2Click);
}

void TForm1::Button1Click() {
    const QString antwort = plattform().dialoge->eingabe(
        QStringLiteral("Neues Verzeichnis"),
        QStringLiteral("Bitte geben Sie den Namen für das neue Verzeichnis an:"),
        QStringLiteral("Kostenkrake"));
    const QString alt = DirectoryListBox1->Directory();
    // At the root this gives "//Kostenkrake", which Linux resolves like "/Kostenkrake".
    const QString neu = alt + QLatin1Char('/') + antwort;
    // An empty answer skips mkdir and leads back to the current directory. One level is made, with
    // 0777 cut down by the umask. A name already taken fails too: EEXIST shows as "I/O-Fehler 17"
    // on Linux.
    if (!antwort.isEmpty() && ::mkdir(QFile::encodeName(neu).constData(), 0777) != 0) {
        // Saved at once, since the calls that build and show the message may overwrite errno.
        const int fehler = errno;
        plattform().dialoge->ausnahme(QStringLiteral("I/O-Fehler %1").arg(fehler));
        return;
    }
    DirectoryListBox1->Update();
    DirectoryListBox1->setDirectory(neu);
    DirectoryListBox1->Update();
}

void TForm1::BitBtn1Click() {
    // Stored before Form3 runs, because the later steps read the target from here.
    Zielverzeichnis = DirectoryListBox1->Directory();
    hide();
    // exec() runs its own event loop, so this slot returns only after Form3 has closed.
    if (Form3) Form3->exec();
}

void TForm1::BitBtn2Click() {
    plattform().dialoge->nachricht(
        QStringLiteral("Abbruch durch den Benutzter. Setup wird beendet"));
    SetupBeenden();
}

// Ends the setup without the message that BitBtn2Click shows.
void TForm1::reject() {
    SetupBeenden();
    QDialog::reject();
}

} // namespace kk::setup
