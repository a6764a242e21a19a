#include "Symbol.h"

#include "VerzoegertesSymbol.h"

#include <QDir>
#include <QImageReader>
#include <QPixmap>

namespace kk {

QIcon ProgrammSymbol() {
    // The sizes come from the file names (krake-SIZE.png), matched by hand: a
    // name filter would compile a regular expression.
    const QDir ordner(QStringLiteral(":/symbol"));
    QStringList dateien;
    QList<QSize> seiten;
    for (const QString& name : ordner.entryList(QDir::Files)) {
        if (!name.startsWith(QLatin1String("krake-")) || !name.endsWith(QLatin1String(".png")))
            continue;
        bool zahl = false;
        const int seite = QStringView(name).sliced(6, name.size() - 10).toInt(&zahl);
        if (!zahl) continue;
        dateien << ordner.filePath(name);
        seiten << QSize(seite, seite);
    }
    if (dateien.isEmpty()) return {};
    return VerzoegertesSymbol(
        [dateien] {
            // Read as PNG by name: guessing the format would load every
            // image plugin, the SVG one included.
            QIcon bilder;
            for (const QString& datei : dateien) {
                QImageReader leser(datei, "png");
                leser.setAutoDetectImageFormat(false);
                bilder.addPixmap(QPixmap::fromImage(leser.read()));
            }
            return bilder;
        },
        seiten);
}

} // namespace kk
