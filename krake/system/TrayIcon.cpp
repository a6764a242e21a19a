#include "TrayIcon.h"

#include "Anwendung.h"
#include "Arbeitsumgebung.h"
#include "SniLeiste.h"
#include "Symbol.h"

#include <QCursor>
#include <QGuiApplication>
#include <QMenu>
#include <QSessionManager>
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

    // Qt chooses its kind of tray with the first icon, for the whole run.
    FKlickAktiviert = ArbeitsumgebungLesen().sniTray;
    FSymbol = new QSystemTrayIcon(this);
    FSymbol->setObjectName(QStringLiteral("Symbol"));
    connect(FSymbol, &QSystemTrayIcon::activated, this, &TTrayIcon::Aktiviert);
    // A panel that restarts shows the icon again.
    if (FKlickAktiviert)
        connect(new SniLeiste(this), &SniLeiste::symbolFehlt, this, [this] {
            if (!FAngezeigt) return;
            FSymbol->hide();
            FSymbol->show();
        });

    const QString titel = QGuiApplication::applicationDisplayName();
    IconData.hIcon = FIcon;
    IconData.szTip = Tooltip(titel);
    IconData.uFlags = NIF_MESSAGE | NIF_ICON;
    if (!titel.isEmpty()) IconData.uFlags |= NIF_TIP;
    IconData.uCallbackMessage = WM_TRAYNOTIFY;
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

bool TTrayIcon::Verfuegbar() const {
    return FAngezeigt && BereichPruefen && BereichPruefen();
}

bool TTrayIcon::ShellNotifyIcon(int Befehl) {
    ++FAufrufe[Befehl];
    switch (Befehl) {
    case NIM_ADD:
    case NIM_MODIFY: {
        // Only what changed goes to the desktop: a new tooltip each second
        // must not send the icon's pictures along.
        const QString tip = (IconData.uFlags & NIF_TIP) ? IconData.szTip : QString();
        if (Befehl == NIM_ADD || FSymbol->toolTip() != tip) FSymbol->setToolTip(tip);
        if (Befehl == NIM_ADD || FSymbol->icon().cacheKey() != IconData.hIcon.cacheKey())
            FSymbol->setIcon(IconData.hIcon);
        // Nobody looks at a modify's result, and asking the desktop whether
        // it has a notification area is not free: not each second.
        if (Befehl == NIM_MODIFY) return FAngezeigt;
        // Shown even without a notification area: Qt docks the icon as soon
        // as one appears (a panel started after the program).
        FSymbol->show();
        FAngezeigt = true;
        return Verfuegbar();
    }
    case NIM_DELETE:
        FSymbol->hide();
        FAngezeigt = false;
        return true;
    default:
        return false;
    }
}

bool TTrayIcon::Meldung(const QString& Titel, const QString& Text) {
    if (!Verfuegbar()) return false;
    FSymbol->showMessage(Titel, Text, QSystemTrayIcon::Information);
    FMeldungen << Text;
    return true;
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
    if (FPopupMenu && !Anwendung::instanz().FensterSichtbar())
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

void TTrayIcon::Aktiviert(QSystemTrayIcon::ActivationReason Grund) {
    // Qt reports whole clicks; each becomes the press and release the
    // dispatch expects. A double click is the second press of two clicks.
    auto senden = [this](qintptr maus) {
        TMessage m{WM_TRAYNOTIFY, 0, maus, 0};
        WndProc(m);
    };
    switch (Grund) {
    case QSystemTrayIcon::Trigger:
        senden(WM_LBUTTONDOWN);
        senden(WM_LBUTTONUP);
        break;
    case QSystemTrayIcon::DoubleClick:
        senden(WM_LBUTTONDBLCLK);
        senden(WM_LBUTTONUP);
        break;
    case QSystemTrayIcon::Context:
        senden(WM_RBUTTONDOWN);
        senden(WM_RBUTTONUP);
        break;
    case QSystemTrayIcon::MiddleClick:
        senden(WM_MBUTTONDOWN);
        senden(WM_MBUTTONUP);
        break;
    default:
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
    if (QWidget* fenster = Anwendung::instanz().Hauptfenster) fenster->showNormal();
    if (OnRestore) OnRestore(this);
}

} // namespace kk
