/*
 * Runs the print and save sequences for views that supply their content through callbacks. Each
 * sequence asks the user first and calls for the content only once nothing was cancelled or
 * refused. Failures end in the same kind of message box.
 */
#include "Ausgabe.h"

#include "Auswahldialoge.h"
#include "Drucken.h"
#include "Rtf.h"
#include "Seams.h"

#include <QPrinter>

namespace kk {

bool Drucken(QWidget* eltern, std::unique_ptr<QPrinter>& drucker, const QString& auftrag,
             const std::function<Druckvorlage()>& vorlage) {
    // The caller owns the printer, so later jobs use the same object again.
    if (!drucker) drucker = std::make_unique<QPrinter>(QPrinter::HighResolution);
    DruckerVorbereiten(*drucker, auftrag);
    if (!auswahldialoge()->druckDialog(eltern, *drucker)) return false;
    const Druckvorlage v = vorlage();
    const Ergebnis e = ZeilenDrucken(*drucker, v.zeilen, v.schrift, auftrag, v.kopf, v.was);
    if (!e.ok()) plattform().dialoge->ausnahme(e.grund());
    // True means the dialog was confirmed, even when printing then failed.
    return true;
}

Exportangebot MonatExportangebot() {
    return {ExportFilter(), &ExportZielFuer};
}

Exportangebot JahrExportangebot() {
    return {JahrExportFilter(), &JahrExportZielFuer};
}

void Sichern(QWidget* eltern, const QString& vorschlag, const Exportangebot& angebot,
             const Exportinhalt& inhalt) {
    QString typ;
    const QString datei = auswahldialoge()->speicherDatei(eltern, vorschlag, angebot.filter, &typ);
    if (datei.isEmpty()) return;
    const ExportZiel ziel = angebot.zielFuer(datei, typ);
    // Asks about the completed path, which is the one written, not the name as chosen.
    if (!ErsetzenErlaubt(ziel.pfad)) return;
    QString grund;
    const std::optional<QByteArray> bytes = inhalt(ziel.format, &grund);
    const Ergebnis e = ExportSchreiben(ziel.pfad, bytes, grund);
    if (!e.ok()) plattform().dialoge->ausnahme(e.grund());
}

} // namespace kk
