#include "Einzelinstanz.h"

#include "Dateiaufsicht.h"

#include <QFile>

#include <csignal>
#include <sys/stat.h>

namespace kk {

std::unique_ptr<QLockFile> EinzelinstanzSichern(const QString& verzeichnis, qint64* laufend) {
    const QString pfad = verzeichnis + QStringLiteral("/Krake.lock");
    auto sperre = std::make_unique<QLockFile>(pfad);
    if (sperre->tryLock(0)) {
        // The lock names the user's program: in a private folder it is private too.
        if (PrivateDateien()) ::chmod(QFile::encodeName(pfad).constData(), 0600);
        return sperre;
    }
    // A directory where no lock can be made at all does not stop the program.
    if (sperre->error() != QLockFile::LockFailedError) return sperre;
    qint64 pid = 0;
    QString rechner, programm;
    if (sperre->getLockInfo(&pid, &rechner, &programm) && pid > 0)
        ::kill(static_cast<pid_t>(pid), SIGUSR1);
    if (laufend) *laufend = pid;
    return nullptr;
}

} // namespace kk
