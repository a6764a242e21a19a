// The account view's two pages: the month and the year at a glance.
#include "Jahresansicht.h"
#include "Konto.h"

#include <QBoxLayout>
#include <QPushButton>
#include <QTabWidget>

namespace kk {

// Returns the month page still empty, so the caller lays it out. It has no parent until addTab
// hands it to Ansichten, which then owns both pages.
QWidget* TForm4::AnsichtenBauen() {
    Ansichten = new QTabWidget(this);
    Ansichten->setObjectName(QStringLiteral("Ansichten"));
    Ansichten->setAccessibleName(QStringLiteral("Ansicht: Monat oder Jahresübersicht"));
    Ansichten->setDocumentMode(true);
    auto* monat = new QWidget;
    monat->setObjectName(QStringLiteral("Monatsansicht"));
    monat->setAccessibleName(QStringLiteral("Monat"));
    Ansichten->addTab(monat, QStringLiteral("&Monat"));
    Jahresansicht = new TJahresansicht(z_);
    Ansichten->addTab(Jahresansicht, QStringLiteral("&Jahresübersicht"));
    auto* rahmen = new QVBoxLayout(this);
    rahmen->setContentsMargins(0, 0, 0, 0);
    rahmen->addWidget(Ansichten);
    // The year page's close signal runs the slot of the month page's own button, so both pages
    // leave the window the same way.
    connect(Jahresansicht, &TJahresansicht::schliessen, this, &TForm4::BitBtn1Click);
    return monat;
}

} // namespace kk
