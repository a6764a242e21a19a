#pragma once
// A data directory of the benchmark's own, in force while it lives.
#include "Seams.h"

#include <QTemporaryDir>

namespace kk::bench {

struct Datenordner : DatenVerzeichnis {
    QTemporaryDir dir;
    Datenordner() { plattform().verzeichnis = this; }
    ~Datenordner() override { plattform().verzeichnis = nullptr; }
    QString pfad() const override { return dir.path(); }
};

} // namespace kk::bench
