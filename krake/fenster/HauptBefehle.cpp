// The main window's menus, the icon's commands, minimising and restoring.
#include "Anwendung.h"
#include "Arbeitsumgebung.h"
#include "Dateien.h"
#include "Haupt.h"
#include "Info.h"
#include "Konto.h"
#include "Seams.h"
#include "Settings.h"
#include "TrayIcon.h"

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QMenu>
#include <QMenuBar>

namespace kk {

namespace {

QAction* eintrag(QMenu* menue, const char* name, const QString& text) {
    QAction* a = menue->addAction(text);
    a->setObjectName(QLatin1String(name));
    return a;
}

} // namespace

void TForm1::MenuesAnlegen() {
    Kostenkrake1 = MainMenu1->addMenu(QStringLiteral("&Kostenkrake"));
    Kostenkrake1->setObjectName(QStringLiteral("Kostenkrake1"));
    Konto1 = eintrag(Kostenkrake1, "Konto1", QStringLiteral("Konto"));
    Einstellungen1 = eintrag(Kostenkrake1, "Einstellungen1", QStringLiteral("&Einstellungen"));
    Info1 = eintrag(Kostenkrake1, "Info1", QStringLiteral("&Info"));
    N1 = Kostenkrake1->addSeparator();
    N1->setObjectName(QStringLiteral("N1"));
    Beenden1 = eintrag(Kostenkrake1, "Beenden1", QStringLiteral("&Beenden"));
    connect(Konto1, &QAction::triggered, this, &TForm1::Konto1Click);
    connect(Einstellungen1, &QAction::triggered, this, &TForm1::Einstellungen1Click);
    connect(Info1, &QAction::triggered, this, &TForm1::Info1Click);
    connect(Beenden1, &QAction::triggered, this, &TForm1::Beenden1Click);

    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    ffnen1 = eintrag(PopupMenu1, "ffnen1", QStringLiteral("Öffnen"));
    Beenden2 = eintrag(PopupMenu1, "Beenden2", QStringLiteral("Beenden"));
    connect(ffnen1, &QAction::triggered, this, &TForm1::ffnen1Click);
    connect(Beenden2, &QAction::triggered, this, &TForm1::Beenden2Click);
}

void TForm1::Konto1Click() {
    if (Form4) Form4->exec();
}

void TForm1::Einstellungen1Click() {
    if (Form2) Form2->exec();
}

void TForm1::Info1Click() {
    if (Form3) Form3->exec();
}

void TForm1::Beenden1Click() {
    close();
}

void TForm1::ffnen1Click() {
    Anwendung::instanz().Wiederherstellen();
}

void TForm1::TrayIcon1Click(QObject*) {
    if (TrayIcon1 && TrayIcon1->KlickAktiviert()) NachVorne();
}

void TForm1::TrayIcon1DblClick(QObject*) {
    Anwendung::instanz().Wiederherstellen();
}

void TForm1::Beenden2Click() {
    // Ends at once: the closing steps do not run. A running connection is
    // booked and saved all the same (once, without a question).
    if (fuehrung_.online() && !geschlossen_) {
        VerbindungBeenden();
        // A failure leaves the booking journaled for the next start.
        (void)fuehrung_.festschreiben(Melden::Nicht);
    }
    geschlossen_ = true;
    QCoreApplication::exit(0);
}

void TForm1::URLLabelClick() {
    plattform().oeffner->oeffnen(QStringLiteral(KK_HOMEPAGE));
}

void TForm1::HideOnMinimize() {
    // Without a notification area the window stays on the taskbar, so the
    // program can always be brought back. So does a window minimised while a
    // box of it is open: the box takes the icon's clicks away.
    const bool boxOffen = isVisible() && QApplication::activeModalWidget();
    if (TrayIcon1 && TrayIcon1->Verfuegbar() && !boxOffen) {
        hide();
    } else if (!isVisible()) {
        showMinimized();
    }
}

void TForm1::Anzeigen() {
    if (startMinimiert_)
        Anwendung::instanz().Minimieren();
    else
        show();
}

void TForm1::NachVorne() {
    // Before sign-in nothing but the password box may show.
    if (!angemeldet_) {
        if (QWidget* box = QApplication::activeModalWidget()) {
            box->raise();
            box->activateWindow();
        }
        return;
    }
    // A compositor that does not tell when it minimised the window brings
    // back only a window that is mapped anew.
    if (!ArbeitsumgebungLesen().minimierenGemeldet && isVisible() && !isActiveWindow() &&
        !QApplication::activeModalWidget())
        hide();
    if (Anwendung::instanz().Minimiert()) {
        Anwendung::instanz().Wiederherstellen();
    } else {
        show();
        raise();
        activateWindow();
    }
}

} // namespace kk
