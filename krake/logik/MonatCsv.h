#pragma once
// A month's connections as CSV for German spreadsheets: UTF-8 with a
// byte-order mark, semicolons, decimal commas, oldest connection first.
#include "Records.h"

#include <QByteArray>
#include <QStringList>

namespace kk {

// Header line and one line per listed entry (up to the first free one, at
// most `hoechstens`), lines ended by CR LF. No day or month lines.
// One connection's fields, as the CSV holds them and the table shows them:
// date "05.03.2000", time of day "14:03:07", duration "25:00:00", whole
// seconds, costs with a decimal comma, the tariff's name as it is.
QStringList BuchungsFelder(const TVerbindung& v);

QByteArray MonatAlsCsv(const TMonat& monat, size_t hoechstens = kVerbindungenProMonat);

} // namespace kk
