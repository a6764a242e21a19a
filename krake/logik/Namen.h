#pragma once
// Checks a typed user or tariff name before it is stored.
#include <QString>

#include <functional>

namespace kk {

// The name as it would be stored: Windows-1252, cut to 50 characters.
QString GespeicherterName(const QString& name);

// Why the name cannot be stored, as a message for the user; "" when it can.
// `art` is "Der Benutzer" or "Der Tarif"; `vergeben` says whether another
// record already has the stored name.
QString NamensFehler(const QString& name, const QString& art,
                     const std::function<bool(const QString& gespeichert)>& vergeben);

} // namespace kk
