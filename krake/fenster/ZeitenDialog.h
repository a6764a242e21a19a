#pragma once
// The table of time bands of one tariff, opened from the tariff entry page.
// It only reads and checks the table; the entry page stores the bands with
// the tariff when its OK is pressed.
#include "Tageszeiten.h"

#include <QDialog>

class QCheckBox;
class QLabel;
class QPushButton;
class QTableWidget;

namespace kk {

class TZeitenDialog : public QDialog {
    Q_OBJECT
public:
    explicit TZeitenDialog(QWidget* parent = nullptr);

    QTableWidget* ZeitenTabelle = nullptr;
    QPushButton* NeueZeileBtn = nullptr;
    QPushButton* ZeileLoeschenBtn = nullptr;
    QCheckBox* FeiertageBox = nullptr;
    QLabel* HinweisLabel = nullptr;
    QPushButton* OKBtn = nullptr;
    QPushButton* AbbrechenBtn = nullptr;

    // Fills the table for the tariff of that name; a new row starts with
    // `neuerPreis`, the price per minute that the tariff page shows.
    void Setzen(const QString& tarifname, const TarifZeiten& zeiten, double neuerPreis = 0);
    // The bands as accepted by the last OK.
    const TarifZeiten& Ergebnis() const { return ergebnis_; }

    static constexpr int kSpalteVon = kWochentage;
    static constexpr int kSpalteBis = kWochentage + 1;
    static constexpr int kSpaltePreis = kWochentage + 2;

public slots:
    void NeueZeileBtnClick();
    void ZeileLoeschenBtnClick();
    // Checks the table; a refused row is told and marked, nothing is taken.
    void OKBtnClick();

private:
    void zeileAnfuegen(const Zeitband& band);
    double neuerPreis_ = 0;
    TarifZeiten ergebnis_;
};

} // namespace kk
