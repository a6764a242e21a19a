#pragma once
// The settings dialog: tariffs, users and program options. Created once at
// start-up, only hidden between openings, so its controls keep their state.
#include "BeimZeigenGebaut.h"
#include "Tageszeiten.h"

#include <QStringList>

#include <vector>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QTreeWidget;
class QTreeWidgetItem;

namespace kk {

class TZeitenDialog;
class Zustand;

class TForm2 : public BeimZeigenGebaut {
    Q_OBJECT
public:
    // Changes `z` in place; it outlives the dialog.
    explicit TForm2(Zustand& z, QWidget* parent = nullptr);

    // Frame.
    QTreeWidget* TreeView1 = nullptr;
    QTabWidget* PageControl1 = nullptr;
    QWidget* TabTarife = nullptr;
    QWidget* TabNewTarif = nullptr;
    QWidget* TabUpdate = nullptr;
    QWidget* TabBenutzer = nullptr;
    QWidget* TabProgramm = nullptr;

    // Tarife page.
    QListWidget* TarifList = nullptr;
    QPushButton* SelectTarif = nullptr;
    QPushButton* NewTarif = nullptr;
    QPushButton* EditTarif = nullptr;
    QPushButton* DeleteTarif = nullptr;
    QPushButton* DeleteAllTarifs = nullptr;
    QPushButton* SchliessenBtn1 = nullptr;

    // Tariff entry page.
    QLabel* TarifNameLabel = nullptr;
    QLineEdit* EName = nullptr;
    QLabel* Label1 = nullptr;
    QLineEdit* EPreis = nullptr;
    QLabel* Label4 = nullptr;
    QLabel* Label2 = nullptr;
    QLineEdit* EEinwahl = nullptr;
    QLabel* Label5 = nullptr;
    QLabel* Label3 = nullptr;
    QLineEdit* EGrundpreis = nullptr;
    QLabel* Label6 = nullptr;
    QPushButton* OKBtn = nullptr;
    QPushButton* AbortBtn = nullptr;
    QPushButton* TageszeitenBtn = nullptr;

    // Update page.
    QLabel* URLLabel1 = nullptr;
    QLabel* URLLabel2 = nullptr;

    // Benutzer page.
    QListWidget* BenutzerList = nullptr;
    QLabel* Label7 = nullptr;
    QLineEdit* EPasswort = nullptr;
    QPushButton* BenutzerwechselnBtn = nullptr;
    QPushButton* NeuerBenutzerBtn = nullptr;
    QPushButton* BenutzerloeschenBtn = nullptr;
    QPushButton* SchliessenBtn2 = nullptr;
    // Monthly limit of the highlighted user, or of the signed-in one.
    QLabel* LimitLabel = nullptr;
    QLineEdit* EMonatslimit = nullptr;
    QPushButton* LimitBtn = nullptr;

    // Programm page.
    QCheckBox* CheckBox1 = nullptr;
    QCheckBox* MiniStartBox = nullptr;
    // Whether the desktop session starts the program; read from the
    // autostart folder each time the page is shown.
    QCheckBox* AutostartBox = nullptr;
    QLabel* Label8 = nullptr;
    QRadioButton* RadioButton1 = nullptr;
    QRadioButton* RadioButton2 = nullptr;
    QRadioButton* RadioButton3 = nullptr;
    QRadioButton* RadioButton4 = nullptr;
    QPushButton* SchliessenBtn3 = nullptr;
    // "Überwachte Verbindung": dial-up only, automatic, or one of the links.
    QLabel* LinkwahlLabel = nullptr;
    QComboBox* LinkwahlBox = nullptr;

    void FormCreate();
    void FormShow();
    void FormActivate();
    // Saves the account file; every way of closing ends here.
    void FormClose();

    void StartbenutzerAnzeigen();
    void AutostartAnzeigen();
    void LinkwahlAnzeigen();
    // Removes user k and refills the list; false when refused.
    bool BenutzerEntfernen(int k);

public slots:
    void TreeView1Change(QTreeWidgetItem* knoten);
    void PageControl1Change(int seite);

    void TarifListeAufbauen();
    void NewTarifClick();
    void EditTarifClick();
    void OKBtnClick();
    void AbortBtnClick();
    void DeleteTarifClick();
    void DeleteAllTarifsClick();
    void SelectTarifClick();
    void SchliessenBtn1Click();
    void ENameClick();
    void EPreisClick();
    void EEinwahlClick();
    void EGrundpreisClick();
    // Opens the time bands of the tariff being entered.
    void TageszeitenBtnClick();

    void BenutzerListeFuellen();
    void BenutzerListClick();
    void BenutzerListDblClick();
    void BenutzerwechselnBtnClick();
    void NeuerBenutzerBtnClick();
    void BenutzerloeschenBtnClick();
    void SchliessenBtn2Click();
    // Stores the field's limit for its user; false after telling why not.
    bool LimitBtnClick();
    // Fills the field with the limit of the highlighted or signed-in user.
    void MonatslimitZeigen();

    void CheckBox1Click();
    void MiniStartBoxClick();
    void AutostartBoxClick();
    void RadioButton1Click();
    void RadioButton2Click();
    void RadioButton3Click();
    void RadioButton4Click();
    void SchliessenBtn3Click();
    void LinkwahlBoxChange(int zeile);
    void URLLabel1Click();
    void URLLabel2Click();

protected:
    void bauen() override;
    void done(int ergebnis) override;
    void showEvent(QShowEvent* ereignis) override;
    void changeEvent(QEvent* ereignis) override;
    bool eventFilter(QObject* objekt, QEvent* ereignis) override;

private:
    // Users removed since the last save: the archive notes them before
    // Daten.kkd is saved and follows once it is on disk, so the two never
    // number users differently, even after a stop in between.
    std::vector<int> archivEntfernen_;
    // The users in use as Daten.kkd holds them, as of the last save, and
    // before the removals in archivEntfernen_ were saved.
    QStringList gespeicherteNamen_;
    QStringList vorEntfernen_;
    // Saves every file of the dialog; the archive follows the removals.
    void Speichern();
    void TarifSeitenAufbauen();
    void UpdateSeiteAufbauen();
    void BenutzerSeiteAufbauen();
    void LimitFeldAufbauen();
    void ProgrammSeiteAufbauen();
    void LinkwahlFeldAufbauen();

    // Shows these pages' tabs, in the dialog's order, and makes `aktuell` the
    // active one. The other pages leave the tab list altogether: no key,
    // click or accessibility tool reaches a hidden page.
    void SeitenZeigen(const QList<QWidget*>& sichtbar, QWidget* aktuell);
    void EingabeSchliessen();
    // User of the highlighted line of the user list; 0 for none.
    int MarkierterBenutzer() const;
    // The tab title of the entry page: "Neuer Tarif" or "Tarif bearbeiten".
    QString eingabeModus_;
    void TarifEingabeOeffnen(const QString& modus);
    void IndexFehler();
    // Slot of the highlighted tariff line; 0 after telling the user why there
    // is none (an empty list, or no line highlighted).
    int MarkierterTarifOderMeldung();
    void StartbenutzerSetzen(int nr);
    void TitelSetzen();

    // Marks the lines of tariffs that have time bands.
    void TarifZeilenMarkieren();

    Zustand& z_;

    // Slot that Tarif bearbeiten loaded last; 0 when none in this run.
    int bearbeiteterTarif_ = 0;
    // Bands of the tariff on the entry page, stored with it by OK.
    TarifZeiten eingabeZeiten_;
    TZeitenDialog* zeitenDialog_ = nullptr;
    // Set while the program itself changes the active page.
    bool seitenwechselIntern_ = false;
    bool listeWirdGefuellt_ = false;
    // User whose limit the field shows.
    int limitBenutzer_ = 0;

    // The user list's lines as last filled, shown when the list is built.
    QStringList benutzerZeilen_;
    void BenutzerZeilenZeigen();
};

extern TForm2* Form2;

} // namespace kk
