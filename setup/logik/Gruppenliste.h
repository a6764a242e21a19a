#pragma once
// The group list as the program-group service sends it.
#include <QString>
#include <QStringList>

namespace kk::setup {

// Names from the "Groups" answer: each runs up to the next carriage return
// (or the end); an empty name ends the walk; the next name starts two
// characters after the end of the last, past its CR LF.
QStringList GruppenZerlegen(const QString& antwort);

// The list without exact repeats: first occurrence kept, order kept.
QStringList OhneWiederholungen(const QStringList& namen);

} // namespace kk::setup
