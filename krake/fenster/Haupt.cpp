#include "Haupt.h"

#include "Abrechnung.h"
#include "Anwendung.h"
#include "ArchivBetrieb.h"
#include "ArchivKorrekturen.h"
#include "BenutzerVerwaltung.h"
#include "Dateien.h"
#include "IntDetect.h"
#include "Kennwort.h"
#include "LinkLabel.h"
#include "Monat.h"
#include "Plattform.h"
#include "Seams.h"
#include "Texte.h"
#include "TrayIcon.h"
#include "Wertlabel.h"
#include "Zustand.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QLayout>
#include <QMenuBar>
#include <QTimer>
#include <QWindow>

#include <cstdio>

namespace kk {

TForm1* Form1 = nullptr;

namespace {

constexpr int kArchivNachStartMs = 300;

template <typename L = QLabel>
L* fetterLabel(QWidget* eltern, const char* name, const QString& text) {
    auto* l = new L(text, eltern);
    l->setObjectName(QLatin1String(name));
    QFont f(QStringLiteral("MS Sans Serif"), 10);
    f.setBold(true);
    l->setFont(f);
    return l;
}

} // namespace

TForm1::TForm1(Zustand& z, QWidget* parent) : QMainWindow(parent), z_(z), fuehrung_(z) {
    setObjectName(QStringLiteral("TForm1"));
    HauptfensterSetzen(this);
    setWindowTitle(QStringLiteral("Kostenkrake"));
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint |
                   Qt::MSWindowsFixedSizeDialogHint);
    QFont schrift(QStringLiteral("MS Sans Serif"), 8);
    setFont(schrift);

    MainMenu1 = menuBar();
    MainMenu1->setObjectName(QStringLiteral("MainMenu1"));

    // A grid in place of fixed positions: the window grows with long names,
    // amounts and hours instead of cutting them off.
    auto* flaeche = new QWidget(this);
    flaeche->setMinimumSize(171, 97);
    setCentralWidget(flaeche);
    ZeitLabel = fetterLabel(flaeche, "ZeitLabel", QStringLiteral("00:00:00"));
    KostenLabel = fetterLabel(flaeche, "KostenLabel", MitEinheit(QStringLiteral("0,00")));
    VolumenLabel = fetterLabel(flaeche, "VolumenLabel", QString());
    VolumenLabel->hide();
    Label1 = fetterLabel(flaeche, "Label1",
                         QStringLiteral("Diesen Monat: ") + MitEinheit(QStringLiteral("0,00")));
    Benutzerlabel = fetterLabel(flaeche, "Benutzerlabel", QStringLiteral("xxxxxxxxxxxxxxxxx"));
    AlsWertBenennen(ZeitLabel, QStringLiteral("Onlinezeit"));
    AlsWertBenennen(KostenLabel, QStringLiteral("Onlinekosten"));
    AlsWertBenennen(VolumenLabel, QStringLiteral("Datenvolumen"));
    AlsWertBenennen(Label1, QStringLiteral("Kosten diesen Monat"));
    AlsWertBenennen(Benutzerlabel, QStringLiteral("Benutzer"));
    URLLabel = fetterLabel<LinkLabel>(flaeche, "URLLabel", QStringLiteral("Homepage"));
    auto* raster = new QGridLayout(flaeche);
    raster->setContentsMargins(5, 5, 5, 2);
    raster->setHorizontalSpacing(12);
    raster->addWidget(ZeitLabel, 0, 0);
    raster->addWidget(KostenLabel, 0, 1);
    raster->addWidget(VolumenLabel, 1, 0, 1, 2);
    raster->addWidget(Label1, 2, 0, 1, 2);
    raster->addWidget(Benutzerlabel, 3, 0, 1, 2);
    raster->addWidget(URLLabel, 4, 0, 1, 2, Qt::AlignLeft);
    raster->setColumnStretch(1, 1);

    connect(URLLabel, &LinkLabel::geklickt, this, &TForm1::URLLabelClick);

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(1000);
    connect(Timer1, &QTimer::timeout, this, &TForm1::Timer1Timer);

    Anwendung::instanz().Hauptfenster = this;
    MenuesAnlegen();
    // The icon waits for sign-in: nothing but the password box shows before.
    TrayIcon1 = new TTrayIcon(this, false);
    TrayIcon1->setObjectName(QStringLiteral("TrayIcon1"));
    TrayIcon1->SetIcon(QApplication::windowIcon());
    TrayIcon1->SetHint(QStringLiteral("Kostenkrake - 0,00") + Geldeinheit());
    TrayIcon1->SetPopupMenu(PopupMenu1);
    TrayIcon1->OnClick = [this](QObject* s) { TrayIcon1Click(s); };
    TrayIcon1->OnDblClick = [this](QObject* s) { TrayIcon1DblClick(s); };

    // What the other windows change, shown here.
    connect(&z_, &Zustand::benutzerGewechselt, this, &TForm1::BenutzerZeigen);
    connect(&z_, &Zustand::tarifGewechselt, this, &TForm1::MonatssummeZeigen);
    connect(&z_, &Zustand::monatGewechselt, this, &TForm1::MonatssummeZeigen);
    connect(&z_, &Zustand::korrigiert, this, &TForm1::MonatssummeZeigen);
    connect(&z_, &Zustand::vordergrundGeaendert, this, &TForm1::FensterstilSetzen);
    // The settings' save: the choice of link may have changed.
    connect(&z_, &Zustand::datenGespeichert, this, [this] {
        if (!fuehrung_.online()) LinkZeigen();
    });

    move(226, 84);
    layout()->setSizeConstraint(QLayout::SetFixedSize);
}

TForm1::~TForm1() {
    if (Form1 == this) Form1 = nullptr;
    auto& a = Anwendung::instanz();
    if (a.Hauptfenster == this) a.Hauptfenster = nullptr;
    a.OnMinimize = nullptr;
}

bool TForm1::Anmelden() {
    const int s = z_.Daten.Startbenutzer;
    const TBenutzer& b = z_.Daten.benutzer(s);
    if (b.Kennwort.leer()) {
        z_.AktiverBenutzer = static_cast<uint8_t>(s);
        return true;
    }
    for (;;) {
        const auto antwort =
            plattform().dialoge->kennwort(QStringLiteral("Kennwort eingeben"),
                                          QStringLiteral("Geben Sie bitte Ihr Kennwort ein."));
        if (!antwort || geschlossen_) return false;
        if (KennwortPasst(b.Kennwort, *antwort)) {
            z_.AktiverBenutzer = static_cast<uint8_t>(s);
            return true;
        }
        plattform().dialoge->nachricht(QStringLiteral("Falsches Kennwort"));
    }
}

bool TForm1::FormCreate() {
    if (const QString hinweis = plattform().verzeichnis->hinweis(); !hinweis.isEmpty())
        plattform().dialoge->nachricht(hinweis);
    SpeicherungVollenden();
    // No account saved yet: a new data folder.
    const bool neuerOrdner = QFileInfo(DatenPfad()).size() == 0;
    DatenLaden(z_);
    TarifeLaden(z_);
    TarifzeitenLaden(z_);
    LinkwahlLaden(z_, neuerOrdner);
    LinkZeigen();
    Anwendung::instanz().OnMinimize = [this] { HideOnMinimize(); };
    startMinimiert_ = z_.Daten.MinimiertStarten == 1;
    FensterstilSetzen();

    if (z_.Daten.Anzahl == 0) {
        z_.Daten.Anzahl = 1;
        z_.Daten.benutzer(1).Name.setzeText("Standardbenutzer");
        z_.Daten.Startbenutzer = 1;
    }
    if (z_.Daten.Startbenutzer < 1 || z_.Daten.Startbenutzer > z_.Daten.Anzahl)
        z_.Daten.Startbenutzer = 1;
    LimitsLaden(z_); // its entries name the users
    if (!Anmelden()) return false;
    angemeldet_ = true;
    TrayIcon1->Hinzufuegen();
    Benutzerlabel->setText(QString::fromStdString(z_.Angemeldeter().Name.text()));

    if (Archiv* archiv = z_.archiv())
        for (const QString& text :
             ArchivBeimStart(*archiv, z_.Daten, plattform().uhr->jetzt(), GebuehrAus(z_.Tarife)))
            plattform().dialoge->nachricht(text);
    MonatPruefen(true);

    if (z_.Angemeldeter().Tarif == 0)
        plattform().dialoge->nachricht(
            QStringLiteral("Es ist kein Tarif ausgewählt. Bitte tun Sie dies im Menü \"Kostenkrake "
                           "-> Einstellungen\""));
    // Shows the month line with the tariff's base fee (tarifGewechselt).
    z_.TarifAktivieren(z_.Angemeldeter().Tarif);

    // The detector reports nothing before sign-in has ended.
    InternetDetect1 = new TInternetDetect(this);
    InternetDetect1->setObjectName(QStringLiteral("InternetDetect1"));
    InternetDetect1->SetOnConnect([this](QObject* s) { InternetDetect1Connect(s); });
    InternetDetect1->SetOnDisconnect([this](QObject* s) { InternetDetect1Disconnect(s); });
    JournalNachholen();
    // A desktop that is suspended rather than restarted: the month changes
    // while the program runs.
    auto* monatsTimer = new QTimer(this);
    monatsTimer->setObjectName(QStringLiteral("MonatsTimer"));
    connect(monatsTimer, &QTimer::timeout, this, [this] { MonatPruefen(false); });
    monatsTimer->start(60000);
    // A slot an earlier start under a clock that ran ahead emptied comes
    // back just after the window shows, and the month's copy of the archive
    // is made then: asking the archive at every start (an empty month of a
    // user who has not booked yet) would cost the start-up what most starts
    // do not need.
    if (Archiv* archiv = z_.archiv())
        QTimer::singleShot(kArchivNachStartMs, this, [this, archiv] {
            if (geschlossen_) return;
            QStringList meldungen;
            const double jetzt = plattform().uhr->jetzt();
            (void)SlotsWiederherstellen(*archiv, z_.Daten, jetzt, GebuehrAus(z_.Tarife), meldungen,
                                        startGeleert_);
            // "Diesen Monat" with the month's corrections: an archive that
            // holds any exists as a file, and is opened here, not before the
            // window shows.
            if (QFileInfo::exists(archiv->pfad()) && archiv->bereit().ok()) MonatssummeZeigen();
            MonatskopieAnlegen(*archiv, z_.Daten, jetzt, GebuehrAus(z_.Tarife), meldungen);
            for (const QString& text : meldungen)
                plattform().dialoge->nachricht(text);
        });
    return true;
}

void TForm1::MonatssummeZeigen() {
    Label1->setText(QStringLiteral("Diesen Monat: ") +
                    GeldText(AngemeldeterMonatsbetrag(z_).gesamt));
    Label1->adjustSize();
}

void TForm1::BenutzerZeigen() {
    Benutzerlabel->setText(BenutzerName(z_.Angemeldeter()));
    MonatssummeZeigen();
    ZeitLabel->setText(QStringLiteral("00:00:00"));
    KostenLabel->setText(MitEinheit(QStringLiteral("0,00")));
    VolumenLabel->hide();
    for (QLabel* l : {Benutzerlabel, ZeitLabel, KostenLabel})
        l->adjustSize();
}

void TForm1::MonatPruefen(bool immer) {
    const double jetzt = plattform().uhr->jetzt();
    if (!immer && z_.Angemeldeter().Monat == MonatVon(jetzt)) return;
    QStringList meldungen;
    std::vector<int> geleert;
    // A month that turns is shown through the state's signal.
    const bool gewechselt = z_.MonatPruefen(jetzt, &meldungen, &geleert);
    if (immer) startGeleert_ = geleert;
    // At start-up the copy waits until the window shows.
    if (gewechselt && !immer && z_.archiv())
        MonatskopieAnlegen(*z_.archiv(), z_.Daten, jetzt, GebuehrAus(z_.Tarife), meldungen);
    for (const QString& text : meldungen)
        plattform().dialoge->nachricht(text);
    if (!gewechselt) {
        if (uhrGemeldet_) return;
        uhrGemeldet_ = true;
        plattform().dialoge->nachricht(
            QStringLiteral("Die Uhr des Rechners scheint falsch zu gehen: Sie zeigt %1, die "
                           "neueste Verbindung von „%2“ endete aber am %3.\n\nKostenkrake "
                           "wechselt deshalb keinen Monat und bucht wie gewohnt. Bitte stellen "
                           "Sie die Uhr richtig.")
                .arg(DatumZeitText(jetzt), QString::fromStdString(z_.Angemeldeter().Name.text()),
                     DatumZeitText(NeuesteBuchung(z_.Angemeldeter()))));
    }
}

void TForm1::FensterstilSetzen() {
    const bool oben = z_.Daten.ImVordergrund == 3;
    Qt::WindowFlags flags = windowFlags();
    flags.setFlag(Qt::WindowStaysOnTopHint, oben);
    // Changing a widget's flags re-creates its native window, which then
    // lies over the dialogs that belong to the old one. The native window
    // takes the new flag in place; the widget only records it.
    overrideWindowFlags(flags);
    if (QWindow* fenster = windowHandle()) fenster->setFlags(flags);
}

void TForm1::FormClose() {
    // The phone company bills a connection that runs at the end all the same.
    if (fuehrung_.online()) VerbindungBeenden();
    Timer1->stop();
    if (InternetDetect1) InternetDetect1->SetConnected(false);
    delete TrayIcon1;
    TrayIcon1 = nullptr;
    // A save that works ends the journal; otherwise the next start books
    // from it what was not saved.
    SpeichernBeimBeenden();
}

bool TForm1::SpeichernBeimBeenden() {
    // All files together, as the settings write them: never half of them.
    for (;;) {
        const GemeinsamGespeichert g = EinstellungenSpeichern(z_, Melden::Nicht);
        if (g.ok()) return true;
        const QString text =
            QStringLiteral("Beim Beenden konnte nicht gespeichert werden:\n„%1“: %2\n\n"
                           "Beenden Sie ohne Speichern, gehen alle Änderungen seit dem letzten "
                           "gelungenen Speichern verloren.")
                .arg(g.pfad(), g.grund());
        // Nobody may be there to answer: the session's log gets the reason.
        if (systemEnde_) {
            std::fprintf(stderr, "Kostenkrake: %s\n", text.toUtf8().constData());
            return false;
        }
        const bool nochmal = plattform().dialoge->wiederholen(text);
        // A signal ended the wait: one more try, then the reason goes to
        // standard error.
        if (systemEnde_) continue;
        if (!nochmal) return false;
    }
}

void TForm1::closeEvent(QCloseEvent* event) {
    // Before sign-in has ended nothing is saved.
    if (!geschlossen_) {
        geschlossen_ = true;
        if (angemeldet_) FormClose();
    }
    event->accept();
    QCoreApplication::exit(0);
}

void TForm1::changeEvent(QEvent* event) {
    QMainWindow::changeEvent(event);
    // Reported once the state change is complete: hiding the window inside
    // it would be undone by the rest of the minimise.
    if (event->type() == QEvent::WindowStateChange && isMinimized())
        QMetaObject::invokeMethod(
            this,
            [this] {
                if (isMinimized() && !Anwendung::instanz().Minimiert())
                    Anwendung::instanz().Minimieren();
            },
            Qt::QueuedConnection);
}

} // namespace kk
