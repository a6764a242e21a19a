#pragma once
// The about box: name, version, maker, the maker's e-mail and homepage links
// and the size of the program file.
#include "BeimZeigenGebaut.h"

class QFrame;
class QLabel;
class QPushButton;

namespace kk {

class LinkLabel;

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
    LinkLabel* EMailLabel = nullptr;
    QFrame* Panel2 = nullptr;
    QLabel* Label6 = nullptr;
    LinkLabel* URLLabel = nullptr;
    QLabel* Label4 = nullptr;
    QPushButton* BitBtn1 = nullptr;

public slots:
    void URLLabelClick();
    void EMailLabelClick();

protected:
    void bauen() override;
};

// The line giving the size in bytes of the program file at `pfad`; empty when
// the file cannot be found.
QString GroessenZeile(const QString& pfad);

extern TForm3* Form3;

} // namespace kk
