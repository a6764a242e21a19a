/*
 * Supplies the clock, the message boxes and the opening of web addresses through Qt and the
 * system. Boxes that wait for an answer run in exec(), take their parent from ObersterFenster and
 * are widened to fit their caption. Notices go another way: they have no parent, are shown without
 * waiting, stand beside the stored main window and are listed so that the next one can step down.
 * The stored window and the list hold guarded pointers, which turn null when a widget is deleted.
 */
#include "Plattform.h"

#include "DatumZeit.h"

#include <QApplication>
#include <QBoxLayout>
#include <QDateTime>
#include <QDesktopServices>
#include <QFile>
#include <QFontMetrics>
#include <QGridLayout>
#include <QInputDialog>
#include <QLibraryInfo>
#include <QLineEdit>
#include <QLocale>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QTranslator>
#include <QUrl>

#include <algorithm>
#include <chrono>

namespace kk {

double SystemUhr::jetzt() const {
    // Read once and then split, so date and time of day belong to the same moment even around
    // midnight.
    const QDateTime jetzt = QDateTime::currentDateTime();
    const QDate d = jetzt.date();
    const QTime t = jetzt.time();
    return kodiereDatumZeit(
        {d.year(), d.month(), d.day(), t.hour(), t.minute(), t.second(), t.msec()});
}

qint64 SystemUhr::monotonMs() const {
    using namespace std::chrono;
    // Setting the wall clock does not move this one; only differences between two readings mean
    // something.
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

QString SystemUhr::bootId() const {
    QFile datei(QStringLiteral("/proc/sys/kernel/random/boot_id"));
    // The kernel draws this id anew at each boot; a file that cannot be opened gives an empty
    // string.
    if (!datei.open(QIODevice::ReadOnly)) return {};
    return QString::fromLatin1(datei.readAll().trimmed());
}

bool QtDeutschLaden(QTranslator& uebersetzer) {
    // Only fills the translator: the caller still has to install it and keep it alive. False means
    // nothing was loaded.
    return uebersetzer.load(QLocale(QLocale::German, QLocale::Germany), QStringLiteral("qtbase"),
                            QStringLiteral("_"),
                            QLibraryInfo::path(QLibraryInfo::TranslationsPath));
}

namespace {

QPointer<QWidget>& hauptfenster() {
    static QPointer<QWidget> h;
    return h;
}

} // namespace

void HauptfensterSetzen(QWidget* fenster) {
    hauptfenster() = fenster;
}

QWidget* ObersterFenster() {
    if (QWidget* modal = QApplication::activeModalWidget()) return modal;
    if (hauptfenster()) return hauptfenster();
    if (QWidget* aktiv = QApplication::activeWindow()) return aktiv;
    // Between two boxes no window is active: an open dialog of the program,
    // else its visible window, stands in, so the next box opens over it.
    QWidget* fenster = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (!w->isVisible() || w->isMinimized()) continue;
        // A dialog ends the search; a window is only remembered, so without a dialog the last one
        // listed wins, and with neither the result is null.
        if (w->windowType() == Qt::Dialog) return w;
        if (w->windowType() == Qt::Window) fenster = w;
    }
    return fenster;
}

namespace {

// Wide enough that the window manager need not cut the caption.
void breitFuerTitel(QDialog& box) {
    QFont titel = box.font();
    titel.setBold(true);
    // Measured in bold, usually the wider case: a caption of 200 pixels asks for 340.
    const int noetig = QFontMetrics(titel).horizontalAdvance(box.windowTitle()) + 140;
    // The boxes size themselves from their layout, so the width goes there.
    auto* platz = new QSpacerItem(noetig, 0, QSizePolicy::Minimum, QSizePolicy::Fixed);
    // The spacer has no height of its own and spans all columns below the last row; the layout
    // owns it from here.
    if (auto* raster = qobject_cast<QGridLayout*>(box.layout()))
        raster->addItem(platz, raster->rowCount(), 0, 1, raster->columnCount());
    else if (auto* reihe = qobject_cast<QBoxLayout*>(box.layout()))
        reihe->addItem(platz);
    else {
        delete platz;
        box.setMinimumWidth(noetig);
    }
}

// A question with two buttons; true when the first, the default, was clicked.
bool frage(QMessageBox::Icon icon, const QString& titel, const QString& text, const QString& ja,
           const QString& nein) {
    QMessageBox box(icon, titel, text, QMessageBox::NoButton, ObersterFenster());
    QPushButton* jaKnopf = box.addButton(ja, QMessageBox::YesRole);
    box.addButton(nein, QMessageBox::NoRole);
    box.setDefaultButton(jaKnopf);
    breitFuerTitel(box);
    box.exec();
    // Buttons added by text have no standard code in exec()'s result, so the clicked button itself
    // is compared.
    return box.clickedButton() == jaKnopf;
}

bool jaNeinFrage(QMessageBox::Icon icon, const QString& titel, const QString& text) {
    return frage(icon, titel, text, QStringLiteral("&Ja"), QStringLiteral("&Nein"));
}

void einfacheBox(QMessageBox::Icon icon, const QString& titel, const QString& text,
                 const QString& knopf) {
    QMessageBox box(icon, titel, text, QMessageBox::NoButton, ObersterFenster());
    box.addButton(knopf, QMessageBox::AcceptRole);
    breitFuerTitel(box);
    box.exec();
}

} // namespace

void QtDialoge::nachricht(const QString& text) {
    einfacheBox(QMessageBox::NoIcon, QApplication::applicationName(), text, QStringLiteral("OK"));
}

bool QtDialoge::bestaetigung(const QString& text) {
    return jaNeinFrage(QMessageBox::Question, QStringLiteral("Bestätigen"), text);
}

bool QtDialoge::warnung(const QString& text) {
    return jaNeinFrage(QMessageBox::Warning, QStringLiteral("Warnung"), text);
}

void QtDialoge::fehlerbox(const QString& text) {
    einfacheBox(QMessageBox::Critical, QStringLiteral("Fehler"), text, QStringLiteral("Abbrechen"));
}

void QtDialoge::ausnahme(const QString& text) {
    einfacheBox(QMessageBox::Critical, QApplication::applicationName(), text, QStringLiteral("OK"));
}

bool QtDialoge::wiederholen(const QString& text) {
    return frage(QMessageBox::Warning, QApplication::applicationName(), text,
                 QStringLiteral("Wiederholen"), QStringLiteral("Ohne Speichern beenden"));
}

QString QtDialoge::eingabe(const QString& titel, const QString& prompt, const QString& vorschlag) {
    QInputDialog d(ObersterFenster());
    d.setWindowTitle(titel);
    d.setLabelText(prompt);
    d.setTextValue(vorschlag);
    d.setOkButtonText(QStringLiteral("OK"));
    d.setCancelButtonText(QStringLiteral("Abbrechen"));
    breitFuerTitel(d);
    // Cancelling returns the suggestion, just as confirming it unchanged does.
    return d.exec() == QDialog::Accepted ? d.textValue() : vorschlag;
}

std::optional<QString> QtDialoge::kennwort(const QString& titel, const QString& prompt) {
    QInputDialog d(ObersterFenster());
    d.setWindowTitle(titel);
    d.setLabelText(prompt);
    d.setTextEchoMode(QLineEdit::Password);
    // One '*' per typed character, whatever the style's own echo character.
    if (auto* feld = d.findChild<QLineEdit*>())
        feld->setStyleSheet(QStringLiteral("lineedit-password-character: 42"));
    d.setOkButtonText(QStringLiteral("OK"));
    d.setCancelButtonText(QStringLiteral("Abbrechen"));
    breitFuerTitel(d);
    // Keeps cancelling apart from confirming an empty field, which returns an empty string.
    if (d.exec() != QDialog::Accepted) return std::nullopt;
    return d.textValue();
}

namespace {

// Beside the shown main window, where the screen has room (right, else
// left), not centred over it; each further open notice a step lower, so none
// hides another.
void nebenHauptfenster(QWidget& box, int offeneHinweise) {
    QWidget* haupt = hauptfenster();
    if (!haupt || !haupt->isVisible() || haupt->isMinimized()) return;
    // The box is not shown yet; this gives it the size of its content, which the sums below rely
    // on.
    box.adjustSize();
    const QRect rahmen = haupt->frameGeometry();
    const QRect frei = haupt->screen()->availableGeometry();
    const int abstand = 8;
    int x = rahmen.right() + 1 + abstand;
    // On a screen reaching from 0 to 799, with the frame at 100 to 499 and a box 300 wide, 508 on
    // the right would run past the edge and -208 on the left lies outside, so x ends as 0.
    if (x + box.width() > frei.right()) x = rahmen.left() - abstand - box.width();
    x = std::max(x, frei.left());
    // Two open notices put the top 80 pixels below the window's. The inner max matters for a box
    // taller than the screen: std::clamp needs an upper bound not under the lower one.
    const int y = std::clamp(rahmen.top() + offeneHinweise * 40, frei.top(),
                             std::max(frei.top(), frei.bottom() - box.height()));
    box.move(x, y);
}

QList<QPointer<QMessageBox>>& offeneHinweise() {
    static QList<QPointer<QMessageBox>> liste;
    // Deleted notices have become null; dropping them first makes the list's size the number still
    // there.
    liste.removeAll(nullptr);
    return liste;
}

} // namespace

void QtDialoge::hinweis(const QString& text) {
    // No parent: a settings dialog that closes must not take the notice along.
    auto* box = new QMessageBox(QMessageBox::Information, QApplication::applicationName(), text,
                                QMessageBox::NoButton);
    box->addButton(QStringLiteral("OK"), QMessageBox::AcceptRole);
    box->setWindowModality(Qt::NonModal);
    box->setAttribute(Qt::WA_DeleteOnClose);
    breitFuerTitel(*box);
    // Placed after widening, because the width decides the side, and counted before joining the
    // list: the first notice gets 0 and stands level with the window's top.
    nebenHauptfenster(*box, static_cast<int>(offeneHinweise().size()));
    offeneHinweise() << box;
    box->show();
}

QString vollstaendigeAdresse(const QString& adresse) {
    // "://" counts anywhere in the text; case is ignored for mailto: alone.
    if (adresse.startsWith(QLatin1String("mailto:"), Qt::CaseInsensitive) ||
        adresse.contains(QLatin1String("://")))
        return adresse;
    return QStringLiteral("https://") + adresse;
}

void DesktopLinkOeffner::oeffnen(const QString& adresse) {
    // The result is not looked at: without a browser the click has no effect.
    QDesktopServices::openUrl(QUrl(vollstaendigeAdresse(adresse)));
}

} // namespace kk
