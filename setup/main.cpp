/*
 * Starts the setup: a command line that yields an exit code ends the program before any
 * application object exists. Otherwise the dialogs, the program-group service and three forms are
 * set up, and the event loop's result becomes the exit code.
 */
#include "DdeGespraech.h"
#include "Haupt.h"
#include "Haupt2.h"
#include "Plattform.h"
#include "Programmgruppen.h"
#include "Programmstart.h"
#include "Symbol.h"
#include "copy.h"

#include <QApplication>

using namespace kk;
using namespace kk::setup;

int main(int argc, char* argv[]) {
    if (const auto ende =
            BefehlszeileAusfuehren(argc, argv, QStringLiteral(KK_VERSION), SetupTexte()))
        return *ende;
    AnzeigeFehlerAbfangen(SetupTexte());
    QApplication app(argc, argv);
    AnzeigeFehlerFreigeben();
    QApplication::setApplicationName(QStringLiteral("Setup - Kostenkrake"));
    QApplication::setWindowIcon(ProgrammSymbol());
    // The setup ends only through SetupBeenden, also while all its windows
    // are hidden between two steps.
    QApplication::setQuitOnLastWindowClosed(false);

    QtDialoge dialoge;
    plattform().dialoge = &dialoge;

    ProgrammgruppenDienst dienst(MenueOrte::ausUmgebung());
    DienstGespraech gespraech(dienst);

    Form1 = new TForm1;
    Form2 = new TForm2(&gespraech);
    Form3 = new TForm3;
    Form1->show();
    const int ergebnis = QApplication::exec();
    // Deleted by hand while the application object and the conversation that Form2 was given still
    // exist.
    delete Form3;
    delete Form2;
    delete Form1;
    return ergebnis;
}
