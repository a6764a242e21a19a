#pragma once
// The main window: start-up and sign-in, the online counter, the commands.
#include <QMainWindow>

class QLabel;
class QMenu;
class QMenuBar;
class QTimer;

namespace kk {

class TForm1 : public QMainWindow {
    Q_OBJECT
public:
    explicit TForm1(QWidget* parent = nullptr);
    ~TForm1() override;

    // Loads the files, signs the start user in, rolls the month and shows the
    // month's total. False when sign-in was cancelled: the program then ends
    // without saving anything.
    bool FormCreate();
    // Closing steps; run by every normal close of the main window.
    void FormClose();
    // Applies ImVordergrund (3: always on top, 0: normal) to the window.
    void FensterstilSetzen();
    // Brings the program back from the notification area or the taskbar.
    void Wiederherstellen();

    QLabel* ZeitLabel = nullptr;
    QLabel* KostenLabel = nullptr;
    QLabel* Label1 = nullptr;
    QLabel* Benutzerlabel = nullptr;
    QLabel* URLLabel = nullptr;
    QMenuBar* MainMenu1 = nullptr;
    QTimer* Timer1 = nullptr;

    // True when the window is to start in the notification area.
    bool StartMinimiert() const { return startMinimiert_; }

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    bool Anmelden();

    bool startMinimiert_ = false;
    bool geschlossen_ = false;
};

extern TForm1* Form1;

} // namespace kk
