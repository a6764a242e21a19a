// Start-up of the main program up to its main window being shown, with the
// data files of the given directory; ends as soon as the window is on screen.
#include "Haupt.h"
#include "Info.h"
#include "Konto.h"
#include "Plattform.h"
#include "Settings.h"

#include <QApplication>
#include <QTimer>

namespace {
struct Verzeichnis : kk::DatenVerzeichnis {
    QString p;
    QString pfad() const override { return p; }
};
} // namespace

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Kostenkrake"));
    kk::SystemUhr uhr;
    kk::QtDialoge dialoge;
    kk::DesktopLinkOeffner oeffner;
    Verzeichnis verzeichnis;
    verzeichnis.p = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(".");
    kk::plattform() = {&uhr, nullptr, &dialoge, &oeffner, &verzeichnis};
    kk::Form1 = new kk::TForm1;
    if (!kk::Form1->FormCreate()) return 1;
    kk::Form2 = new kk::TForm2(kk::Form1);
    kk::Form3 = new kk::TForm3(kk::Form1);
    kk::Form4 = new kk::TForm4(kk::Form1);
    kk::Form1->show();
    QTimer::singleShot(0, &app, &QCoreApplication::quit);
    return QApplication::exec();
}
