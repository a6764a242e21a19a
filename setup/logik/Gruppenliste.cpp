/*
 * Splits the service's group answer into names and removes repeats from a list of names.
 */
#include "Gruppenliste.h"

#include <QSet>

namespace kk::setup {

QStringList GruppenZerlegen(const QString& antwort) {
    QStringList namen;
    qsizetype pos = 0;
    while (pos < antwort.size()) {
        qsizetype ende = antwort.indexOf(QLatin1Char('\r'), pos);
        if (ende < 0) ende = antwort.size();
        if (ende == pos) break;
        namen << antwort.mid(pos, ende - pos);
        // Steps over CR and LF: in "A\r\nB\r\n" names start at 0 and 3, and position 6 ends the
        // loop.
        pos = ende + 2;
    }
    return namen;
}

QStringList OhneWiederholungen(const QStringList& namen) {
    QStringList ergebnis;
    QSet<QString> gesehen;
    for (const QString& n : namen) {
        if (gesehen.contains(n)) continue;
        gesehen.insert(n);
        ergebnis << n;
    }
    return ergebnis;
}

} // namespace kk::setup
