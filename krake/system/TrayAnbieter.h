#pragma once
// What the tray icon needs of a notification area, whichever kind it is: the
// icon added and removed, its tooltip, picture and menu, and its activations.
#include <QIcon>
#include <QObject>
#include <QString>

class QMenu;

namespace kk {

// How the area reports a use of the icon.
enum class TrayAktivierung { Klick, Doppelklick, Kontext, Mitte };

class TrayAnbieter : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    virtual void zeigen() = 0;
    virtual void verbergen() = 0;
    // Both cost nothing when nothing changed.
    virtual void tooltipSetzen(const QString& text) = 0;
    virtual void symbolSetzen(const QIcon& bild) = 0;
    // The menu the area opens by itself; not owned. Areas that leave the
    // menu to the program ignore it.
    virtual void menueSetzen(QMenu* menue) = 0;
    // The limit is reached: the icon asks for attention, where the area can.
    virtual void aufmerksamkeitSetzen(bool) {}

    // Whether an area shows the icon right now.
    virtual bool bereichDa() const = 0;
    // One activation for a click, never a double click.
    virtual bool klickAktiviert() const = 0;
    // The area opens the menu itself, whether the window is shown or not.
    virtual bool menueImmer() const = 0;
    // Whether a bubble at the icon shows its text to the user.
    virtual bool blaseLesbar() const = 0;
    virtual void blase(const QString& titel, const QString& text) = 0;

signals:
    void aktiviert(TrayAktivierung art);
    // An area took the icon or let it go.
    void bereichGeaendert();
};

} // namespace kk
