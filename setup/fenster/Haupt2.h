#pragma once
// The program-group window: pick or create a group, add the program's entry.
#include <QDialog>

class QComboBox;
class QLabel;
class QPushButton;

namespace kk::setup {

class DdeGespraech;

class TForm2 : public QDialog {
    Q_OBJECT
public:
    // Runs FormCreate: opens the conversation and fills the group list.
    explicit TForm2(DdeGespraech* gespraech, QWidget* parent = nullptr);
    ~TForm2() override;

    QLabel* Label1 = nullptr;
    QComboBox* ComboBox1 = nullptr;
    QPushButton* Button1 = nullptr;
    QPushButton* BitBtn1 = nullptr;
    QPushButton* BitBtn2 = nullptr;
    DdeGespraech* DDEClient = nullptr;

    void FormCreate();
    void GruppenLesen();
    void FormClose();

public slots:
    void Button1Click();
    void BitBtn1Click();
    void BitBtn2Click();
    // Escape and the window's close control close the conversation and end
    // the setup.
    void reject() override;
};

} // namespace kk::setup
