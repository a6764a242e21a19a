#pragma once
// The installer's target-directory window, its start and its end.
#include <QDialog>
#include <QString>

class QLabel;
class QPushButton;

namespace kk::setup {

class TDirectoryListBox;
class TDriveComboBox;
class TForm2;
class TForm3;

// The directory chosen in the target-directory window: "/" at the root,
// else without a trailing '/'. Written only by TForm1::BitBtn1Click.
extern QString Zielverzeichnis;

// Ends the setup: every message loop stops and the program exits.
void SetupBeenden();
// True once SetupBeenden has run.
extern bool SetupBeendet;

class TForm1 : public QDialog {
    Q_OBJECT
public:
    explicit TForm1(QWidget* parent = nullptr);

    QLabel* Label1 = nullptr;
    TDriveComboBox* DriveComboBox1 = nullptr;
    TDirectoryListBox* DirectoryListBox1 = nullptr;
    QPushButton* Button1 = nullptr;
    QPushButton* BitBtn1 = nullptr;
    QPushButton* BitBtn2 = nullptr;

public slots:
    void Button1Click();
    void BitBtn1Click();
    void BitBtn2Click();
    // Escape and the window's close control end the setup.
    void reject() override;
};

extern TForm1* Form1;
extern TForm2* Form2;
extern TForm3* Form3;

} // namespace kk::setup
