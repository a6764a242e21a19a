#pragma once
// What the JSON side files share with the data files: telling the user, the
// name of a kept copy, and failed saves told once per file.
#include "Dateien.h"

#include <QByteArray>
#include <QString>

#include <functional>

namespace kk {

void Sagen(const QString& text);
// A free name beside `pfad` for a kept copy: ".gesichert", ".gesichert2", ...
QString KopieName(const QString& pfad);
QString SystemFehler(int fehler);
// A failed save of `pfad`, told once until a save of it works again.
Gespeichert Fehlschlag(const QString& pfad, const QString& grund, Melden melden);
// A save of `pfad` worked: its next failure is told again.
void Gelungen(const QString& pfad);

// A JSON side file beside the data files.
struct Nebendatei {
    QString pfad;
    // Takes the text over; false with `grund` set when it has not the
    // file's shape.
    std::function<bool(const QByteArray& text, QString& grund)> uebernehmen;
    // What holds while the file cannot be used, for the message: "jetzt"
    // when a copy was kept, "bisDahin" while the file stays as it is.
    QString folgeJetzt;
    QString folgeBisDahin;
};

// Reads the file. A missing one is no error. One that cannot be read or is
// refused is kept as a copy and the user told; without a copy it is never
// overwritten, until it could be kept after all.
void NebendateiLaden(const Nebendatei& datei);

// Writes the text from `kodieren` with the data files' safety rules. A
// missing file is created only when `zuSchreiben`.
Gespeichert NebendateiSpeichern(const QString& pfad, bool zuSchreiben,
                                const std::function<QByteArray()>& kodieren, Melden melden);

void NebendateienZuruecksetzen();

} // namespace kk
