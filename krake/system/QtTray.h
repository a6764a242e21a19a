#pragma once
// Qt's own tray icon as the tray icon's area: on X11 the XEmbed
// notification area, which Qt docks into also when it appears later.
#include "TrayAnbieter.h"

#include <QSystemTrayIcon>

namespace kk {

class QtTray : public TrayAnbieter {
    Q_OBJECT
public:
    explicit QtTray(QObject* parent);

    void zeigen() override;
    void verbergen() override;
    void tooltipSetzen(const QString& text) override;
    void symbolSetzen(const QIcon& bild) override;
    void menueSetzen(QMenu*) override {}
    bool bereichDa() const override;
    bool klickAktiviert() const override;
    bool menueImmer() const override { return false; }
    bool blaseLesbar() const override;
    void blase(const QString& titel, const QString& text) override;

    // Shown and docked in an area right now.
    bool belegt() const { return symbol_->isVisible() && bereichDa(); }

private:
    QSystemTrayIcon* symbol_;
};

} // namespace kk
