#pragma once
// The desktop's notification service (org.freedesktop.Notifications on the
// session bus): the way a warning reaches the desktop's notification list.
#include <QString>

#include <functional>

namespace kk {

struct Benachrichtigung {
    QString titel;
    QString text;
    // Stays until dismissed.
    bool kritisch = false;
    // Offered as the action "Konto öffnen" where the service shows actions.
    std::function<void()> kontoOeffnen;
};

class Benachrichtigungen {
public:
    virtual ~Benachrichtigungen() = default;
    // Whether the service is there right now (running or startable by the bus).
    virtual bool verfuegbar() = 0;
    // Sends one notification; returns at once. `fehlgeschlagen` runs later
    // when the service refused it or did not answer, so the caller can tell
    // it another way.
    virtual void senden(const Benachrichtigung& b, std::function<void()> fehlgeschlagen) = 0;
};

// Over Qt D-Bus, with the app name "Kostenkrake" and the program's icon.
class DBusBenachrichtigungen : public Benachrichtigungen {
public:
    bool verfuegbar() override;
    void senden(const Benachrichtigung& b, std::function<void()> fehlgeschlagen) override;
};

// The one in use; main() sets the real one, tests their double. None: there
// is no service.
inline Benachrichtigungen*& benachrichtigungen() {
    static Benachrichtigungen* dienst = nullptr;
    return dienst;
}

} // namespace kk
