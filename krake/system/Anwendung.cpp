#include "Anwendung.h"

#include "Arbeitsumgebung.h"

#include <QWidget>

namespace kk {

Anwendung& Anwendung::instanz() {
    static Anwendung a;
    return a;
}

void Anwendung::Minimieren() {
    minimiert_ = true;
    if (OnMinimize) OnMinimize();
}

void Anwendung::Wiederherstellen() {
    if (!minimiert_) return;
    minimiert_ = false;
    if (Hauptfenster) {
        // A window hidden while minimised is first shown minimised: the window
        // manager then takes it with all its states, on top among them;
        // restored at once, it came back without them. A compositor that
        // keeps its minimise to itself would keep such a window minimised.
        if (Hauptfenster->isHidden() && Hauptfenster->isMinimized() &&
            ArbeitsumgebungLesen().minimierenGemeldet)
            Hauptfenster->show();
        Hauptfenster->showNormal();
        Hauptfenster->raise();
        Hauptfenster->activateWindow();
    }
    if (OnRestore) OnRestore();
}

bool Anwendung::FensterSichtbar() const {
    return Hauptfenster && Hauptfenster->isVisible();
}

void Anwendung::Zuruecksetzen() {
    OnMinimize = nullptr;
    OnRestore = nullptr;
    Hauptfenster = nullptr;
    minimiert_ = false;
}

} // namespace kk
