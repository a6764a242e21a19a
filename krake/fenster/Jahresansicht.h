#pragma once
// The year view of the account window: the last twelve months as a chart
// and a table, printed on one page or saved as CSV or OpenDocument table.
#include "Jahresbericht.h"

#include <QWidget>

#include <memory>

class QComboBox;
class QLabel;
class QPrinter;
class QPushButton;
class QTableWidget;

namespace kk {

class TJahresgrafik;
class Zustand;

class TJahresansicht : public QWidget {
    Q_OBJECT
public:
    // Shows the signed-in user of `z`, which outlives the view.
    explicit TJahresansicht(const Zustand& z, QWidget* parent = nullptr);
    ~TJahresansicht() override;

    TJahresgrafik* Jahresgrafik = nullptr;
    QTableWidget* JahrTabelle = nullptr;
    QLabel* JahrLabel = nullptr;
    QPushButton* JahrOkBtn = nullptr;
    QPushButton* JahrDruckenBtn = nullptr;
    QPushButton* JahrSichernBtn = nullptr;
    // "Letzte 12 Monate", then every year with bookings (its number as data).
    QComboBox* JahrAuswahl = nullptr;
    // The signed-in user, and "Alle Benutzer" where no other user in use
    // has a password (shown only then).
    QComboBox* BenutzerAuswahl = nullptr;

    const Jahresbericht& jahr() const { return jahr_; }

signals:
    void schliessen();

public slots:
    // Builds chart, table and year line from the records as they are now.
    void JahrAnzeigen();
    void JahrDruckenBtnClick();
    void JahrSichernBtnClick();

protected:
    void showEvent(QShowEvent* ereignis) override;

private:
    void AuswahlFuellen();
    // Whose figures the view shows: the user's name or "Alle Benutzer".
    QString wessen() const;
    const Zustand& z_;
    Jahresbericht jahr_;
    std::unique_ptr<QPrinter> drucker_;
};

} // namespace kk
