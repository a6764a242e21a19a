#pragma once
// A month's connections as CSV for German spreadsheets: UTF-8 with a
// byte-order mark, semicolons, decimal commas, oldest connection first.
#include "Monatsspalten.h"
#include "Records.h"

#include <QByteArray>

namespace kk {

// Header line and one line per listed entry (up to the first free one, at
// most `hoechstens`), in the month's columns (Monatsspalten.h); the
// volume's columns where a listed entry has one. No day or month lines.
QByteArray MonatAlsCsv(const TMonat& monat, size_t hoechstens = kVerbindungenProMonat,
                       const Eintragsvolumen& volumen = {});

} // namespace kk
