#pragma once
// A one-sheet OpenDocument spreadsheet (.ods), built in memory: typed cells
// (numbers, dates, times of day, durations, text), formulas with the value
// they yield, and columns as wide as their longest text.
#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace kk {

// How a cell's value is typed and shown.
enum class OdsArt {
    Leer,
    Text,
    Anzahl,    // whole number
    Dezimal1,  // number with one decimal
    Betrag,    // number with two decimals (DM)
    Datum,     // date; the value counts days since 1899-12-30
    MonatJahr, // date shown as month name and year ("März 2000")
    Uhrzeit,   // time of day; the value is the fraction of a day
    Dauer,     // duration: exact days as a number, shown with all its hours (25:00:00)
};

struct OdsZelle {
    OdsArt art = OdsArt::Leer;
    double wert = 0;
    QString text;   // a text cell's text; other cells: what it shows, for the width
    QString formel; // OpenFormula without "of:=", e.g. "SUM([.E2:.E9])"; `wert` is its result
};

OdsZelle OdsText(const QString& text);
OdsZelle OdsWert(OdsArt art, double wert, const QString& gezeigt);
OdsZelle OdsFormel(OdsArt art, const QString& formel, double wert, const QString& gezeigt);

struct OdsTabelle {
    QString name;                  // the sheet's name
    QStringList kopf;              // the header row, bold
    QList<QList<OdsZelle>> zeilen; // rows under the header
};

// "[.E2:.E9]": a cell range of the same sheet in formula form; rows count
// from 1 (the header), columns from 0.
QString OdsBereich(int spalte, int vonZeile, int bisZeile);

// The whole .ods file; nothing, with `grund` set, when packing it fails.
std::optional<QByteArray> OdsDokument(const OdsTabelle& tabelle, QString* grund = nullptr);

} // namespace kk
