#pragma once
// A view's content printed or saved: one way for the month and the year, so
// their dialogs, questions and error boxes cannot drift apart.
#include "Exportformat.h"

#include <QByteArray>
#include <QFont>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

class QPrinter;
class QWidget;

namespace kk {

// What goes on paper, worked out once the print dialog was confirmed.
struct Druckvorlage {
    QStringList zeilen;
    QFont schrift;
    QString kopf; // heads every page: whose figures, which period
    QString was;  // names it in an error message: "Der Monat"
};

// Prepares the view's printer (made on first use) for the job `auftrag`,
// shows the print dialog and prints what `vorlage` yields; a failure is told
// in a box. False when the dialog was cancelled, so nothing was asked of
// `vorlage`.
bool Drucken(QWidget* eltern, std::unique_ptr<QPrinter>& drucker, const QString& auftrag,
             const std::function<Druckvorlage()>& vorlage);

// The file types a view offers and how a chosen name is completed.
struct Exportangebot {
    QString filter;
    ExportZiel (*zielFuer)(const QString& datei, const QString& typ) = nullptr;
};
Exportangebot MonatExportangebot();
Exportangebot JahrExportangebot();

// The bytes of a file of the given type; nothing, with `grund` set, when
// they cannot be made.
using Exportinhalt = std::function<std::optional<QByteArray>(Exportformat, QString* grund)>;

// The save dialog with `vorschlag` as name, the question before a file is
// replaced, the file written in the type chosen; a failure is told in a box.
void Sichern(QWidget* eltern, const QString& vorschlag, const Exportangebot& angebot,
             const Exportinhalt& inhalt);

} // namespace kk
