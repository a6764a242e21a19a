#include "Anwendung.h"

#include "Arbeitsumgebung.h"

#include <QApplication>
#include <QWidget>

#include <algorithm>
#include <vector>

namespace kk {

namespace {

int tiefe(const QWidget* w) {
    int n = 0;
    for (const QWidget* p = w->parentWidget(); p; p = p->parentWidget())
        ++n;
    return n;
}

// Boxes that were open when the window went come back with it: they block
// the window, and left minimised they leave nothing to click.
void BoxenZurueckholen() {
    QWidget* oben = QApplication::activeModalWidget();
    if (!oben) return;
    std::vector<QWidget*> boxen;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && w->windowModality() != Qt::NonModal) boxen.push_back(w);
    std::stable_sort(boxen.begin(), boxen.end(), [oben](QWidget* a, QWidget* b) {
        if ((a == oben) != (b == oben)) return b == oben;
        return tiefe(a) < tiefe(b);
    });
    for (QWidget* w : boxen) {
        if (w->isMinimized()) w->showNormal();
        w->raise();
    }
    oben->activateWindow();
}

} // namespace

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
    BoxenZurueckholen();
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
