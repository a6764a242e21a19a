#include "copy.h"

#include "Animation.h"
#include "Datenort.h"
#include "Haupt.h"
#include "Haupt2.h"
#include "Kopieren.h"
#include "Seams.h"
#include "Uebernahme.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QProgressBar>
#include <QVBoxLayout>

namespace kk::setup {

namespace {

bool vorhanden(const QString& pfad) {
    const QFileInfo info(pfad);
    return info.exists() || info.isSymLink();
}

} // namespace

TForm3::TForm3(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("TForm3"));
    setWindowTitle(QStringLiteral("Setup - Dateien kopieren"));
    resize(289, 116);
    ProgrammQuelle = QCoreApplication::applicationDirPath() + QStringLiteral("/Krake");

    Animate1 = new TAnimate(this);
    ProgressBar1 = new QProgressBar(this);
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    ProgressBar1->setRange(0, 100);
    ProgressBar1->setValue(0);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Animate1, 1);
    layout->addWidget(ProgressBar1);
}

void TForm3::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Runs once the window is up, from the message loop of its modal showing.
    if (!gelaufen_) {
        gelaufen_ = true;
        QMetaObject::invokeMethod(this, &TForm3::FormActivate, Qt::QueuedConnection);
    }
}

// The step runs inside one call: the window is painted, and the bar moved,
// between its pieces. Clicks wait, so nothing can close the window meanwhile.
void TForm3::zeichnen() {
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void TForm3::FormActivate() {
    Dialoge& d = *plattform().dialoge;
    Animate1->setActive(true);
    zeichnen();

    QStringList aufbewahrt;
    const QString daten = Zielverzeichnis + QStringLiteral("/Daten.kkd");
    const QString tarife = Zielverzeichnis + QStringLiteral("/Tarife.kkt");
    if ((vorhanden(daten) && !DatenUebernehmen(daten, &aufbewahrt)) ||
        (vorhanden(tarife) && !TarifeUebernehmen(tarife, &aufbewahrt))) {
        Animate1->setActive(false);
        SetupBeenden();
        return;
    }
    const QString hinweis = AufbewahrtHinweis(aufbewahrt);

    const QString programm = Zielverzeichnis + QStringLiteral("/Krake");
    if (DieselbeDatei(ProgrammQuelle, programm)) {
        // The target is where setup installs from: deleting the old program
        // there would delete the one to install.
        DatenMarkeSetzen(Zielverzeichnis);
        Animate1->setActive(false);
        d.nachricht(QStringLiteral("Das Programm \"Krake\" liegt bereits in \"") + Zielverzeichnis +
                    QStringLiteral("\" und bleibt dort unverändert.") + hinweis);
        hide();
        if (Form2) Form2->exec();
        return;
    }

    if (vorhanden(programm) && !QFile::remove(programm)) {
        Animate1->setActive(false);
        d.nachricht(QStringLiteral("Konnte alte Datei \"Krake\" nicht löschen! Bitte überprüfen "
                                   "Sie ob das Programm geschlossen ist. Setup wird jetzt "
                                   "beendet!") +
                    hinweis);
        SetupBeenden();
        return;
    }

    const auto fortschritt = [this](int prozent) {
        ProgressBar1->setValue(prozent);
        zeichnen();
    };
    kopiert_ = true;
    // The mark makes the program keep its data here, beside it.
    const bool kopiert =
        DateiKopieren(ProgrammQuelle, programm, fortschritt) && DatenMarkeSetzen(Zielverzeichnis);
    kopiert_ = false;
    if (!kopiert) {
        Animate1->setActive(false);
        d.nachricht(QStringLiteral("Fehler beim Kopieren der Dateien! Bitte versuchen Sie es "
                                   "erneut") +
                    hinweis);
        SetupBeenden();
        return;
    }

    Animate1->setActive(false);
    d.nachricht(QStringLiteral("Datei(en) wurde(n) erfolgreich kopiert") + hinweis);
    hide();
    if (Form2) Form2->exec();
}

void TForm3::reject() {
    // A half-copied program would be left behind.
    if (kopiert_) return;
    SetupBeenden();
    QDialog::reject();
}

} // namespace kk::setup
