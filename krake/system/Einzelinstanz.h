#pragma once
// One running program per data directory.
#include <QLockFile>
#include <QString>

#include <memory>

namespace kk {

// Takes the lock in the data directory. When another instance holds it, asks
// that one to come to the front, puts its process id into `laufend` (0 where
// unknown) and returns nullptr.
std::unique_ptr<QLockFile> EinzelinstanzSichern(const QString& verzeichnis,
                                                qint64* laufend = nullptr);

} // namespace kk
