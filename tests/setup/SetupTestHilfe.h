#pragma once
// Helpers for the installer's window tests.
#include "DdeGespraech.h"
#include "Haupt.h"

#include <QCoreApplication>
#include <QStringList>
#include <QTimer>

namespace kk::setup::pruefung {

// A conversation that records what was sent and answers "Groups" from a script.
class AufzeichnendesGespraech : public DdeGespraech {
public:
    Antwort gruppen;
    QStringList protokoll; // "link PROGMAN PROGMAN", "open", "request Groups", "close"
    QStringList befehle;   // executed command texts
    // Commands starting with one of these are refused, for the reason given.
    QStringList abgelehnt;
    QString grund = QStringLiteral("Der Dienst lehnt ab.");

    void VerbindungSetzen(const QString& dienst, const QString& thema) override {
        protokoll << QStringLiteral("link ") + dienst + QLatin1Char(' ') + thema;
    }
    void Oeffnen() override { protokoll << QStringLiteral("open"); }
    Antwort Anfordern(const QString& element) override {
        protokoll << QStringLiteral("request ") + element;
        return gruppen;
    }
    Ergebnis Ausfuehren(const QString& befehl) override {
        befehle << befehl;
        for (const QString& anfang : abgelehnt)
            if (befehl.startsWith(anfang)) return Ergebnis::Fehler(grund);
        return {};
    }
    void Schliessen() override { protokoll << QStringLiteral("close"); }
};

// Ending the setup stops every message loop of the process. A test that ended
// it lets the application run once so later modal windows work again.
inline void SetupZuruecksetzen() {
    if (SetupBeendet) {
        QTimer::singleShot(0, [] { QCoreApplication::exit(0); });
        QCoreApplication::exec();
    }
    SetupBeendet = false;
    Zielverzeichnis.clear();
    Form1 = nullptr;
    Form2 = nullptr;
    Form3 = nullptr;
}

} // namespace kk::setup::pruefung
