#include "TrayIcon.h"

#include "Anwendung.h"
#include "QtTray.h"
#include "SniSymbol.h"
#include "Symbol.h"

#include <QCursor>
#include <QGuiApplication>
#include <QMenu>
#include <QSessionManager>
#include <QSystemTrayIcon>
#include <QWidget>

namespace kk {

namespace {

// The hooks the component puts into the application object; their type lets
// the destructor recognise its own hooks and leave others in place.
struct AnwendungsHaken {
    TTrayIcon* symbol;
    bool minimieren;
    void operator()() const {
        if (minimieren)
            symbol->AppMinimize();
        else
            symbol->AppRestore();
    }
};

void HakenAbnehmen(std::function<void()>& haken, const TTrayIcon* symbol) {
    const auto* h = haken.target<AnwendungsHaken>();
    if (h && h->symbol == symbol) haken = nullptr;
}

QString Tooltip(const QString& text) {
    QString tip = text.left(TipLaenge);
    // Never leave half of a character behind.
    if (tip.size() == TipLaenge && tip.back().isHighSurrogate()) tip.chop(1);
    return tip;
}

} // namespace

std::function<bool()> TTrayIcon::BereichPruefen = [] {
    return QSystemTrayIcon::isSystemTrayAvailable();
};

TShiftState ShiftState() {
    const Qt::KeyboardModifiers tasten = QGuiApplication::queryKeyboardModifiers();
    TShiftState s = 0;
    if (tasten & Qt::ShiftModifier) s |= ssShift;
    if (tasten & Qt::ControlModifier) s |= ssCtrl;
    if (tasten & Qt::AltModifier) s |= ssAlt;
    return s;
}

TTrayIcon::TTrayIcon(QObject* AOwner, bool sofortHinzufuegen)
    : QObject(AOwner), ShiftStateLeser(&ShiftState), CursorLeser([] { return QCursor::pos(); }) {
    FIcon = QGuiApplication::windowIcon();
    // The tray shows nothing for an empty picture.
    if (FIcon.isNull()) FIcon = ProgrammSymbol();

    // Where the program can serve a StatusNotifierItem, the answer whether a
    // watcher is there comes later; the icon waits for it.
    if (SniPlattform(QGuiApplication::platformName()) && SniSymbol::BusDa()) {
        FSni = new SniSymbol(this);
        connect(FSni, &SniSymbol::watcherGeaendert, this, &TTrayIcon::AnbieterWaehlen);
    }

    const QString titel = QGuiApplication::applicationDisplayName();
    IconData.hIcon = FIcon;
    IconData.szTip = Tooltip(titel);
    IconData.uFlags = NIF_MESSAGE | NIF_ICON;
    if (!titel.isEmpty()) IconData.uFlags |= NIF_TIP;
    IconData.uCallbackMessage = WM_TRAYNOTIFY;
    AnbieterWaehlen();
    if (sofortHinzufuegen) ShellNotifyIcon(NIM_ADD);

    // Installed even without a notification area: Minimize then leaves the
    // window where it is, and restoring still reports to the owner.
    Anwendung& anwendung = Anwendung::instanz();
    anwendung.OnMinimize = AnwendungsHaken{this, true};
    anwendung.OnRestore = AnwendungsHaken{this, false};

    if (qGuiApp)
        connect(qGuiApp, &QGuiApplication::commitDataRequest, this,
                [this](QSessionManager&) { Sitzungsende(); });
}

TTrayIcon::~TTrayIcon() {
    ShellNotifyIcon(NIM_DELETE);
    Anwendung& anwendung = Anwendung::instanz();
    HakenAbnehmen(anwendung.OnMinimize, this);
    HakenAbnehmen(anwendung.OnRestore, this);
}

int TTrayIcon::ShellAufrufe(int Befehl) const {
    return Befehl >= NIM_ADD && Befehl <= NIM_DELETE ? FAufrufe[Befehl] : 0;
}

void TTrayIcon::Hinzufuegen() {
    if (!FAngezeigt) ShellNotifyIcon(NIM_ADD);
}

void TTrayIcon::AnbieterWaehlen() {
    if (FSni && !FSni->watcherBekannt()) return;
    const bool watcher = FSni && FSni->watcherDa();
    const TrayArt art =
        TrayWaehlen(FArt.value_or(TrayArt::Qt), watcher, FArt && FQt && FQt->belegt());
    if (FArt == art) return;
    TrayAnbieter* alt = FAnbieter;
    if (art == TrayArt::Sni) {
        FAnbieter = FSni;
    } else {
        // Created only when needed: on X11 Qt chooses its kind of tray with
        // its first icon, for the whole run.
        if (!FQt) FQt = new QtTray(this);
        FAnbieter = FQt;
    }
    FArt = art;
    connect(FAnbieter, &TrayAnbieter::aktiviert, this, &TTrayIcon::Aktiviert, Qt::UniqueConnection);
    connect(FAnbieter, &TrayAnbieter::bereichGeaendert, this, &TTrayIcon::BereichGeaendert,
            Qt::UniqueConnection);
    if (alt) alt->verbergen();
    Uebertragen();
    BereichGeaendert();
}

void TTrayIcon::BereichGeaendert() {
    const bool da = Verfuegbar();
    if (da == FWarVerfuegbar) return;
    FWarVerfuegbar = da;
    // The program was minimised before the icon had its area, or lost it:
    // minimised anew, it hides now or comes onto the taskbar.
    Anwendung& anwendung = Anwendung::instanz();
    if (anwendung.Minimiert() && anwendung.OnMinimize) anwendung.OnMinimize();
}

void TTrayIcon::Uebertragen() {
    if (!FAnbieter) return;
    FAnbieter->tooltipSetzen((IconData.uFlags & NIF_TIP) ? IconData.szTip : QString());
    FAnbieter->symbolSetzen(IconData.hIcon);
    FAnbieter->menueSetzen(FPopupMenu);
    FAnbieter->aufmerksamkeitSetzen(FAufmerksamkeit);
    if (FAngezeigt) FAnbieter->zeigen();
}

bool TTrayIcon::Verfuegbar() const {
    return FAngezeigt && FAnbieter && FAnbieter->bereichDa();
}

bool TTrayIcon::ShellNotifyIcon(int Befehl) {
    ++FAufrufe[Befehl];
    switch (Befehl) {
    case NIM_ADD:
        FAngezeigt = true;
        // Before the answer about a watcher no area is chosen: the one
        // chosen then shows the icon.
        Uebertragen();
        FWarVerfuegbar = Verfuegbar();
        return FWarVerfuegbar;
    case NIM_MODIFY:
        // Only what changed goes to the desktop: a new tooltip each second
        // must not send the icon's pictures along. Nobody looks at a
        // modify's result, and asking the desktop whether it has a
        // notification area is not free: not each second.
        if (FAnbieter) {
            FAnbieter->tooltipSetzen((IconData.uFlags & NIF_TIP) ? IconData.szTip : QString());
            FAnbieter->symbolSetzen(IconData.hIcon);
        }
        return FAngezeigt;
    case NIM_DELETE:
        if (FAnbieter) FAnbieter->verbergen();
        FAngezeigt = false;
        FWarVerfuegbar = false;
        return true;
    default:
        return false;
    }
}

bool TTrayIcon::Meldung(const QString& Titel, const QString& Text) {
    if (!BlaseLesbar()) return false;
    FAnbieter->blase(Titel, Text);
    FMeldungen << Text;
    return true;
}

void TTrayIcon::SetPopupMenu(QMenu* Value) {
    FPopupMenu = Value;
    if (FAnbieter) FAnbieter->menueSetzen(Value);
}

void TTrayIcon::SetAufmerksamkeit(bool Value) {
    if (Value == FAufmerksamkeit) return;
    FAufmerksamkeit = Value;
    if (FAnbieter) FAnbieter->aufmerksamkeitSetzen(Value);
}

void TTrayIcon::SetHint(const QString& Value) {
    if (Value == FHint) return;
    FHint = Value;
    IconData.szTip = Tooltip(Value);
    if (Value.isEmpty())
        IconData.uFlags &= ~NIF_TIP;
    else
        IconData.uFlags |= NIF_TIP;
    UpdateIcon();
}

void TTrayIcon::SetIcon(const QIcon& Value) {
    if (Value.cacheKey() == FIcon.cacheKey()) return;
    FIcon = Value;
    IconData.hIcon = Value;
    UpdateIcon();
}

void TTrayIcon::UpdateIcon() {
    ShellNotifyIcon(NIM_MODIFY);
}

void TTrayIcon::RemoveIcon() {
    ShellNotifyIcon(NIM_DELETE);
}

void TTrayIcon::PopupAtCursor() {
    // An area that opens the menu itself offers it always; one that leaves
    // it to the program gets it only while the program is hidden.
    const bool immer = FAnbieter && FAnbieter->menueImmer();
    if (FPopupMenu && (immer || !Anwendung::instanz().FensterSichtbar()))
        FPopupMenu->popup(CursorLeser ? CursorLeser() : QCursor::pos());
}

void TTrayIcon::Click() {
    if (OnClick) OnClick(this);
}

void TTrayIcon::DblClick() {
    if (OnDblClick) OnDblClick(this);
}

void TTrayIcon::MouseMove(TShiftState Shift, int X, int Y) {
    if (OnMouseMove) OnMouseMove(this, Shift, X, Y);
}

void TTrayIcon::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
    if (OnMouseDown) OnMouseDown(this, Button, Shift, X, Y);
}

void TTrayIcon::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
    if (OnMouseUp) OnMouseUp(this, Button, Shift, X, Y);
}

void TTrayIcon::WndProc(TMessage& Message) {
    Message.Result = 0;
    switch (Message.Msg) {
    case WM_QUERYENDSESSION:
        Message.Result = 1;
        break;
    case WM_ENDSESSION:
        if (Message.WParam != 0) RemoveIcon();
        break;
    case WM_TRAYNOTIFY:
        Mausnachricht(Message.LParam);
        break;
    default:
        break;
    }
}

void TTrayIcon::Mausnachricht(qintptr Maus) {
    if (Maus < WM_MOUSEMOVE || Maus > WM_MBUTTONDBLCLK) return;
    if (Maus == WM_LBUTTONDBLCLK || Maus == WM_RBUTTONDBLCLK || Maus == WM_MBUTTONDBLCLK) {
        DblClick();
        return;
    }
    const TShiftState shift = ShiftStateLeser ? ShiftStateLeser() : ShiftState();
    const QPoint p = CursorLeser ? CursorLeser() : QCursor::pos();
    switch (Maus) {
    case WM_MOUSEMOVE:
        MouseMove(shift, p.x(), p.y());
        break;
    case WM_LBUTTONDOWN:
        MouseDown(TMouseButton::mbLeft, shift | ssLeft, p.x(), p.y());
        FLeftDown = true;
        break;
    case WM_LBUTTONUP:
        if (FLeftDown) {
            FLeftDown = false;
            Click();
        }
        MouseUp(TMouseButton::mbLeft, shift | ssLeft, p.x(), p.y());
        break;
    case WM_RBUTTONDOWN:
        MouseDown(TMouseButton::mbRight, shift | ssRight, p.x(), p.y());
        PopupAtCursor();
        break;
    case WM_RBUTTONUP:
        MouseUp(TMouseButton::mbRight, shift | ssRight, p.x(), p.y());
        break;
    case WM_MBUTTONDOWN:
        MouseDown(TMouseButton::mbMiddle, shift | ssMiddle, p.x(), p.y());
        break;
    case WM_MBUTTONUP:
        MouseUp(TMouseButton::mbMiddle, shift | ssMiddle, p.x(), p.y());
        break;
    default:
        break;
    }
}

void TTrayIcon::Aktiviert(TrayAktivierung Art) {
    // The area reports whole clicks; each becomes the press and release the
    // dispatch expects. A double click is the second press of two clicks.
    auto senden = [this](qintptr maus) {
        TMessage m{WM_TRAYNOTIFY, 0, maus, 0};
        WndProc(m);
    };
    switch (Art) {
    case TrayAktivierung::Klick:
        senden(WM_LBUTTONDOWN);
        senden(WM_LBUTTONUP);
        break;
    case TrayAktivierung::Doppelklick:
        senden(WM_LBUTTONDBLCLK);
        senden(WM_LBUTTONUP);
        break;
    case TrayAktivierung::Kontext:
        senden(WM_RBUTTONDOWN);
        senden(WM_RBUTTONUP);
        break;
    case TrayAktivierung::Mitte:
        senden(WM_MBUTTONDOWN);
        senden(WM_MBUTTONUP);
        break;
    }
}

void TTrayIcon::Sitzungsende() {
    TMessage m{WM_ENDSESSION, 1, 0, 0};
    WndProc(m);
}

void TTrayIcon::Minimize() {
    // Without an icon to come back through, the window stays on the taskbar.
    QWidget* fenster = Anwendung::instanz().Hauptfenster;
    if (fenster && Verfuegbar()) fenster->hide();
    if (OnMinimize) OnMinimize(this);
}

void TTrayIcon::Restore() {
    // The application's restore has shown the window already: shown twice,
    // it flickers and comes back behind others on some window managers.
    QWidget* fenster = Anwendung::instanz().Hauptfenster;
    if (fenster && (fenster->isHidden() || fenster->isMinimized())) fenster->showNormal();
    if (OnRestore) OnRestore(this);
}

} // namespace kk
