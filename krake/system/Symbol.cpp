#include "Symbol.h"

#include <QDir>

namespace kk {

QIcon ProgrammSymbol() {
    // krake-SIZE.png, drawn from the SVG at build time.
    const QDir ordner(QStringLiteral(":/symbol"));
    QIcon symbol;
    for (const QString& name : ordner.entryList({QStringLiteral("krake-*.png")}, QDir::Files))
        symbol.addFile(ordner.filePath(name));
    return symbol;
}

} // namespace kk
