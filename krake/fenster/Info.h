#pragma once
// The about box: name, version, maker, the maker's e-mail and homepage links
// and the size of the program file.
#include "BeimZeigenGebaut.h"

class QFrame;
class QLabel;
class QPushButton;

namespace kk {

class TForm3 : public BeimZeigenGebaut {
    Q_OBJECT
public:
    explicit TForm3(QWidget* parent = nullptr);

    QFrame* Panel1 = nullptr;
    QLabel* Label1 = nullptr;
    QLabel* VersionsLabel = nullptr;
    QLabel* Image1 = nullptr;
    QLabel* Label2 = nullptr;
    QLabel* Label3 = nullptr;
    QLabel* Label7 = nullptr;
    QLabel* EMailLabel = nullptr;
    QFrame* Panel2 = nullptr;
    QLabel* Label6 = nullptr;
    QLabel* URLLabel = nullptr;
    QLabel* Label4 = nullptr;
    QPushButton* BitBtn1 = nullptr;

public slots:
    void URLLabelClick();
    void EMailLabelClick();

protected:
    void bauen() override;
    bool eventFilter(QObject* objekt, QEvent* ereignis) override;

private:
};

// The line giving the size in bytes of the program file at `pfad`; empty when
// the file cannot be found.
QString GroessenZeile(const QString& pfad);

extern TForm3* Form3;

} // namespace kk
