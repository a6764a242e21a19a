// The field "Monatslimit (DM)" on the Benutzer page: the limit of the
// highlighted user, or of the signed-in one while no line is highlighted.
#include "Settings.h"

#include "BenutzerVerwaltung.h"
#include "LimitsDatei.h"
#include "Monatslimit.h"
#include "Seams.h"
#include "Texte.h"
#include "Zustand.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

#include <functional>

namespace kk {

namespace {

// Return in the field takes the limit over, and nothing else: the dialog
// must not also press a default button.
class EingabeTaste : public QObject {
public:
    EingabeTaste(QObject* eltern, std::function<void()> aktion)
        : QObject(eltern), aktion_(std::move(aktion)) {}

protected:
    bool eventFilter(QObject* objekt, QEvent* ereignis) override {
        if (ereignis->type() == QEvent::KeyPress) {
            const int taste = static_cast<QKeyEvent*>(ereignis)->key();
            if (taste == Qt::Key_Return || taste == Qt::Key_Enter) {
                aktion_();
                return true;
            }
        }
        return QObject::eventFilter(objekt, ereignis);
    }

private:
    std::function<void()> aktion_;
};

} // namespace

void TForm2::LimitFeldAufbauen() {
    LimitLabel = new QLabel(NameMitEinheit(QStringLiteral("Monatslimit")), TabBenutzer);
    LimitLabel->setObjectName(QStringLiteral("LimitLabel"));
    EMonatslimit = new QLineEdit(TabBenutzer);
    EMonatslimit->setObjectName(QStringLiteral("EMonatslimit"));
    // Wide enough for a four-digit amount with Pfennig; the row would
    // otherwise squeeze it to a few pixels.
    EMonatslimit->setMinimumWidth(
        EMonatslimit->fontMetrics().horizontalAdvance(QStringLiteral("10000,00")) + 12);
    LimitLabel->setBuddy(EMonatslimit);
    LimitBtn = new QPushButton(QStringLiteral("Übernehmen"), TabBenutzer);
    LimitBtn->setObjectName(QStringLiteral("LimitBtn"));
    LimitBtn->setAutoDefault(false);
    EMonatslimit->installEventFilter(new EingabeTaste(this, [this] { LimitBtnClick(); }));

    auto* zeile = new QHBoxLayout;
    zeile->addWidget(LimitLabel);
    zeile->addWidget(EMonatslimit, 1);
    zeile->addWidget(LimitBtn);
    if (auto* raster = qobject_cast<QGridLayout*>(TabBenutzer->layout())) {
        raster->addLayout(zeile, 6, 0);
        // The close button moves down beside the field, to the page's foot.
        raster->removeWidget(SchliessenBtn2);
        raster->addWidget(SchliessenBtn2, 6, 1);
    }

    // The close button stands right of the field now: Tab reaches it last.
    QWidget::setTabOrder(BenutzerloeschenBtn, EMonatslimit);
    QWidget::setTabOrder(EMonatslimit, LimitBtn);
    QWidget::setTabOrder(LimitBtn, SchliessenBtn2);
    connect(LimitBtn, &QPushButton::clicked, this, &TForm2::LimitBtnClick);
    connect(BenutzerList, &QListWidget::itemSelectionChanged, this, [this] {
        // A limit typed for the user highlighted before is kept, not lost by
        // the click; a refused one is told after the click has ended.
        if (!listeWirdGefuellt_ && EMonatslimit->isModified()) {
            QString meldung;
            if (const auto wert = MonatslimitLesen(EMonatslimit->text(), &meldung))
                LimitSetzen(z_.Limits, z_.Daten, limitBenutzer_, *wert);
            else
                QMetaObject::invokeMethod(
                    this, [meldung] { plattform().dialoge->nachricht(meldung); },
                    Qt::QueuedConnection);
        }
        MonatslimitZeigen();
    });
    MonatslimitZeigen();
}

void TForm2::MonatslimitZeigen() {
    const int markiert = MarkierterBenutzer();
    limitBenutzer_ = markiert != 0 ? markiert : z_.AktiverBenutzer;
    EMonatslimit->setText(MonatslimitText(LimitVon(z_.Limits, z_.Daten, limitBenutzer_)));
    EMonatslimit->setModified(false);
    const QString fuer = limitBenutzer_ >= 1 && limitBenutzer_ <= z_.Daten.Anzahl
                             ? BenutzerName(z_.Daten.benutzer(limitBenutzer_))
                             : QString();
    EMonatslimit->setToolTip(QStringLiteral("Monatslimit von „%1“ in %2; leer oder 0: kein Limit")
                                 .arg(fuer, Geldeinheit()));
}

bool TForm2::LimitBtnClick() {
    QString meldung;
    const auto wert = MonatslimitLesen(EMonatslimit->text(), &meldung);
    if (!wert) {
        plattform().dialoge->nachricht(meldung);
        EMonatslimit->setFocus();
        EMonatslimit->selectAll();
        return false;
    }
    LimitSetzen(z_.Limits, z_.Daten, limitBenutzer_, *wert);
    MonatslimitZeigen();
    return true;
}

} // namespace kk
