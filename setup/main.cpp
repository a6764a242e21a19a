#include "Haupt.h"

#include <QApplication>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Setup - Kostenkrake"));
    kk::setup::TForm1 form;
    form.show();
    return QApplication::exec();
}
