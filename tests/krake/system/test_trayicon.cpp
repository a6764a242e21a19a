// The tray icon's dispatch, tooltip, hooks and session handling. Offscreen has
// no notification area, so the area's presence is set through the component's
// check; the Qt tray object still receives tooltip and picture.
#include "Anwendung.h"
#include "OnlineSymbol.h"
#include "Symbol.h"
#include "TrayIcon.h"

#include <QApplication>
#include <QImage>
#include <QMenu>
#include <QSystemTrayIcon>
#include <QTest>
#include <QWidget>

#include <memory>

using namespace kk;

namespace {

// Gives the word the log uses for a button, so that expected lists can be plain strings such as
// "Down links". A value outside the three cases yields an empty string, and the log entry then
// fails the comparison.
QString Knopf(TMouseButton b) {
    switch (b) {
    case TMouseButton::mbLeft:
        return QStringLiteral("links");
    case TMouseButton::mbRight:
        return QStringLiteral("rechts");
    case TMouseButton::mbMiddle:
        return QStringLiteral("mitte");
    }
    return {};
}

// Fixed position that neu() gives the component as the cursor, so a menu opened there has a known
// place to be compared with.
const QPoint Cursor(40, 30);

} // namespace

// Drives the component from three sides: shell messages through WndProc, the Qt tray's activated
// signal, and the minimise and restore hooks of the application object. The handlers set by neu()
// write to one log, which is compared as a whole, so a wrong order or an extra event fails as
// surely as a missing one. The application object, the area check and the window icon are shared
// by the whole process, so init() and cleanup() have to bring them back to a known state around
// each test and each data row.
class TrayIconTest : public QObject {
    Q_OBJECT

    std::unique_ptr<QWidget> fenster;
    QStringList protokoll;
    // The area check as it was before the first test. It is static in the component, so a
    // replacement would outlast the test that set it.
    std::function<bool()> bereichEcht;

    // A component with every event logged; `bereich` says whether a
    // notification area exists.
    std::unique_ptr<TTrayIcon> neu(bool bereich = true) {
        // Set before the constructor runs, so the component gets the wanted answer from its first
        // check on. The value is copied into the lambda and stays fixed; a test that needs it to
        // change has to install its own check.
        TTrayIcon::BereichPruefen = [bereich] { return bereich; };
        auto t = std::make_unique<TTrayIcon>(nullptr);
        TTrayIcon* ich = t.get();
        // Adds an entry to the log when an event names another object as its sender, which breaks
        // the list comparison without a check in each test. The handlers keep copies of this
        // lambda, so it holds the raw pointer and not a reference to the local unique_ptr, which
        // is gone after the return.
        auto sender = [this, ich](QObject* s) {
            if (s != ich) protokoll << QStringLiteral("falscher Sender");
        };
        t->OnClick = [=, this](QObject* s) { sender(s), protokoll << QStringLiteral("Click"); };
        t->OnDblClick = [=, this](QObject* s) {
            sender(s), protokoll << QStringLiteral("DblClick");
        };
        t->OnMinimize = [=, this](QObject* s) {
            sender(s), protokoll << QStringLiteral("Minimize");
        };
        t->OnRestore = [=, this](QObject* s) { sender(s), protokoll << QStringLiteral("Restore"); };
        t->OnMouseMove = [=, this](QObject* s, TShiftState, int, int) {
            sender(s), protokoll << QStringLiteral("Move");
        };
        t->OnMouseDown = [=, this](QObject* s, TMouseButton b, TShiftState, int, int) {
            sender(s), protokoll << QStringLiteral("Down ") + Knopf(b);
        };
        t->OnMouseUp = [=, this](QObject* s, TMouseButton b, TShiftState, int, int) {
            sender(s), protokoll << QStringLiteral("Up ") + Knopf(b);
        };
        // Both readers get fixed answers, so the real keyboard and pointer of the machine cannot
        // change a result.
        t->ShiftStateLeser = [] { return TShiftState{0}; };
        t->CursorLeser = [] { return Cursor; };
        return t;
    }

    // Finds the Qt tray object among the component's children; null if there is none.
    static QSystemTrayIcon* qtSymbol(TTrayIcon& t) { return t.findChild<QSystemTrayIcon*>(); }

private slots:
    void initTestCase() { bereichEcht = TTrayIcon::BereichPruefen; }
    void init() {
        // The application object outlives each test, so it is reset before the new window is
        // entered as its main window. The display name is set again as well, because titel()
        // changes it and a new component takes its first tooltip from it.
        Anwendung::instanz().Zuruecksetzen();
        QGuiApplication::setApplicationDisplayName(QStringLiteral("Kostenkrake"));
        fenster = std::make_unique<QWidget>();
        Anwendung::instanz().Hauptfenster = fenster.get();
        fenster->show();
        protokoll.clear();
    }
    void cleanup() {
        // The application object is reset while the window it was given still exists; only then is
        // the window destroyed.
        Anwendung::instanz().Zuruecksetzen();
        fenster.reset();
        // Some tests install a check that refers to a local variable of theirs; left in place, it
        // would read that variable after its end.
        TTrayIcon::BereichPruefen = bereichEcht;
        QGuiApplication::setWindowIcon(QIcon());
    }

    // The rows fix the click rule: 513 logs the press and arms a click, and the next 514 logs
    // "Click" before "Up links" and uses the click up.
    void mausnachrichten_data() {
        QTest::addColumn<QList<int>>("nachrichten");
        QTest::addColumn<bool>("sichtbar");
        QTest::addColumn<QStringList>("erwartet");
        QTest::addColumn<bool>("menue");
        const QStringList klick{"Down links", "Click", "Up links"};
        const QStringList rechts{"Down rechts", "Up rechts"};
        QTest::newRow("linker Klick") << QList<int>{513, 514} << true << klick << false;
        // 515 logs only "DblClick", with no "Down" before it, and does not arm a click, so the
        // last 514 logs just "Up links".
        QTest::newRow("linker Doppelklick")
            << QList<int>{513, 514, 515, 514} << true
            << QStringList{"Down links", "Click", "Up links", "DblClick", "Up links"} << false;
        // The first 514 has used up the click armed by 513, so the second one reports the release
        // alone.
        QTest::newRow("zweites Loslassen ohne Klick")
            << QList<int>{513, 514, 514} << true
            << QStringList{"Down links", "Click", "Up links", "Up links"} << false;
        QTest::newRow("Loslassen ohne Druecken")
            << QList<int>{514} << true << QStringList{"Up links"} << false;
        QTest::newRow("linker Klick, Fenster verborgen")
            << QList<int>{513, 514} << false << klick << false;
        // This row and the next send the same messages and expect the same events; only the
        // window's visibility decides whether the menu opens.
        QTest::newRow("rechter Klick, Fenster sichtbar")
            << QList<int>{516, 517} << true << rechts << false;
        QTest::newRow("rechter Klick, Fenster verborgen")
            << QList<int>{516, 517} << false << rechts << true;
        QTest::newRow("mittlerer Klick")
            << QList<int>{519, 520} << false << QStringList{"Down mitte", "Up mitte"} << false;
        // A double click is reported without its button, so 518 and 521 leave the same entry.
        // Neither opens the menu, although the window is hidden.
        QTest::newRow("rechter und mittlerer Doppelklick")
            << QList<int>{518, 521} << false << QStringList{"DblClick", "DblClick"} << false;
        QTest::newRow("Mausbewegung") << QList<int>{512} << true << QStringList{"Move"} << false;
        // Values just outside the handled range, 511 and 522, and others far from it must cause no
        // event and no menu, even with the window hidden.
        QTest::newRow("fremde Mausnachrichten")
            << QList<int>{0, 511, 522, 1025} << false << QStringList{} << false;
    }

    // The shell's notifications reach the events in the documented order; the
    // menu opens at the cursor only while the window is hidden.
    void mausnachrichten() {
        QFETCH(QList<int>, nachrichten);
        QFETCH(bool, sichtbar);
        QFETCH(QStringList, erwartet);
        QFETCH(bool, menue);
        auto t = neu();
        QMenu menu;
        t->SetPopupMenu(&menu);
        // Visibility is set after the component was built, so it has to be looked up when a
        // message arrives and not remembered from construction.
        fenster->setVisible(sichtbar);
        for (const int n : nachrichten) {
            // Result starts at 7, so the zero checked below shows that WndProc wrote it and did
            // not merely leave it alone.
            TMessage m{WM_TRAYNOTIFY, 0, n, 7};
            t->WndProc(m);
            QCOMPARE(m.Result, qintptr{0});
        }
        QCOMPARE(protokoll, erwartet);
        // WndProc has returned by now and the menu is still open, so it has to be opened without
        // waiting for a choice.
        QCOMPARE(menu.isVisible(), menue);
        if (menue) QCOMPARE(menu.pos(), Cursor);
    }

    // One activation stands for several shell messages: Trigger gives the three entries of 513 and
    // 514, and DoubleClick the two of 515 and 514. Trigger followed by DoubleClick therefore logs
    // the same five entries as the double click in mausnachrichten_data().
    void qtAktivierung_data() {
        QTest::addColumn<QList<int>>("gruende");
        QTest::addColumn<bool>("sichtbar");
        QTest::addColumn<QStringList>("erwartet");
        QTest::addColumn<bool>("menue");
        QTest::newRow("Klick") << QList<int>{QSystemTrayIcon::Trigger} << true
                               << QStringList{"Down links", "Click", "Up links"} << false;
        QTest::newRow("Doppelklick")
            << QList<int>{QSystemTrayIcon::Trigger, QSystemTrayIcon::DoubleClick} << true
            << QStringList{"Down links", "Click", "Up links", "DblClick", "Up links"} << false;
        QTest::newRow("Kontext, Fenster sichtbar")
            << QList<int>{QSystemTrayIcon::Context} << true
            << QStringList{"Down rechts", "Up rechts"} << false;
        QTest::newRow("Kontext, Fenster verborgen")
            << QList<int>{QSystemTrayIcon::Context} << false
            << QStringList{"Down rechts", "Up rechts"} << true;
        QTest::newRow("mittlerer Klick") << QList<int>{QSystemTrayIcon::MiddleClick} << true
                                         << QStringList{"Down mitte", "Up mitte"} << false;
        QTest::newRow("unbekannt")
            << QList<int>{QSystemTrayIcon::Unknown} << false << QStringList{} << false;
    }

    // What the Qt tray reports goes through the same dispatch.
    void qtAktivierung() {
        QFETCH(QList<int>, gruende);
        QFETCH(bool, sichtbar);
        QFETCH(QStringList, erwartet);
        QFETCH(bool, menue);
        auto t = neu();
        QMenu menu;
        t->SetPopupMenu(&menu);
        fenster->setVisible(sichtbar);
        QSystemTrayIcon* s = qtSymbol(*t);
        QVERIFY(s);
        // The Qt tray must not hold the menu itself: it would then open it on its own, without
        // regard to whether the window is visible.
        QVERIFY(!s->contextMenu());
        // The signal is emitted by hand, since no real notification area is there to send it.
        for (const int g : gruende)
            emit s->activated(QSystemTrayIcon::ActivationReason(g));
        QCOMPARE(protokoll, erwartet);
        QCOMPARE(menu.isVisible(), menue);
    }

    // Buttons add their own flag to the keyboard state; every mouse event
    // carries the cursor position read when the message is handled.
    void shiftUndPosition() {
        auto t = neu();
        QStringList gesehen;
        auto merken = [&gesehen](const QString& was, TShiftState s, int x, int y) {
            gesehen << QStringLiteral("%1 %2 %3,%4").arg(was).arg(s).arg(x).arg(y);
        };
        // These replace the readers and mouse handlers from neu(), so the events of this test go
        // to `gesehen` and not to the log.
        t->ShiftStateLeser = [] { return ssShift | ssCtrl; };
        QPoint cursor(123, 45);
        // Captured by reference, so the steps made in the loop are seen by the component.
        t->CursorLeser = [&cursor] { return cursor; };
        t->OnMouseDown = [&](QObject*, TMouseButton b, TShiftState s, int x, int y) {
            merken(Knopf(b), s, x, y);
        };
        t->OnMouseUp = t->OnMouseDown;
        t->OnMouseMove = [&](QObject*, TShiftState s, int x, int y) {
            merken(QStringLiteral("move"), s, x, y);
        };
        // The cursor moves by (1, 2) after each message. A position kept from an earlier message
        // would show at once: the fifth message has to report 123 + 4 and 45 + 8, which is 127,53.
        // The move, fourth in line, carries the keyboard state alone, without a button flag.
        for (const int n : {513, 516, 519, 512, 520}) {
            TMessage m{WM_TRAYNOTIFY, 0, n, 0};
            t->WndProc(m);
            cursor += QPoint(1, 2);
        }
        // shift 1 + ctrl 4, plus left 8, right 16 or middle 32
        QCOMPARE(gesehen, (QStringList{"links 13 123,45", "rechts 21 124,47", "mitte 37 125,49",
                                       "move 5 126,51", "mitte 37 127,53"}));
    }

    void titel_data() {
        QTest::addColumn<QString>("titel");
        QTest::addColumn<unsigned>("flags");
        QTest::addColumn<QString>("tip");
        // 71 characters long, so the last 8 have to go and the tooltip ends in "Toolt".
        const QString lang = QStringLiteral("Kostenkrake mit einem sehr langen Titel, der nicht "
                                            "in den Tooltip passt");
        // Without a text the flags are 3, with one 7: the part worth 4 marks the tooltip as
        // present.
        QTest::newRow("leer") << QString() << 3u << QString();
        QTest::newRow("Kostenkrake")
            << QStringLiteral("Kostenkrake") << 7u << QStringLiteral("Kostenkrake");
        QTest::newRow("lang") << lang << 7u << lang.left(63);
    }

    // The application's title is the first tooltip; Hint stays empty.
    void titel() {
        QFETCH(QString, titel);
        QFETCH(unsigned, flags);
        QFETCH(QString, tip);
        QGuiApplication::setApplicationDisplayName(titel);
        // Makes sure the title took effect, above all the empty one, for which Qt could otherwise
        // fall back to the application's name.
        QCOMPARE(QGuiApplication::applicationDisplayName(), titel);
        auto t = neu();
        QCOMPARE(t->Symboldaten().uFlags, flags);
        QCOMPARE(t->Symboldaten().szTip, tip);
        QCOMPARE(t->Symboldaten().uCallbackMessage, 1025u);
        QCOMPARE(qtSymbol(*t)->toolTip(), tip);
        QCOMPARE(t->Hint(), QString());
        QCOMPARE(t->ShellAufrufe(NIM_ADD), 1);
        QVERIFY(t->Verfuegbar());
        QVERIFY(qtSymbol(*t)->isVisible());
    }

    void hinweis_data() {
        QTest::addColumn<QString>("hinweis");
        QTest::addColumn<unsigned>("flags");
        QTest::addColumn<QString>("tip");
        const QString siebzig = QStringLiteral("0123456789").repeated(7);
        // One visible character, four bytes in UTF-8 and two units in a QString.
        const QString smiley = QString::fromUtf8("\xF0\x9F\x98\x80");
        QTest::newRow("70 Zeichen") << siebzig << 7u << siebzig.left(63);
        QTest::newRow("63 Zeichen") << siebzig.left(63) << 7u << siebzig.left(63);
        QTest::newRow("Zeit und Kosten")
            << QStringLiteral("00:05:12 / 1,23 DM") << 7u << QStringLiteral("00:05:12 / 1,23 DM");
        QTest::newRow("leer") << QString() << 3u << QString();
        // 62 letters and the two units of the smiley make 64. A cut at 63 would leave half a
        // character, so the whole character is dropped and 62 remain.
        QTest::newRow("Zeichen an der Grenze")
            << QString(62, QLatin1Char('a')) + smiley << 7u << QString(62, QLatin1Char('a'));
    }

    // Each new hint reaches the area once, cut to 63 characters; Hint keeps
    // the whole text.
    void hinweis() {
        QFETCH(QString, hinweis);
        QFETCH(unsigned, flags);
        QFETCH(QString, tip);
        auto t = neu();
        // A first hint that differs from every row makes the second one a real change. Without it
        // the empty row would equal the initial Hint and cause no call; with it each row counts
        // exactly two.
        t->SetHint(QStringLiteral("vorher"));
        t->SetHint(hinweis);
        QCOMPARE(t->Hint(), hinweis);
        QCOMPARE(t->Symboldaten().uFlags, flags);
        QCOMPARE(t->Symboldaten().szTip, tip);
        QCOMPARE(qtSymbol(*t)->toolTip(), tip);
        QCOMPARE(t->ShellAufrufe(NIM_MODIFY), 2);
    }

    // Whether a hint is new is judged against the last Hint and not against the tooltip shown.
    // Setting an empty hint on a fresh component therefore changes nothing and leaves the title in
    // place.
    void gleicherHinweisOhneShellAufruf() {
        auto t = neu();
        // Hint starts empty although the tooltip shows the title.
        t->SetHint(QString());
        QCOMPARE(t->ShellAufrufe(NIM_MODIFY), 0);
        QCOMPARE(qtSymbol(*t)->toolTip(), QStringLiteral("Kostenkrake"));
        t->SetHint(QStringLiteral("00:00:01 / 0,09 DM"));
        t->SetHint(QStringLiteral("00:00:01 / 0,09 DM"));
        QCOMPARE(t->ShellAufrufe(NIM_MODIFY), 1);
    }

    void bild() {
        // The pixmap's content is never set and does not matter: the icons are compared by cache
        // key, which tells whether it is the same icon, not whether it looks the same.
        const QIcon anwendung(QPixmap(16, 16));
        QGuiApplication::setWindowIcon(anwendung);
        auto t = neu();
        QCOMPARE(t->Icon().cacheKey(), anwendung.cacheKey());
        // Setting the icon it already has must not reach the area.
        t->SetIcon(t->Icon());
        QCOMPARE(t->ShellAufrufe(NIM_MODIFY), 0);
        QPixmap rot(22, 22);
        rot.fill(Qt::red);
        const QIcon neues(rot);
        t->SetIcon(neues);
        QCOMPARE(t->ShellAufrufe(NIM_MODIFY), 1);
        QCOMPARE(t->Icon().cacheKey(), neues.cacheKey());
        QCOMPARE(qtSymbol(*t)->icon().cacheKey(), neues.cacheKey());

        // Without an application icon the program's own picture is used.
        QGuiApplication::setWindowIcon(QIcon());
        auto ohne = neu();
        QVERIFY(!ohne->Icon().isNull());
        QVERIFY(!qtSymbol(*ohne)->icon().isNull());
    }

    void sitzung_data() {
        QTest::addColumn<unsigned>("nachricht");
        QTest::addColumn<quintptr>("wparam");
        QTest::addColumn<qintptr>("antwort");
        QTest::addColumn<bool>("bleibt");
        // The question whether the session may end is answered with 1 and leaves the icon alone;
        // only the message that it does end, with a wparam other than zero, removes it.
        QTest::newRow("WM_QUERYENDSESSION") << 17u << quintptr{0} << qintptr{1} << true;
        QTest::newRow("WM_ENDSESSION 0") << 22u << quintptr{0} << qintptr{0} << true;
        QTest::newRow("WM_ENDSESSION 1") << 22u << quintptr{1} << qintptr{0} << false;
        // Any set bit counts as yes, so wparam must not be cut down or tested for its lowest bit
        // only.
        QTest::newRow("WM_ENDSESSION hohes Bit")
            << 22u << quintptr{0x80000000u} << qintptr{0} << false;
        QTest::newRow("andere Nachricht") << 16u << quintptr{1} << qintptr{0} << true;
    }

    // Session end removes the icon for good: later hints do not bring it back.
    void sitzung() {
        QFETCH(unsigned, nachricht);
        QFETCH(quintptr, wparam);
        QFETCH(qintptr, antwort);
        QFETCH(bool, bleibt);
        auto t = neu();
        // Result starts at 99, which no row expects, so an answer that was not written fails too.
        TMessage m{nachricht, wparam, 0, 99};
        t->WndProc(m);
        QCOMPARE(m.Result, antwort);
        QCOMPARE(t->ShellAufrufe(NIM_DELETE), bleibt ? 0 : 1);
        QCOMPARE(t->Verfuegbar(), bleibt);
        // A changed hint normally updates the icon, which makes it the likeliest way for a removed
        // one to come back.
        t->SetHint(QStringLiteral("00:00:02 / 0,09 DM"));
        QCOMPARE(qtSymbol(*t)->isVisible(), bleibt);
    }

    void minimieren_data() {
        QTest::addColumn<bool>("bereich");
        QTest::addColumn<bool>("entfernt");
        QTest::addColumn<bool>("verborgen");
        QTest::newRow("mit Infobereich") << true << false << true;
        QTest::newRow("ohne Infobereich") << false << false << false;
        QTest::newRow("Symbol entfernt") << true << true << false;
    }

    // The hooks hide the window only while the icon can bring it back.
    void minimieren() {
        QFETCH(bool, bereich);
        QFETCH(bool, entfernt);
        QFETCH(bool, verborgen);
        auto t = neu(bereich);
        if (entfernt) t->RemoveIcon();
        Anwendung::instanz().Minimieren();
        QCOMPARE(fenster->isVisible(), !verborgen);
        QCOMPARE(protokoll, QStringList{"Minimize"});
        // In two rows the window is still visible here; hiding it gives the restore something to
        // do in each of them.
        fenster->hide();
        Anwendung::instanz().Wiederherstellen();
        QVERIFY(fenster->isVisible());
        QCOMPARE(protokoll, (QStringList{"Minimize", "Restore"}));
    }

    // Without a notification area the icon waits for one: it counts as
    // available from the moment one appears, and no longer once it is gone.
    void ohneInfobereich() {
        bool bereich = false;
        // Captured by reference, unlike in neu(), so the area can appear and vanish during the
        // component's life.
        TTrayIcon::BereichPruefen = [&bereich] { return bereich; };
        auto t = std::make_unique<TTrayIcon>(nullptr);
        QVERIFY(!t->Verfuegbar());
        // The icon is handed over at construction even without an area. The count is still 1 once
        // the area is there, so availability comes from asking the check again and not from adding
        // the icon a second time.
        QCOMPARE(t->ShellAufrufe(NIM_ADD), 1);
        QVERIFY(qtSymbol(*t)->isVisible());
        QCOMPARE(qtSymbol(*t)->toolTip(), QStringLiteral("Kostenkrake"));
        bereich = true;
        QVERIFY(t->Verfuegbar());
        QCOMPARE(t->ShellAufrufe(NIM_ADD), 1);
        bereich = false;
        QVERIFY(!t->Verfuegbar());
    }

    // Held back at creation, the icon is added once, when asked.
    void spaeterHinzufuegen() {
        TTrayIcon::BereichPruefen = [] { return true; };
        // The second argument holds the icon back; the component then exists with its Qt tray
        // object, but counts as unavailable although there is an area.
        auto t = std::make_unique<TTrayIcon>(nullptr, false);
        QCOMPARE(t->ShellAufrufe(NIM_ADD), 0);
        QVERIFY(!t->Verfuegbar());
        QVERIFY(!qtSymbol(*t)->isVisible());
        t->Hinzufuegen();
        // The second call must do nothing, so a caller need not know whether the icon was added
        // already.
        t->Hinzufuegen();
        QCOMPARE(t->ShellAufrufe(NIM_ADD), 1);
        QVERIFY(t->Verfuegbar());
    }

    // Destruction takes off its own hooks and leaves a handler the owner set.
    void hakenNachZerstoerung() {
        auto& a = Anwendung::instanz();
        auto t = neu();
        QVERIFY(a.OnMinimize);
        QVERIFY(a.OnRestore);
        t.reset();
        QVERIFY(!a.OnMinimize);
        QVERIFY(!a.OnRestore);

        t = neu();
        int eigene = 0;
        // Takes the place of the component's own hook. The destructor has to notice this and clear
        // only OnRestore, which is still its own.
        a.OnMinimize = [&eigene] { ++eigene; };
        t.reset();
        QVERIFY(!a.OnRestore);
        QVERIFY(a.OnMinimize);
        // Calling the hook shows that the owner's handler itself survived, and not just some
        // handler.
        a.Minimieren();
        QCOMPARE(eigene, 1);
    }

    void besitzerGibtFrei() {
        auto besitzer = std::make_unique<QObject>();
        TTrayIcon::BereichPruefen = [] { return true; };
        // Held by QPointer and not by unique_ptr, because the owner deletes it as its child; a
        // second owner would delete it twice. This path has to take the hooks off as well, or the
        // application object would call into a destroyed component.
        QPointer<TTrayIcon> t = new TTrayIcon(besitzer.get());
        besitzer.reset();
        QVERIFY(t.isNull());
        QVERIFY(!Anwendung::instanz().OnMinimize);
    }

    void menueZuerstZerstoert() {
        auto t = neu();
        auto* menu = new QMenu;
        t->SetPopupMenu(menu);
        // The menu belongs to the caller, so it may go first; the component must then report null
        // and not a stale pointer.
        delete menu;
        QCOMPARE(t->PopupMenu(), nullptr);
        // With the window hidden a right click would open the menu, which makes this the case
        // where a stale pointer would be used. Only the event may remain.
        fenster->hide();
        TMessage m{WM_TRAYNOTIFY, 0, WM_RBUTTONDOWN, 0};
        t->WndProc(m);
        QCOMPARE(protokoll, QStringList{"Down rechts"});
    }

    // The online picture at the sizes panels use: the program's picture with
    // a green light at the bottom right, ringed dark and light, so one ring
    // stands out on a light panel and one on a dark panel.
    void onlineBild() {
        const QIcon online = OnlineSymbol();
        const QIcon grund = ProgrammSymbol();
        // Each size is checked on its own, since a ring that shows at 48 pixels can be lost at 16.
        for (const int seite : {16, 22, 24, 32, 48}) {
            // Both pictures are brought to the same format, because images in different formats do
            // not compare as equal.
            const QImage bild =
                online.pixmap(seite, seite).toImage().convertToFormat(QImage::Format_ARGB32);
            const QImage vorher =
                grund.pixmap(seite, seite).toImage().convertToFormat(QImage::Format_ARGB32);
            QCOMPARE(bild.size(), QSize(seite, seite));
            bool gruen = false, hell = false, dunkel = false;
            // Searches the bottom right quarter only, at 16 pixels the columns and rows 8 to 15.
            // One matching pixel of each kind is enough.
            for (int y = seite / 2; y < seite; ++y)
                for (int x = seite / 2; x < seite; ++x) {
                    const QColor c = bild.pixelColor(x, y);
                    // Pixels that let the panel through are skipped, so the colours found do not
                    // depend on what lies behind the icon.
                    if (c.alpha() < 255) continue;
                    gruen |= c.green() > 140 && c.red() < 90 && c.blue() < 110;
                    hell |= c.lightness() > 230;
                    dunkel |= c.lightness() < 40;
                }
            QVERIFY2(gruen && hell && dunkel, qPrintable(QString::number(seite)));
            // The rest of the picture stays the program's.
            QCOMPARE(bild.copy(0, 0, seite / 2, seite / 2),
                     vorher.copy(0, 0, seite / 2, seite / 2));
        }
    }
};

QTEST_MAIN(TrayIconTest)
#include "test_trayicon.moc"
