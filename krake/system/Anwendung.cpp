#include "Anwendung.h"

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
