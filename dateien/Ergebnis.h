#pragma once
// Done, or why not: what file work, exports, printing and setup's steps
// answer. The reason is a whole German sentence for the user.
#include <QString>

#include <utility>

namespace kk {

class [[nodiscard]] Ergebnis {
public:
    Ergebnis() = default; // done
    static Ergebnis Fehler(QString grund) {
        Ergebnis e;
        e.m_ok = false;
        e.m_grund = std::move(grund);
        return e;
    }
    bool ok() const { return m_ok; }
    // Empty when done.
    const QString& grund() const { return m_grund; }

private:
    bool m_ok = true;
    QString m_grund;
};

} // namespace kk
