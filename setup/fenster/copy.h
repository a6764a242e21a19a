#pragma once
// The copy step: converts earlier data files in the target directory,
// installs the program there and hands over to the program-group window.
#include <QDialog>
#include <QString>

class QProgressBar;

namespace kk::setup {

class TAnimate;

class TForm3 : public QDialog {
    Q_OBJECT
public:
    explicit TForm3(QWidget* parent = nullptr);

    TAnimate* Animate1 = nullptr;
    QProgressBar* ProgressBar1 = nullptr;

    // The program file to install: "Krake" in the setup's own directory.
    QString ProgrammQuelle;

public slots:
    // Runs the whole step; once, when the window is first shown.
    void FormActivate();
    // Escape and the window's close control end the setup.
    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void zeichnen();
    bool gelaufen_ = false;
    bool kopiert_ = false; // while the program file is copied
};

} // namespace kk::setup
