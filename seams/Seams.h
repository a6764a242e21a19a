#pragma once
// The few places where the program meets the platform. Production code reaches
// the platform only through these; tests put doubles in their place.
#include "Verbrauch.h"

#include <QString>
#include <QtGlobal>

#include <optional>

namespace kk {

class Uhr {
public:
    virtual ~Uhr() = default;
    // Wall-clock local date-time as days since 1899-12-30.
    virtual double jetzt() const = 0;
    // Monotonic milliseconds, for elapsed online time.
    virtual qint64 monotonMs() const = 0;
    // Names this boot of the machine: monotonic times of one boot compare.
    virtual QString bootId() const = 0;
};

class LinkAbfrage {
public:
    virtual ~LinkAbfrage() = default;
    // Address text of the counted link (the one "Überwachte Verbindung"
    // chooses), or "".
    virtual QString ipText() = 0;
    // Interface index of that link, or 0.
    virtual int linkIndex() = 0;
    // Name, kind and NetworkManager id of that link; an empty name without one.
    virtual LinkAngaben angaben() { return {}; }
    // The byte counters of the link `linkIndex`, where they can be read (also
    // the last ones of a link that has just gone). Counters lower than at a
    // connection's start, in either direction, belong to a link reset or
    // re-created since: a new connection, never a negative volume.
    virtual std::optional<Volumen> zaehler(int linkIndex) {
        Q_UNUSED(linkIndex);
        return std::nullopt;
    }
};

class Dialoge {
public:
    virtual ~Dialoge() = default;
    // Plain message: caption is the application title, one "OK" button.
    virtual void nachricht(const QString& text) = 0;
    // Confirmation box, caption "Bestätigen", "&Ja"/"&Nein"; true for Ja.
    virtual bool bestaetigung(const QString& text) = 0;
    // Warning box, caption "Warnung", "&Ja"/"&Nein"; true for Ja.
    virtual bool warnung(const QString& text) = 0;
    // Error box, caption "Fehler", one "Abbrechen" button.
    virtual void fehlerbox(const QString& text) = 0;
    // The application's standard error box for a failed operation: caption is
    // the application title, one "OK" button.
    virtual void ausnahme(const QString& text) = 0;
    // Question after a failed save at closing: "Wiederholen" (true) or
    // "Ohne Speichern beenden" (false).
    virtual bool wiederholen(const QString& text) = 0;
    // Input box; "Abbrechen" returns the proposed text.
    virtual QString eingabe(const QString& titel, const QString& prompt,
                            const QString& vorschlag) = 0;
    // Password box echoing '*'; nullopt for "Abbrechen".
    virtual std::optional<QString> kennwort(const QString& titel, const QString& prompt) = 0;
    // A notice that does not wait: shown without a modal loop, it returns at
    // once, so timers and counting go on while it is open.
    virtual void hinweis(const QString& text) = 0;
};

class LinkOeffner {
public:
    virtual ~LinkOeffner() = default;
    // A web address without scheme gets https://; mailto links stay as they are.
    virtual void oeffnen(const QString& adresse) = 0;
};

class DatenVerzeichnis {
public:
    virtual ~DatenVerzeichnis() = default;
    // Directory of the data files, without trailing '/'.
    virtual QString pfad() const = 0;
    // What the user must learn about where the data lives, once; empty for
    // nothing.
    virtual QString hinweis() const { return {}; }
    // Whether the folder is its user's alone: every file the program makes
    // there is then 0600, whatever the umask.
    virtual bool privat() const { return false; }
};

struct Plattform {
    Uhr* uhr = nullptr;
    LinkAbfrage* link = nullptr;
    Dialoge* dialoge = nullptr;
    LinkOeffner* oeffner = nullptr;
    DatenVerzeichnis* verzeichnis = nullptr;
};

// The seams in use; main() fills it with the real ones, tests with doubles.
Plattform& plattform();

} // namespace kk
