#pragma once
// The StatusNotifierItem tray seen from the session bus: notices a panel
// that restarted and no longer lists the program's icon.
#include <QObject>
#include <QVariant>

#include <optional>

namespace kk {

class SniLeiste : public QObject {
    Q_OBJECT
public:
    explicit SniLeiste(QObject* parent = nullptr);

    // Whether the watcher lists an item of this process.
    static bool SymbolGelistet();
    // A property of the watcher; nothing without a bus or without an answer.
    static std::optional<QVariant> WatcherEigenschaft(const QString& name);

signals:
    // A watcher or host came up and does not list the icon: it must be
    // registered again.
    void symbolFehlt();

private slots:
    // Also the bus's handler for the watcher's signal.
    void pruefen();
};

} // namespace kk
