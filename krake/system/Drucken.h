#pragma once
// Prints lines of text as one job: laid out over the whole printable area,
// wrapped at words, a new page whenever one is full.
#include <QString>
#include <QStringList>

#include <optional>

class QFont;
class QPrinter;

namespace kk {

// Returns nullopt when the job was handed to the printing system, else a
// German message with the reason.
std::optional<QString> ZeilenDrucken(QPrinter& drucker, const QStringList& zeilen,
                                     const QFont& schrift, const QString& auftrag);

} // namespace kk
