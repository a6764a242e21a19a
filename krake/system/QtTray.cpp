#include "QtTray.h"

#include "Arbeitsumgebung.h"
#include "TrayIcon.h"

namespace kk {

QtTray::QtTray(QObject* parent) : TrayAnbieter(parent), symbol_(new QSystemTrayIcon(this)) {
    symbol_->setObjectName(QStringLiteral("Symbol"));
    connect(symbol_, &QSystemTrayIcon::activated, this,
            [this](QSystemTrayIcon::ActivationReason g) {
                switch (g) {
                case QSystemTrayIcon::Trigger:
                    emit aktiviert(TrayAktivierung::Klick);
                    break;
                case QSystemTrayIcon::DoubleClick:
                    emit aktiviert(TrayAktivierung::Doppelklick);
                    break;
                case QSystemTrayIcon::Context:
                    emit aktiviert(TrayAktivierung::Kontext);
                    break;
                case QSystemTrayIcon::MiddleClick:
                    emit aktiviert(TrayAktivierung::Mitte);
                    break;
                default:
                    break;
                }
            });
}

void QtTray::zeigen() {
    // Shown even without a notification area: Qt docks the icon as soon as
    // one appears (a panel started after the program).
    symbol_->show();
}

void QtTray::verbergen() {
    symbol_->hide();
}

void QtTray::tooltipSetzen(const QString& text) {
    if (symbol_->toolTip() != text) symbol_->setToolTip(text);
}

void QtTray::symbolSetzen(const QIcon& bild) {
    if (symbol_->icon().cacheKey() != bild.cacheKey()) symbol_->setIcon(bild);
}

bool QtTray::bereichDa() const {
    return TTrayIcon::BereichPruefen && TTrayIcon::BereichPruefen();
}

bool QtTray::klickAktiviert() const {
    // Qt has no other tray than the StatusNotifierItem but on X11.
    return ArbeitsumgebungLesen().sniTray;
}

bool QtTray::blaseLesbar() const {
    // Qt draws the bubble of an XEmbed icon itself; its StatusNotifierItem
    // hands it to a notification service, which a warning tries first.
    return !ArbeitsumgebungLesen().sniTray;
}

void QtTray::blase(const QString& titel, const QString& text) {
    symbol_->showMessage(titel, text, QSystemTrayIcon::Information);
}

} // namespace kk
