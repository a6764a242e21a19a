#pragma once
// The main window: start-up and sign-in, the online counter, the commands.
#include "Verbindungsfuehrung.h"
#include "Zaehlerlabel.h"

#include <QIcon>
#include <QMainWindow>
#include <QString>

#include <vector>

class QAction;
class QLabel;
class QMenu;
class QMenuBar;
class QTimer;

namespace kk {

class LinkLabel;
class TInternetDetect;
class TTrayIcon;
class Zustand;

class TForm1 : public QMainWindow {
    Q_OBJECT
public:
    // Shows and changes `z`, which outlives the window.
    explicit TForm1(Zustand& z, QWidget* parent = nullptr);
    ~TForm1() override;

    // Loads the files, signs the start user in, rolls the month and shows the
    // month's total. False when sign-in was cancelled: the program then ends
    // without saving anything.
    bool FormCreate();
    // Closing steps; run by every normal close of the main window. A failed
    // save is told with its reason, and the user may try again.
    void FormClose();
    // End asked for by the system (a signal, the session's end): a running
    // connection is booked as of now, without a message; then the normal
    // close. A failed save is reported on standard error.
    void SystemBeenden();
    // Applies ImVordergrund (3: always on top, 0: normal) to the window.
    void FensterstilSetzen();
    // Brings the program to the front, from the notification area too.
    void NachVorne();
    // Shows the main window, or only the icon when starting minimised.
    void Anzeigen();

    // Online counter and booking.
    void InternetDetect1Connect(QObject* Sender);
    void Timer1Timer();
    void InternetDetect1Disconnect(QObject* Sender);
    // Tells the thresholds of the signed-in user's monthly limit that the
    // month's cost plus `laufend` (the running connection) reached; after a
    // booking, the thresholds told are saved.
    void MonatslimitPruefen(double laufend, bool nachBuchung);
    // "Diesen Monat": the month line of the signed-in user's current month,
    // base fee of the tariff in force and the archive's corrections
    // included, as after a booking.
    void MonatssummeZeigen();
    // The signed-in user's name, the month line and the counter from zero.
    void BenutzerZeigen();
    // A limit warning where the notification service is missing or refused
    // it: at the icon, else in a notice beside the window.
    void LimitOhneDienst(const QString& text);
    // The action "Konto öffnen" of a limit warning: the account view, or
    // only the main window in front while a dialog is open.
    void KontoAusMeldung();

    // Commands.
    void Konto1Click();
    void Einstellungen1Click();
    void Info1Click();
    void Beenden1Click();
    void ffnen1Click();
    void Beenden2Click();
    void TrayIcon1Click(QObject* Sender);
    void TrayIcon1DblClick(QObject* Sender);
    void URLLabelClick();
    void HideOnMinimize();

    QLabel* ZeitLabel = nullptr;
    QLabel* KostenLabel = nullptr;
    // What the connection carried; hidden where its link's counters cannot be read.
    QLabel* VolumenLabel = nullptr;
    QLabel* Label1 = nullptr;
    QLabel* Benutzerlabel = nullptr;
    LinkLabel* URLLabel = nullptr;
    TInternetDetect* InternetDetect1 = nullptr;
    QMenuBar* MainMenu1 = nullptr;
    QMenu* Kostenkrake1 = nullptr;
    QAction* Konto1 = nullptr;
    QAction* Einstellungen1 = nullptr;
    QAction* Info1 = nullptr;
    QAction* N1 = nullptr;
    QAction* Beenden1 = nullptr;
    TTrayIcon* TrayIcon1 = nullptr;
    QMenu* PopupMenu1 = nullptr;
    QAction* ffnen1 = nullptr;
    QAction* Beenden2 = nullptr;
    QTimer* Timer1 = nullptr;

    // True once the window was closed or the program ended from the icon.
    bool Geschlossen() const { return geschlossen_; }

protected:
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    bool Anmelden();
    void MenuesAnlegen();

    // Books the running connection as of its last tick; returns the text that
    // tells what it cost.
    QString VerbindungBeenden();
    // Starts the counter and its labels from 00:00:00.
    void ZaehlerStarten();
    // The running connection's volume in its label, "" where it has none.
    QString VolumenZeigen();
    // The link's counters went backwards: it was made anew under its name.
    // The connection so far is booked and a new one begins.
    void LinkNeuBegonnen();
    // At start-up, a journal left by an unexpected end: its connection taken
    // over (its link still up in this boot), or booked, and told.
    void JournalNachholen();
    // A journal that could not be written, told once.
    void JournalMeldungZeigen();
    // The counted link in the counters' tooltips; none: the setting.
    void LinkZeigen(const LinkAngaben& link = {});
    // The month change, at start (`immer`) and whenever the calendar month
    // differs from the signed-in user's; a clock that stands before the
    // newest booking changes no month and is told once.
    void MonatPruefen(bool immer);
    bool SpeichernBeimBeenden();
    // The byte counters of the running connection's link now.
    std::optional<Volumen> Zaehlerstand(const char* wann);

    Zustand& z_;
    Zaehlerlabel zeitZaehler_;
    Zaehlerlabel kostenZaehler_;
    Zaehlerlabel volumenZaehler_;
    // The running cost and its text: it changes once per started minute,
    // not with each tick.
    double kostenWert_ = 0;
    QString kostenText_;
    Verbindungsfuehrung fuehrung_;
    int zaehlLink_ = 0;             // the running connection's link, for its counters
    std::vector<int> startGeleert_; // users whose slot the start's month change cleared
    QIcon onlineSymbol_;
    bool uhrGemeldet_ = false;
    bool startMinimiert_ = false;
    bool systemEnde_ = false;
    bool angemeldet_ = false;
    bool geschlossen_ = false;
};

extern TForm1* Form1;

} // namespace kk
