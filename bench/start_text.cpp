// The bare program with one line of text instead of the empty window: not a
// yardstick of the goal, but it shows what loading and drawing a font costs
// any program that shows text.
#include <QApplication>
#include <QLabel>
#include <QTimer>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QLabel fenster(QStringLiteral("00:00:00"));
    fenster.show();
    QTimer::singleShot(0, &app, &QCoreApplication::quit);
    return QApplication::exec();
}
