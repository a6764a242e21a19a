#include "Einzelinstanz.h"

#include <csignal>

namespace kk {

std::unique_ptr<QLockFile> EinzelinstanzSichern(const QString& verzeichnis) {
    auto sperre = std::make_unique<QLockFile>(verzeichnis + QStringLiteral("/Krake.lock"));
    if (sperre->tryLock(0)) return sperre;
    // A directory where no lock can be made at all does not stop the program.
    if (sperre->error() != QLockFile::LockFailedError) return sperre;
    qint64 pid = 0;
    QString rechner, programm;
    if (sperre->getLockInfo(&pid, &rechner, &programm) && pid > 0)
        ::kill(static_cast<pid_t>(pid), SIGUSR1);
    return nullptr;
}

} // namespace kk
