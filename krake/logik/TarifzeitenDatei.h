#pragma once
// The text of Tarifzeiten.json: the bands of the tariffs, readable and
// editable by the user, beside the tariff file.
#include "Tageszeiten.h"

#include <QByteArray>
#include <QString>

#include <optional>

namespace kk {

// Reads the file's text. An entry counts for slot `nummer` only while that
// slot holds a tariff of the same name; other entries are left out. Nothing
// when the text does not have the file's shape; `grund` then says why.
// Entries for a freed or renamed slot are left out and, when `verworfen` is
// given, named there ("Tarif 3 „Ortstarif“").
std::optional<TarifzeitenTabelle> TarifzeitenDekodieren(const QByteArray& text,
                                                        const TTarife& tarife, QString* grund,
                                                        QStringList* verworfen = nullptr);

// The file's text for the used slots that have bands; keys the program does
// not know are written back as they were read.
QByteArray TarifzeitenKodieren(const TarifzeitenTabelle& tabelle, const TTarife& tarife);

// Whether the table has anything that must reach the file.
bool TarifzeitenZuSchreiben(const TarifzeitenTabelle& tabelle, const TTarife& tarife);

} // namespace kk
