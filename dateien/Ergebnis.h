#pragma once
// Done, or why not: what file work, exports, printing and setup's steps
// answer. The reason is a whole German sentence for the user.
#include <QString>
#include <QtGlobal>

#include <optional>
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

// A value, or why there is none: an Ergebnis that carries what the work
// made when it was done.
template <typename T> class [[nodiscard]] Wert {
public:
    Wert(T wert) : m_wert(std::move(wert)) {}
    // A failure; a done Ergebnis has no value to give.
    Wert(Ergebnis fehler) : m_ergebnis(std::move(fehler)) { Q_ASSERT(!m_ergebnis.ok()); }
    static Wert Fehler(QString grund) { return Ergebnis::Fehler(std::move(grund)); }

    bool ok() const { return m_wert.has_value(); }
    const QString& grund() const { return m_ergebnis.grund(); }
    // Without the value, to pass a failure on.
    const Ergebnis& ergebnis() const { return m_ergebnis; }

    const T& operator*() const& { return *m_wert; }
    T& operator*() & { return *m_wert; }
    T&& operator*() && { return std::move(*m_wert); }
    const T* operator->() const { return &*m_wert; }
    T* operator->() { return &*m_wert; }

private:
    Ergebnis m_ergebnis;
    std::optional<T> m_wert;
};

} // namespace kk
