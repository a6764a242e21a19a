#pragma once
// Real implementations of the seams.
#include "Seams.h"

class QTranslator;
class QWidget;

namespace kk {

// The parent of every box: the open modal dialog or box, else the main
// window, hidden or not (never the tray icon's own window, which the closing
// deletes); a program without a main window takes the active window, else
// its newest visible one.
QWidget* ObersterFenster();
void HauptfensterSetzen(QWidget* fenster);

// Loads Qt's own German texts: the interface is German whatever the
// desktop's language, Qt's dialogs and menus too.
bool QtDeutschLaden(QTranslator& uebersetzer);

class SystemUhr : public Uhr {
public:
    double jetzt() const override;
    qint64 monotonMs() const override;
    QString bootId() const override;
};

class QtDialoge : public Dialoge {
public:
    void nachricht(const QString& text) override;
    bool bestaetigung(const QString& text) override;
    bool warnung(const QString& text) override;
    void fehlerbox(const QString& text) override;
    void ausnahme(const QString& text) override;
    bool wiederholen(const QString& text) override;
    QString eingabe(const QString& titel, const QString& prompt, const QString& vorschlag) override;
    std::optional<QString> kennwort(const QString& titel, const QString& prompt) override;
    void hinweis(const QString& text) override;
};

class DesktopLinkOeffner : public LinkOeffner {
public:
    void oeffnen(const QString& adresse) override;
};

// Web address handed to the desktop: a scheme is added where none is given.
QString vollstaendigeAdresse(const QString& adresse);

} // namespace kk
