#pragma once
// Tables as CSV for German spreadsheets: UTF-8 with a byte-order mark, ';'
// between fields, every line ended by CR LF. A field that holds ';', '"' or a
// line break is put in quotes, its quotes doubled; no other is.
#include <QByteArray>
#include <QList>
#include <QStringList>

namespace kk {

QByteArray CsvDokument(const QStringList& kopf, const QList<QStringList>& zeilen);

} // namespace kk
