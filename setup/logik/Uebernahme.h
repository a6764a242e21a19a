#pragma once
// Data files found in the target directory: size test, conversion of the
// earlier layout, the deletion question for files of unknown size.
#include <QString>
#include <QStringList>

namespace kk::setup {

// Length of the file in bytes; -1 when it cannot be opened.
qint64 DateiGroesse(const QString& pfad);

// Classify and convert the account file / tariff file at pfad. The copy of
// the original that a conversion keeps is added to `aufbewahrt`. false when
// the size of the file cannot be taken: the user has been told (with the
// copies kept so far) and the setup has to end.
bool DatenUebernehmen(const QString& pfad, QStringList* aufbewahrt = nullptr);
bool TarifeUebernehmen(const QString& pfad, QStringList* aufbewahrt = nullptr);

// The paragraph that tells the user where the originals of converted files
// are kept; empty when none were.
QString AufbewahrtHinweis(const QStringList& aufbewahrt);

} // namespace kk::setup
