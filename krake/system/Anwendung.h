#pragma once
// The application object: its minimise and restore notifications and the
// window that stands for the program on the taskbar (the main window).
#include <functional>

class QWidget;

namespace kk {

class Anwendung {
public:
    static Anwendung& instanz();

    // Notifications; whoever sets one replaces the handler set before.
    std::function<void()> OnMinimize;
    std::function<void()> OnRestore;

    // The window that carries the program on the taskbar.
    QWidget* Hauptfenster = nullptr;

    bool Minimiert() const { return minimiert_; }
    // The program was minimised (the main window reports it): runs OnMinimize.
    void Minimieren();
    // Restore operation: when minimised, shows the main window in its normal
    // state in front and runs OnRestore; otherwise does nothing.
    void Wiederherstellen();
    // Whether the application window is on the screen.
    bool FensterSichtbar() const;

    // Back to the start state, for tests.
    void Zuruecksetzen();

private:
    bool minimiert_ = false;
};

} // namespace kk
