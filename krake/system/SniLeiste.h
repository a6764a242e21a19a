#pragma once
// The StatusNotifierItem tray seen from the session bus: notices a panel
// that restarted and no longer lists the program's icon.
#include <QObject>

namespace kk {

class SniLeiste : public QObject {
    Q_OBJECT
public:
    explicit SniLeiste(QObject* parent = nullptr);

    // Whether the watcher lists an item of this process.
    static bool SymbolGelistet();

signals:
    // A watcher or host came up and does not list the icon: it must be
    // registered again.
    void symbolFehlt();

private slots:
    // Also the bus's handler for the watcher's signal.
    void pruefen();
};

} // namespace kk
