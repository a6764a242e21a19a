#pragma once
// A zip archive built in memory, for file formats that are zip containers.
#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>

namespace kk {

struct ZipTeil {
    QString name;
    QByteArray inhalt;
    bool gepackt = true; // false: stored as it is
};

// The archive, entries in the given order, with UTF-8 names and the sizes in
// each local header (no data descriptors, no extra fields); nothing, with
// `grund` set to what went wrong, when packing fails.
std::optional<QByteArray> ZipImSpeicher(const QList<ZipTeil>& teile, QString* grund = nullptr);

} // namespace kk
