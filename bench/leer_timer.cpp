// A bare Qt program with one window and one 1000 ms timer: the yardstick for
// the main program's cost while it idles.
#include <QApplication>
#include <QLabel>
#include <QTimer>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QLabel fenster(QStringLiteral("0"));
    fenster.show();
    int takte = 0;
    QTimer takt;
    QObject::connect(&takt, &QTimer::timeout, [&] { fenster.setNum(++takte); });
    takt.start(1000);
    return QApplication::exec();
}
