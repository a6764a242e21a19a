/*
 * Decides whether a program's data belongs in the program's own folder by testing for marker files
 * there. The mark that DatenMarkeSetzen writes is the first one DatenNebenProgramm looks for, and
 * it outranks the checks on location and build tree.
 */
#include "Datenort.h"

#include <QFile>
#include <QFileInfo>

namespace kk {

namespace {

bool traegt(const QString& ordner, const char* name) {
    return QFileInfo::exists(ordner + QLatin1Char('/') + QLatin1String(name));
}

} // namespace

bool UnterUsr(const QString& pfad) {
    // The slash in the second test keeps a sibling such as /usrlocal out.
    return pfad == QLatin1String("/usr") || pfad.startsWith(QLatin1String("/usr/"));
}

bool DatenNebenProgramm(const QString& programm) {
    const QFileInfo info(programm);
    if (!info.isDir() || !info.isWritable()) return false;
    if (traegt(programm, kDatenMarke)) return true;
    // The canonical path resolves links, so a folder linked into /usr counts as /usr.
    return traegt(programm, "Daten.kkd") && !traegt(programm, kBauMarke) &&
           !UnterUsr(info.canonicalFilePath());
}

bool DatenMarkeSetzen(const QString& ordner) {
    QFile marke(ordner + QLatin1Char('/') + QLatin1String(kDatenMarke));
    if (!marke.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
    const QByteArray text = QStringLiteral("Von setup eingerichtet: Kostenkrake führt seine Daten "
                                           "in diesem Ordner.\n")
                                .toUtf8();
    return marke.write(text) == text.size() && marke.flush();
}

} // namespace kk
