#pragma once
// Data files found in the target directory: size test, conversion of the
// earlier layout, the deletion question for files of unknown size.
#include <QString>

namespace kk::setup {

// Length of the file in bytes; -1 when it cannot be opened.
qint64 DateiGroesse(const QString& pfad);

// Classify and convert the account file / tariff file at pfad. false when the
// size of the file cannot be taken: the user has been told and the setup has
// to end.
bool DatenUebernehmen(const QString& pfad);
bool TarifeUebernehmen(const QString& pfad);

} // namespace kk::setup
