#include "ZipImSpeicher.h"

#include <QBuffer>

#include <quazip.h>
#include <quazipfile.h>
#include <quazipnewinfo.h>

namespace kk {

namespace {

// The zip library reports bare zlib codes.
QString zipFehler(int code) {
    switch (code) {
    case Z_MEM_ERROR:
        return QStringLiteral("zu wenig Speicher");
    case Z_ERRNO:
        return QStringLiteral("Schreibfehler im Speicher");
    default:
        return QStringLiteral("interner Fehler %1").arg(code);
    }
}

} // namespace

std::optional<QByteArray> ZipImSpeicher(const QList<ZipTeil>& teile, QString* grund) {
    QBuffer puffer;
    QuaZip archiv(&puffer);
    // Sizes go into the local headers (the buffer seeks back), so no entry
    // carries a data descriptor or an extra field.
    archiv.setDataDescriptorWritingEnabled(false);
    archiv.setZip64Enabled(false);
    archiv.setUtf8Enabled(true);
    const auto scheitern = [&](int code) -> std::optional<QByteArray> {
        if (grund) *grund = zipFehler(code);
        return std::nullopt;
    };
    if (!archiv.open(QuaZip::mdCreate)) return scheitern(archiv.getZipError());
    // An archive left open is closed by its destructor.
    for (const ZipTeil& t : teile) {
        QuaZipFile teil(&archiv);
        const int methode = t.gepackt ? Z_DEFLATED : 0;
        const int stufe = t.gepackt ? Z_DEFAULT_COMPRESSION : Z_NO_COMPRESSION;
        if (!teil.open(QIODevice::WriteOnly, QuaZipNewInfo(t.name), nullptr, 0, methode, stufe))
            return scheitern(teil.getZipError());
        const bool ganz = teil.write(t.inhalt) == t.inhalt.size();
        teil.close();
        if (teil.getZipError() != ZIP_OK) return scheitern(teil.getZipError());
        if (!ganz) return scheitern(Z_ERRNO);
    }
    archiv.close();
    if (archiv.getZipError() != ZIP_OK) return scheitern(archiv.getZipError());
    return puffer.data();
}

} // namespace kk
