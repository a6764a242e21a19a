// Draws the program's SVG icon into PNG files of the given sizes at build
// time, so the program itself renders nothing at start and needs no SVG code.
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>

#include <cstdio>
#include <cstdlib>

int main(int argc, char* argv[]) {
    if (argc < 4) {
        std::fprintf(stderr, "Aufruf: symbolbilder SVG ZIELORDNER GROESSE...\n");
        return 2;
    }
    QSvgRenderer zeichner(QString::fromLocal8Bit(argv[1]));
    if (!zeichner.isValid()) {
        std::fprintf(stderr, "%s ist kein lesbares SVG\n", argv[1]);
        return 1;
    }
    for (int i = 3; i < argc; ++i) {
        const int seite = std::atoi(argv[i]);
        QImage bild(seite, seite, QImage::Format_ARGB32_Premultiplied);
        bild.fill(Qt::transparent);
        QPainter maler(&bild);
        zeichner.render(&maler);
        maler.end();
        const QString ziel =
            QStringLiteral("%1/krake-%2.png").arg(QString::fromLocal8Bit(argv[2])).arg(seite);
        if (!bild.save(ziel, "PNG")) {
            std::fprintf(stderr, "%s konnte nicht geschrieben werden\n", qPrintable(ziel));
            return 1;
        }
    }
    return 0;
}
