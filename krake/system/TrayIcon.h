#pragma once
// The program's icon in the notification area: tooltip and picture, the mouse
// notifications turned into events, the popup menu (while the program is
// hidden, or always where the area opens it itself), and the application's
// minimise and restore hooks. The area behind it is Qt's tray (XEmbed) or
// the program's own StatusNotifierItem.
#include "Arbeitsumgebung.h"
#include "Ereignisse.h"
#include "TrayAnbieter.h"

#include <QIcon>
#include <QMenu>
#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace kk {

class QtTray;
class SniSymbol;

// Shift state: bit 0 shift, 1 alt, 2 ctrl, 3 left, 4 right, 5 middle button.
using TShiftState = unsigned;
inline constexpr TShiftState ssShift = 1u << 0;
inline constexpr TShiftState ssAlt = 1u << 1;
inline constexpr TShiftState ssCtrl = 1u << 2;
inline constexpr TShiftState ssLeft = 1u << 3;
inline constexpr TShiftState ssRight = 1u << 4;
inline constexpr TShiftState ssMiddle = 1u << 5;

enum class TMouseButton { mbLeft, mbRight, mbMiddle };

using TMouseMoveEvent = std::function<void(QObject* Sender, TShiftState Shift, int X, int Y)>;
using TMouseEvent =
    std::function<void(QObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y)>;

// A message as the icon's dispatch receives it; Result is the answer.
struct TMessage {
    unsigned Msg = 0;
    quintptr WParam = 0;
    qintptr LParam = 0;
    qintptr Result = 0;
};

// Message numbers the dispatch knows.
inline constexpr unsigned WM_QUERYENDSESSION = 17;
inline constexpr unsigned WM_ENDSESSION = 22;
inline constexpr unsigned WM_TRAYNOTIFY = 1025; // the icon's callback message
inline constexpr qintptr WM_MOUSEMOVE = 512;
inline constexpr qintptr WM_LBUTTONDOWN = 513;
inline constexpr qintptr WM_LBUTTONUP = 514;
inline constexpr qintptr WM_LBUTTONDBLCLK = 515;
inline constexpr qintptr WM_RBUTTONDOWN = 516;
inline constexpr qintptr WM_RBUTTONUP = 517;
inline constexpr qintptr WM_RBUTTONDBLCLK = 518;
inline constexpr qintptr WM_MBUTTONDOWN = 519;
inline constexpr qintptr WM_MBUTTONUP = 520;
inline constexpr qintptr WM_MBUTTONDBLCLK = 521;

// Notification area commands and flags.
inline constexpr int NIM_ADD = 0;
inline constexpr int NIM_MODIFY = 1;
inline constexpr int NIM_DELETE = 2;
inline constexpr unsigned NIF_MESSAGE = 1;
inline constexpr unsigned NIF_ICON = 2;
inline constexpr unsigned NIF_TIP = 4;
inline constexpr int TipLaenge = 63;

// What is handed to the notification area with every command.
struct TNotifyIconData {
    unsigned uFlags = 0;
    unsigned uCallbackMessage = 0;
    QIcon hIcon;
    QString szTip; // at most TipLaenge characters
};

// The keyboard's shift, ctrl and alt keys as a shift state.
TShiftState ShiftState();

class TTrayIcon : public QObject {
    Q_OBJECT
public:
    // Adds the icon with the application's icon and title (unless told to
    // wait for Hinzufuegen) and hooks AppMinimize/AppRestore into the
    // application object. The icon goes into a notification area as soon as
    // one exists, also one that appears later.
    explicit TTrayIcon(QObject* AOwner, bool sofortHinzufuegen = true);
    // Adds the icon held back at creation; nothing when it is there already.
    void Hinzufuegen();
    // Removes the icon and takes the hooks off the application where they are
    // still the installed ones.
    ~TTrayIcon() override;

    QString Hint() const { return FHint; }
    virtual void SetHint(const QString& Value);
    QIcon Icon() const { return FIcon; }
    virtual void SetIcon(const QIcon& Value);
    // Not owned; cleared when the menu is destroyed.
    QMenu* PopupMenu() const { return FPopupMenu; }
    void SetPopupMenu(QMenu* Value);
    // The limit is reached: the icon asks for attention where the area can.
    void SetAufmerksamkeit(bool Value);

    TNotifyEvent OnClick;
    TNotifyEvent OnDblClick;
    TNotifyEvent OnMinimize;
    TMouseMoveEvent OnMouseMove;
    TMouseEvent OnMouseDown;
    TMouseEvent OnMouseUp;
    TNotifyEvent OnRestore;

    virtual void PopupAtCursor();
    virtual void Click();
    virtual void DblClick();
    virtual void RemoveIcon();
    virtual void MouseMove(TShiftState Shift, int X, int Y);
    virtual void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y);
    virtual void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y);
    // Dispatch of session and mouse messages; sets Message.Result.
    virtual void WndProc(TMessage& Message);
    virtual void UpdateIcon();
    virtual void Minimize();
    virtual void Restore();

    void AppMinimize() { Minimize(); }
    void AppRestore() { Restore(); }

    // True while the icon is shown in a notification area: it was added, has
    // not been removed, and a notification area exists right now. Without it,
    // minimising must keep the window on the taskbar.
    bool Verfuegbar() const;

    // True where the icon is a StatusNotifierItem: its host sends one
    // activation for a click and never a double click, so a click is what
    // brings the program back there.
    bool KlickAktiviert() const { return FAnbieter && FAnbieter->klickAktiviert(); }

    // Which area carries the icon; nothing while the answer about a watcher
    // on the bus is still out.
    std::optional<TrayArt> Art() const { return FArt; }

    // Whether a bubble at the icon would show its text to someone.
    bool BlaseLesbar() const { return Verfuegbar() && FAnbieter->blaseLesbar(); }
    // Shows a notification at the icon; false, showing nothing, where no
    // bubble could show it (BlaseLesbar).
    virtual bool Meldung(const QString& Titel, const QString& Text);
    // The texts of the notifications shown since creation.
    const QStringList& Meldungen() const { return FMeldungen; }

    const TNotifyIconData& Symboldaten() const { return IconData; }
    // How often a notification area command (NIM_ADD, NIM_MODIFY, NIM_DELETE)
    // was given since creation.
    int ShellAufrufe(int Befehl) const;

    // Where the dispatch reads the shift state and the cursor's screen
    // position; tests put their own readers here.
    std::function<TShiftState()> ShiftStateLeser;
    std::function<QPoint()> CursorLeser;

    // Whether Qt's tray finds a notification area right now. Tests replace
    // it.
    static std::function<bool()> BereichPruefen;

protected:
    TNotifyIconData IconData;
    QIcon FIcon;
    QString FHint;
    QPointer<QMenu> FPopupMenu;
    bool FLeftDown = false;

private:
    bool ShellNotifyIcon(int Befehl);
    void Mausnachricht(qintptr Maus);
    void Aktiviert(TrayAktivierung Art);
    void Sitzungsende();
    // Chooses the area anew (at creation, and when a watcher comes or goes)
    // and moves the icon there with all it shows.
    void AnbieterWaehlen();
    void Uebertragen();
    void BereichGeaendert();

    SniSymbol* FSni = nullptr;
    QtTray* FQt = nullptr;
    TrayAnbieter* FAnbieter = nullptr;
    std::optional<TrayArt> FArt;
    bool FAngezeigt = false;
    bool FAufmerksamkeit = false;
    bool FWarVerfuegbar = false;
    int FAufrufe[3] = {0, 0, 0};
    QStringList FMeldungen;
};

} // namespace kk
