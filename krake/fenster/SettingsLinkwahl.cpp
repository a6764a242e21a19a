// The field "Überwachte Verbindung" on the Programm page: which link is
// counted, one choice per installation.
#include "Settings.h"

#include "LinkUebersicht.h"
#include "Linkwahl.h"
#include "Zustand.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

namespace kk {

namespace {

// Lets the user choose which connection is counted and keeps the choice in z_.Verbindungswahl.
// LinkwahlFeldAufbauen adds the box to the finished Programm page, LinkwahlAnzeigen fills it from
// the links present and selects the stored choice, and LinkwahlBoxChange writes a new choice back.
// The two fixed entries carry these keys as item data, a link carries its own name.
const QString kEinwahl = QStringLiteral("ppp");
const QString kAutomatisch = QStringLiteral("automatisch");

} // namespace

void TForm2::LinkwahlFeldAufbauen() {
    LinkwahlLabel = new QLabel(QStringLiteral("Überwachte &Verbindung:"), TabProgramm);
    LinkwahlLabel->setObjectName(QStringLiteral("LinkwahlLabel"));
    LinkwahlBox = new QComboBox(TabProgramm);
    LinkwahlBox->setObjectName(QStringLiteral("LinkwahlBox"));
    LinkwahlBox->setAccessibleName(QStringLiteral("Überwachte Verbindung"));
    LinkwahlBox->setToolTip(
        QStringLiteral("Welche Verbindung Kostenkrake zählt: nur Einwahlverbindungen, "
                       "automatisch die getakteten und mobilen, oder eine bestimmte"));
    LinkwahlLabel->setBuddy(LinkwahlBox);
    if (auto* raster = qobject_cast<QGridLayout*>(TabProgramm->layout())) {
        raster->addWidget(LinkwahlLabel, 6, 0);
        raster->addWidget(LinkwahlBox, 6, 1);
        // The close button gives up row 6 to the box and moves to row 7, which also takes over the
        // stretch.
        raster->removeWidget(SchliessenBtn3);
        raster->addWidget(SchliessenBtn3, 7, 1, Qt::AlignRight | Qt::AlignBottom);
        raster->setRowStretch(6, 0);
        raster->setRowStretch(7, 1);
    }
    QWidget::setTabOrder(AutostartBox, LinkwahlBox);
    QWidget::setTabOrder(LinkwahlBox, SchliessenBtn3);
    // activated comes only from the user's choice, so filling the box in LinkwahlAnzeigen does not
    // overwrite the stored one.
    connect(LinkwahlBox, &QComboBox::activated, this, &TForm2::LinkwahlBoxChange);
}

// The list is read afresh each time the page is shown: links come and go.
void TForm2::LinkwahlAnzeigen() {
    const Linkwahl& wahl = z_.Verbindungswahl;
    LinkwahlBox->clear();
    LinkwahlBox->addItem(QStringLiteral("Nur Einwahl (PPP)"), kEinwahl);
    LinkwahlBox->addItem(QStringLiteral("Automatisch"), kAutomatisch);
    bool gewaehltDa = false;
    if (LinkUebersicht* uebersicht = linkUebersicht())
        for (const LinkStand& l : uebersicht->links()) {
            LinkwahlBox->addItem(LinkText(l), l.name);
            gewaehltDa = gewaehltDa || l.name == wahl.link;
        }
    // A chosen link that is not there now stays chosen.
    if (wahl.art == Ueberwachung::Link && !gewaehltDa)
        LinkwahlBox->addItem(QStringLiteral("%1 – nicht vorhanden").arg(wahl.link), wahl.link);
    const QString schluessel = wahl.art == Ueberwachung::NurEinwahl    ? kEinwahl
                               : wahl.art == Ueberwachung::Automatisch ? kAutomatisch
                                                                       : wahl.link;
    // findData gives -1 for a key that is not in the box; row 0 is shown then.
    LinkwahlBox->setCurrentIndex(std::max(0, LinkwahlBox->findData(schluessel)));
}

void TForm2::LinkwahlBoxChange(int zeile) {
    const QString schluessel = LinkwahlBox->itemData(zeile).toString();
    Linkwahl& wahl = z_.Verbindungswahl;
    // Rows 0 and 1 are told by position, so they must stay the first two entries that
    // LinkwahlAnzeigen adds. Row 2 and later are links.
    wahl.art = zeile == 0   ? Ueberwachung::NurEinwahl
               : zeile == 1 ? Ueberwachung::Automatisch
                            : Ueberwachung::Link;
    // The name is kept only for a chosen link and emptied for the two fixed kinds.
    wahl.link = wahl.art == Ueberwachung::Link ? schluessel : QString();
}

} // namespace kk
