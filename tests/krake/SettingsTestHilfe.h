#pragma once
// A main window and the settings dialog on the test seams, over a small set of
// users and tariffs.
#include "BenutzerVerwaltung.h"
#include "Codec.h"
#include "Dateien.h"
#include "Haupt.h"
#include "Settings.h"
#include "TarifVerwaltung.h"
#include "TestPlattform.h"
#include "Zustand.h"

#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QTabWidget>
#include <QTest>
#include <QTreeWidget>

#include <memory>

namespace kk::test {

inline QStringList zeilen(const QListWidget* liste) {
    QStringList l;
    for (int i = 0; i < liste->count(); ++i)
        l << liste->item(i)->text();
    return l;
}

// Row of the highlighted line, -1 for none.
inline int markiert(const QListWidget* liste) {
    const auto auswahl = liste->selectedItems();
    return auswahl.isEmpty() ? -1 : liste->row(auswahl.first());
}

inline QStringList sichtbareReiter(const QTabWidget* reiter) {
    QStringList l;
    for (int i = 0; i < reiter->count(); ++i)
        if (reiter->isTabVisible(i)) l << reiter->widget(i)->objectName();
    return l;
}

// The account file as written, or nothing when it does not hold a record.
inline std::unique_ptr<TDaten> datenDatei() {
    QFile f(DatenPfad());
    if (!f.open(QIODevice::ReadOnly)) return nullptr;
    const QByteArray roh = f.readAll();
    if (roh.size() < static_cast<qsizetype>(kDatenGroesse)) return nullptr;
    auto d = std::make_unique<TDaten>();
    dekodiereDaten(reinterpret_cast<const uint8_t*>(roh.constData()), *d);
    return d;
}

inline qint64 dateiGroesse(const QString& pfad) {
    QFile f(pfad);
    return f.exists() ? f.size() : -1;
}

// Users and tariffs are set up by the test before `starten` creates the windows.
class Einstellungen {
public:
    TestPlattform plattform;
    Zustand z;
    TForm1* haupt = nullptr;
    TForm2* dlg = nullptr;

    Einstellungen() {
        benutzerAnlegen(1, "Standardbenutzer");
        z.Daten.Startbenutzer = 1;
        z.AktiverBenutzer = 1;
    }
    ~Einstellungen() {
        delete haupt; // owns the dialog
        Form2 = nullptr;
        Form1 = nullptr;
    }

    void starten() {
        haupt = new TForm1(z);
        Form1 = haupt;
        dlg = new TForm2(z, haupt);
        Form2 = dlg;
        dlg->Aufbauen(); // the tests reach the controls before the first opening
    }
    // Opens the dialog as the main menu does, without a nested event loop.
    void oeffnen() {
        dlg->show();
        dlg->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(dlg));
    }
    void knoten(int nr) { dlg->TreeView1->setCurrentItem(dlg->TreeView1->topLevelItem(nr)); }
    QStringList texte() const { return plattform.dialoge.texte(); }

    void tarifAnlegen(int slot, const char* name, double preis = 1.5, double einwahl = 6,
                      double grund = 10) {
        TTarif& t = z.Tarife.tarif(slot);
        t.Name.setzeText(name);
        t.Preis = preis;
        t.Einwahl = einwahl;
        t.Grundgebuehr = grund;
    }
    void benutzerAnlegen(int nr, const char* name, int tarif = 0) {
        TBenutzer& b = z.Daten.benutzer(nr);
        b.Name.setzeText(name);
        b.Tarif = static_cast<uint8_t>(tarif);
        if (z.Daten.Anzahl < nr) z.Daten.Anzahl = static_cast<uint8_t>(nr);
    }
};

} // namespace kk::test
