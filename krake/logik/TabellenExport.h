#pragma once
// The month and the year as spreadsheets: the year as CSV like the month,
// and both as OpenDocument tables with typed cells and formula sums.
#include "Jahresbericht.h"
#include "Monatsspalten.h"
#include "Records.h"

#include <QByteArray>
#include <QString>

#include <optional>

namespace kk {

// Header, one row per listed connection (oldest first, at most
// `hoechstens`), a row "Grundgebühr" and a row "Im Monat" whose sums are
// formulas; the cost sum includes the base fee, as the month line does.
// The volume's columns, summed too, where a listed entry has a volume.
std::optional<QByteArray> MonatAlsOds(const TMonat& monat, size_t hoechstens, double grundgebuehr,
                                      QString* grund = nullptr,
                                      const Eintragsvolumen& volumen = {});

// UTF-8 with byte-order mark, ';', decimal commas, CR LF: the table of the
// year view, lines "Summe", "Durchschnitt" and the most expensive month included.
QByteArray JahrAlsCsv(const Jahresbericht& jahr);

// The same table; the months as dates, the three closing rows as formulas.
std::optional<QByteArray> JahrAlsOds(const Jahresbericht& jahr, QString* grund = nullptr);

} // namespace kk
