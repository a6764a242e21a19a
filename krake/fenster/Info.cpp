/*
 * Builds the about box as a dialog of fixed size, with its widgets placed by pixel positions. The
 * constructor sets only the object name and the title; bauen() creates the child widgets, so their
 * pointers stay null until it has run. Small helpers make the labels and the sunken panels. The
 * two link labels report their clicks to slots that hand the shown text to the platform's opener.
 */
#include "Info.h"

#include "LinkLabel.h"
#include "Seams.h"
#include "Symbol.h"

#include <QCoreApplication>
#include <QEvent>
#include <QFileInfo>
#include <QFrame>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QStyle>

namespace kk {

TForm3* Form3 = nullptr;

namespace {

QFont Schrift(int punkte, bool fett = false, bool unterstrichen = false) {
    QFont f(QStringLiteral("MS Sans Serif"), punkte);
    f.setBold(fett);
    f.setUnderline(unterstrichen);
    return f;
}

// `L` lets one helper make plain and clickable labels; its constructor must take the text and then
// the parent.
template <typename L = QLabel>
L* NeuesLabel(QWidget* eltern, const char* name, const QString& text, const QFont& schrift) {
    auto* l = new L(text, eltern);
    l->setObjectName(QLatin1String(name));
    l->setFont(schrift);
    // Without this, QLabel guesses the format, and a text containing tags could be drawn as rich
    // text.
    l->setTextFormat(Qt::PlainText);
    return l;
}

// A label centred across `breite` pixels from `links`.
template <typename L = QLabel>
L* Zentriert(QWidget* eltern, const char* name, const QString& text, const QFont& schrift, int oben,
             int links = 0, int breite = 311) {
    L* l = NeuesLabel<L>(eltern, name, text, schrift);
    l->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    // The height hint depends on the font, so the font must be set before this, as NeuesLabel()
    // does.
    l->setGeometry(links, oben, breite, l->sizeHint().height());
    return l;
}

QFrame* Tafel(QWidget* eltern, const char* name, int oben, int breite, int hoehe) {
    auto* p = new QFrame(eltern);
    p->setObjectName(QLatin1String(name));
    p->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    p->setGeometry(0, oben, breite, hoehe);
    return p;
}

} // namespace

// The empty result leaves Label4 blank. isFile() turns a directory away too. The default locale
// groups the digits: 1234567 reads 1.234.567 under a German one.
QString GroessenZeile(const QString& pfad) {
    const QFileInfo datei(pfad);
    if (pfad.isEmpty() || !datei.isFile()) return {};
    return QStringLiteral("Programmgröße: %1 Bytes").arg(QLocale().toString(datei.size()));
}

TForm3::TForm3(QWidget* parent) : BeimZeigenGebaut(parent) {
    setObjectName(QStringLiteral("TForm3"));
    setWindowTitle(QStringLiteral("Info"));
}

void TForm3::bauen() {
    // Qt hides a visible window when its flags change, so this belongs before the box is shown.
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    setFont(Schrift(8));
    const QIcon symbol = ProgrammSymbol();
    setWindowIcon(symbol);
    setFixedSize(312, 298);
    move(200, 108);

    Panel1 = Tafel(this, "Panel1", 0, 311, 271);
    Label1 = Zentriert(Panel1, "Label1", QStringLiteral("Kostenkrake"), Schrift(12, true, true), 5,
                       5, 301);
    VersionsLabel =
        Zentriert(Panel1, "VersionsLabel", QStringLiteral("Version: ") + QStringLiteral(KK_VERSION),
                  Schrift(8), 30);
    Image1 = new QLabel(Panel1);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setAccessibleName(QStringLiteral("Programmsymbol"));
    // Centred in the panel: (311 - 32) / 2 is 139.5, cut to 139.
    Image1->setGeometry(139, 70, 32, 32);
    Image1->setPixmap(symbol.pixmap(32, 32));
    Label2 = Zentriert(Panel1, "Label2", QString::fromUtf8(KK_HERSTELLER_ZEILE), Schrift(10), 110);
    Label3 =
        Zentriert(Panel1, "Label3", QString::fromUtf8(KK_HERSTELLER_NAMENSZEILE), Schrift(10), 130);
    Label7 = NeuesLabel(Panel1, "Label7", QStringLiteral("E-Mail:"), Schrift(8, true));
    Label7->move(68, 150);
    Label7->adjustSize();
    EMailLabel = NeuesLabel<LinkLabel>(Panel1, "EMailLabel", QString::fromUtf8(KK_EMAIL),
                                       Schrift(8, true, true));
    EMailLabel->move(113, 150);
    EMailLabel->adjustSize();

    Panel2 = Tafel(Panel1, "Panel2", 165, 311, 86);
    Label6 = NeuesLabel(Panel2, "Label6", QStringLiteral("Weitere Programme, finden Sie unter:"),
                        Schrift(14));
    Label6->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    Label6->setWordWrap(true);
    Label6->setGeometry(5, 5, 301, 46);
    URLLabel = Zentriert<LinkLabel>(Panel2, "URLLabel", QString::fromUtf8(KK_HOMEPAGE),
                                    Schrift(12, true, true), 55);

    // Starts at 255 because Panel2 ends at 165 + 86 = 251.
    Label4 = Zentriert(Panel1, "Label4", GroessenZeile(QCoreApplication::applicationFilePath()),
                       Schrift(8), 255);

    // A child of the box, not of Panel1, which ends at 271: the button runs from 273 to 298, the
    // lower edge of the window.
    BitBtn1 = new QPushButton(style()->standardIcon(QStyle::SP_DialogOkButton),
                              QStringLiteral("OK"), this);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn1->setGeometry(118, 273, 75, 25);
    BitBtn1->setDefault(true);
    connect(BitBtn1, &QPushButton::clicked, this, &QDialog::accept);

    connect(EMailLabel, &LinkLabel::geklickt, this, &TForm3::EMailLabelClick);
    connect(URLLabel, &LinkLabel::geklickt, this, &TForm3::URLLabelClick);
}

// The label's text is itself the target, so rewording the label changes what is opened.
void TForm3::URLLabelClick() {
    plattform().oeffner->oeffnen(URLLabel->text());
}

void TForm3::EMailLabelClick() {
    // The label shows the bare address; the scheme is added only here.
    plattform().oeffner->oeffnen(QStringLiteral("mailto:") + EMailLabel->text());
}

} // namespace kk
