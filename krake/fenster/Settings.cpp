/*
 * Runs the frame of the settings dialog: it builds the pages, decides which are shown, routes keys
 * and clicks, and saves on closing. The constructor prepares data only; bauen makes the controls
 * later. A node chosen in the tree goes through TreeView1Change to SeitenZeigen, which swaps the
 * tabs. Closing goes through done and FormClose to Speichern, which notes removed users in the
 * archive, saves the settings files and only then removes the bookings. That order must hold,
 * because archive and files both tell users apart by number.
 */
#include "Settings.h"

#include "ArchivBenutzer.h"
#include "ArchivBetrieb.h"
#include "BenutzerVerwaltung.h"
#include "Dateien.h"
#include "Seams.h"
#include "Zustand.h"

#include <QCheckBox>
#include <QEvent>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QShowEvent>
#include <QTabWidget>
#include <QTreeWidget>

namespace kk {

TForm2* Form2 = nullptr;

namespace {

QWidget* seiteAnlegen(QTabWidget* reiter, const char* name, const QString& titel) {
    auto* seite = new QWidget;
    seite->setObjectName(QLatin1String(name));
    reiter->addTab(seite, titel);
    return seite;
}

} // namespace

TForm2::TForm2(Zustand& z, QWidget* parent) : BeimZeigenGebaut(parent), z_(z) {
    setObjectName(QStringLiteral("TForm2"));
    setWindowTitle(QStringLiteral("Einstellungen"));
    // Made after the records are loaded.
    gespeicherteNamen_ = BenutzerNamen(z_.Daten);
    // No control exists yet, as bauen has not run. FormCreate may therefore touch only data.
    FormCreate();
}

void TForm2::bauen() {
    setSizeGripEnabled(true);

    TreeView1 = new QTreeWidget(this);
    TreeView1->setObjectName(QStringLiteral("TreeView1"));
    TreeView1->setAccessibleName(QStringLiteral("Bereiche"));
    TreeView1->setFixedWidth(136);
    TreeView1->setHeaderHidden(true);
    TreeView1->setRootIsDecorated(false);
    TreeView1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    for (const char* knoten : {"Tarife", "Programm", "Benutzer"})
        TreeView1->addTopLevelItem(new QTreeWidgetItem(QStringList{QString::fromUtf8(knoten)}));

    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    TabTarife = seiteAnlegen(PageControl1, "TabTarife", QStringLiteral("Tarife"));
    // Set before the tab is made, which takes it as its title; SeitenZeigen reads it again
    // whenever the page is put back.
    eingabeModus_ = QStringLiteral("Neuer Tarif");
    TabNewTarif = seiteAnlegen(PageControl1, "TabNewTarif", eingabeModus_);
    TabUpdate = seiteAnlegen(PageControl1, "TabUpdate", QStringLiteral("Update"));
    TabBenutzer = seiteAnlegen(PageControl1, "TabBenutzer", QStringLiteral("Benutzer"));
    TabProgramm = seiteAnlegen(PageControl1, "TabProgramm", QStringLiteral("Programm"));
    TarifSeitenAufbauen();
    UpdateSeiteAufbauen();
    BenutzerSeiteAufbauen();
    ProgrammSeiteAufbauen();
    PageControl1->setCurrentWidget(TabProgramm);

    auto* rahmen = new QHBoxLayout(this);
    rahmen->setContentsMargins(0, 0, 4, 4);
    rahmen->addWidget(TreeView1);
    rahmen->addWidget(PageControl1, 1);
    resize(407, 235);

    // Connected only after the pages are filled and the first one is chosen. Adding tabs already
    // emits currentChanged, which would otherwise reach PageControl1Change before the controls it
    // refreshes exist.
    connect(TreeView1, &QTreeWidget::currentItemChanged, this,
            [this](QTreeWidgetItem* knoten) { TreeView1Change(knoten); });
    connect(PageControl1, &QTabWidget::currentChanged, this, [this](int seite) {
        if (!seitenwechselIntern_) PageControl1Change(seite);
    });

    // The user list as the creation step filled it.
    BenutzerZeilenZeigen();
}

void TForm2::FormCreate() {
    // Tariff 0 means the user has none, so there is nothing to activate.
    if (z_.Angemeldeter().Tarif != 0) z_.TarifAktivieren(z_.Angemeldeter().Tarif);
    BenutzerListeFuellen();
}

void TForm2::TitelSetzen() {
    setWindowTitle(QStringLiteral("Einstellungen - ") + BenutzerName(z_.Angemeldeter()));
}

void TForm2::FormShow() {
    // The archive opens before any user changes here: a removal a stop left
    // half done is completed against the users as saved.
    if (Archiv* archiv = z_.archiv(); archiv && QFileInfo::exists(archiv->pfad()))
        (void)archiv->bereit();
    TitelSetzen();
    TreeView1->setFocus();
    // On the first opening this selects the tariffs, and the change signal makes TreeView1Change
    // show their page. Later openings keep the node chosen last.
    if (!TreeView1->currentItem()) TreeView1->setCurrentItem(TreeView1->topLevelItem(0));
}

void TForm2::FormActivate() {
    TarifListeAufbauen();
}

// EMonatslimit is null until the pages are built. The limit has to be taken over before Speichern,
// or it would miss this save.
void TForm2::FormClose() {
    // A limit typed and not yet taken over counts, or is refused, now.
    if (EMonatslimit && EMonatslimit->isModified()) LimitBtnClick();
    Speichern();
}

// Without removals archiv stays null and only the files are saved. With removals, the note in the
// archive is written before the files, so a stop in between leaves a trace that can be completed
// or dropped by comparing user names.
void TForm2::Speichern() {
    Archiv* archiv = archivEntfernen_.empty() ? nullptr : z_.archiv();
    // A note an earlier save left open goes first, against the users as saved.
    if (archiv) (void)BenutzerEntfernenVollenden(*archiv, gespeicherteNamen_);
    const bool notiert =
        archiv && BenutzerEntfernenVormerken(*archiv, vorEntfernen_, BenutzerNamen(z_.Daten),
                                             archivEntfernen_)
                      .ok();
    // Every file the dialog touches, together, so that they never disagree.
    if (!EinstellungenSpeichern(z_).ok()) {
        // The files still hold the old users, so the note must not stay. archivEntfernen_ and
        // gespeicherteNamen_ are left alone, and the next save tries the same removals again.
        if (notiert) (void)VormerkungVerwerfen(*archiv);
        return;
    }
    // From here on the files hold the new users, and finishing a removal has to compare against
    // these names.
    gespeicherteNamen_ = BenutzerNamen(z_.Daten);
    if (!archiv) return;
    if (notiert) {
        // The note carries the removals now: done here, or when the archive
        // opens next.
        archivEntfernen_.clear();
        if (BenutzerEntfernenVollenden(*archiv, gespeicherteNamen_) != Vormerkung::Vollendet)
            plattform().dialoge->nachricht(
                QStringLiteral("Die Buchungen des gelöschten Benutzers konnten noch nicht aus "
                               "dem Archiv entfernt werden. Kostenkrake holt das beim nächsten "
                               "Start nach."));
        return;
    }
    // The users are saved but the removal could not be noted. archivEntfernen_ keeps its entries
    // for the next save. If the archive itself is ready, an earlier removal still open is given as
    // the cause; otherwise its own error is shown.
    const Ergebnis offen = archiv->bereit();
    plattform().dialoge->nachricht(
        QStringLiteral("Die Buchungen des gelöschten Benutzers konnten nicht aus dem Archiv "
                       "entfernt werden: %1\n\nKostenkrake versucht es beim nächsten Schließen "
                       "der Einstellungen erneut.")
            .arg(offen.ok()
                     ? QStringLiteral("Eine frühere Entfernung ist noch nicht abgeschlossen.")
                     : offen.grund()));
}

// QDialog leads accepting, rejecting and the window's close button here, so one call covers them.
// Saving comes first, while the dialog is still open behind any message.
void TForm2::done(int ergebnis) {
    FormClose();
    QDialog::done(ergebnis);
}

void TForm2::showEvent(QShowEvent* ereignis) {
    QDialog::showEvent(ereignis);
    // Spontaneous show events come from the window system, such as restoring a minimised window.
    // They must not move the focus back to the tree.
    if (!ereignis->spontaneous()) FormShow();
}

void TForm2::changeEvent(QEvent* ereignis) {
    QDialog::changeEvent(ereignis);
    // The event also arrives when the window loses activation; the tariff list is rebuilt only
    // when it gains it.
    if (ereignis->type() == QEvent::ActivationChange && isActiveWindow()) FormActivate();
}

bool TForm2::eventFilter(QObject* objekt, QEvent* ereignis) {
    // Return in a field does what its page's main button does, and nothing
    // else: the dialog must not also press a default button.
    if (ereignis->type() == QEvent::KeyPress) {
        const int taste = static_cast<QKeyEvent*>(ereignis)->key();
        if (taste == Qt::Key_Return || taste == Qt::Key_Enter) {
            if (objekt == EPasswort) {
                BenutzerwechselnBtnClick();
                return true;
            }
            if (objekt == EName || objekt == EPreis || objekt == EEinwahl ||
                objekt == EGrundpreis) {
                OKBtnClick();
                return true;
            }
        }
    }
    // Line edits and labels have no clicked signal, so the release of the left button stands in
    // for it. The event is passed on afterwards, and the field still handles it itself.
    if (ereignis->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(ereignis)->button() == Qt::LeftButton) {
        auto* w = qobject_cast<QWidget*>(objekt);
        if (w && w->isEnabled()) {
            if (objekt == EName) ENameClick();
            if (objekt == EPreis) EPreisClick();
            if (objekt == EEinwahl) EEinwahlClick();
            if (objekt == EGrundpreis) EGrundpreisClick();
            if (objekt == URLLabel1) URLLabel1Click();
            if (objekt == URLLabel2) URLLabel2Click();
        }
    }
    return QDialog::eventFilter(objekt, ereignis);
}

// Walks the pages in their fixed order, with stelle counting the visible ones so far, so a missing
// page is inserted in its right place. If only Benutzer is present and Tarife is to join it,
// Tarife goes in at 0 and Benutzer is then found at 1. removeTab does not delete a page, so the
// pointers stay valid for a later insertion. The flag keeps these tab changes from reaching
// PageControl1Change.
void TForm2::SeitenZeigen(const QList<QWidget*>& sichtbar, QWidget* aktuell) {
    seitenwechselIntern_ = true;
    const std::pair<QWidget*, QString> seiten[] = {{TabTarife, QStringLiteral("Tarife")},
                                                   {TabNewTarif, eingabeModus_},
                                                   {TabUpdate, QStringLiteral("Update")},
                                                   {TabBenutzer, QStringLiteral("Benutzer")},
                                                   {TabProgramm, QStringLiteral("Programm")}};
    int stelle = 0;
    for (const auto& [seite, titel] : seiten) {
        const int nr = PageControl1->indexOf(seite);
        if (!sichtbar.contains(seite)) {
            if (nr >= 0) PageControl1->removeTab(nr);
            continue;
        }
        if (nr < 0)
            PageControl1->insertTab(stelle, seite, titel);
        else
            PageControl1->setTabText(nr, titel);
        ++stelle;
    }
    PageControl1->setCurrentWidget(aktuell);
    seitenwechselIntern_ = false;
}

void TForm2::TreeView1Change(QTreeWidgetItem* knoten) {
    // The case numbers are the positions of the nodes as bauen adds them: Tarife, Programm,
    // Benutzer. A null node gives -1 and changes nothing.
    switch (TreeView1->indexOfTopLevelItem(knoten)) {
    case 0:
        SeitenZeigen({TabTarife}, TabTarife);
        break;
    case 1:
        SeitenZeigen({TabProgramm}, TabProgramm);
        // The controls are set again from the current state at each visit, because the dialog is
        // only hidden between openings and could show old values.
        StartbenutzerAnzeigen();
        CheckBox1->setChecked(z_.Daten.ImVordergrund == 3);
        MiniStartBox->setChecked(z_.Daten.MinimiertStarten != 0);
        AutostartAnzeigen();
        LinkwahlAnzeigen();
        break;
    case 2:
        SeitenZeigen({TabBenutzer}, TabBenutzer);
        break;
    default:
        break;
    }
}

void TForm2::PageControl1Change(int) {
    StartbenutzerAnzeigen();
}

void TForm2::IndexFehler() {
    // The number reported is fixed at -1, the row a Qt list gives when no line is current.
    plattform().dialoge->ausnahme(
        QStringLiteral("Der Index der Liste überschreitet das Maximum (%1)").arg(-1));
}

} // namespace kk
