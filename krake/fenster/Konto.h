#pragma once
// The account view: one month of the signed-in user's connections, printed
// or saved on request.
#include "BeimZeigenGebaut.h"
#include "Monatsspalten.h"

#include <QStringList>

#include <memory>

class QBoxLayout;
class QFrame;
class QLabel;
class QPrinter;
class QPushButton;
class QTabWidget;
class QTextEdit;
class QTimer;
class QTreeWidget;

namespace kk {

class KlickLabel;
struct Monatsbericht;
struct TMonat;
class TJahresansicht;
class TTagesgrafik;
class Zustand;

class TForm4 : public BeimZeigenGebaut {
    Q_OBJECT
public:
    // Shows the signed-in user of `z`, which outlives the window.
    explicit TForm4(const Zustand& z, QWidget* parent = nullptr);
    ~TForm4() override;

    // Two pages: the month view and the year view.
    QTabWidget* Ansichten = nullptr;
    TJahresansicht* Jahresansicht = nullptr;
    QTreeWidget* TreeView1 = nullptr;
    QFrame* Panel2 = nullptr;
    QTextEdit* Memo1 = nullptr;
    TTagesgrafik* Tagesgrafik = nullptr;
    QFrame* Panel1 = nullptr;
    QLabel* Label1 = nullptr;
    // The forecast under Label1, for today's month with costs.
    QLabel* HochrechnungLabel = nullptr;
    KlickLabel* Werbebanner = nullptr;
    QPushButton* BitBtn1 = nullptr;
    QPushButton* Button1 = nullptr;
    QPushButton* Button2 = nullptr;
    QTimer* Timer1 = nullptr;
    // Corrections of the booking whose line holds the cursor (with the
    // archive only).
    QPushButton* StornierenBtn = nullptr;
    QPushButton* AendernBtn = nullptr;

    // Calendar month 1..12 whose slot the report shows.
    int GewaehlterMonat = 1;

public slots:
    void FormCreate();
    void FormShow();
    void TreeView1Change();
    void MonatAnzeigen();
    void Button1Click();
    void Timer1Timer();
    void Button2Click();
    void WerbebannerClick();
    void BitBtn1Click();
    // "Buchung stornieren" / "Betrag ändern": asks for the new amount and a
    // reason, and records the correction in the archive.
    void StornierenBtnClick();
    void AendernBtnClick();

protected:
    void bauen() override;
    void showEvent(QShowEvent* ereignis) override;

private:
    void zeigen(const QStringList& zeilen);
    void schriftgroesse(int punkte);
    int jahr() const;
    void HochrechnungZeigen(const Monatsbericht& bericht);
    // Places the month line and the forecast clear of the buttons, for the
    // fonts they have now.
    void SummenAnordnen();
    // Makes the two pages; returns the month view's, for its controls.
    QWidget* AnsichtenBauen();
    void KorrekturKnoepfeBauen(QBoxLayout* spalte);
    void Korrigieren(bool stornieren);
    // The slot's report with the archive's corrections and volumes and, for
    // a full slot, the archive's bookings beyond it. Keeps the volumes for
    // the tables.
    Monatsbericht BerichtMitArchiv(const TMonat& slot);
    // A copy of the slot with the archive's corrections: what the month's
    // tables hold, as the view shows it.
    std::unique_ptr<TMonat> SlotMitKorrekturen(const TMonat& slot);

    const Zustand& z_;
    QStringList bericht_;     // the report lines of the last rebuild
    size_t verbindungen_ = 0; // the connections it lists
    Eintragsvolumen volumen_; // their volumes, where the archive knows them
    std::unique_ptr<QPrinter> drucker_;
};

extern TForm4* Form4;

} // namespace kk
