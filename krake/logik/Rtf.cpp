#include "Rtf.h"

#include "Cp1252.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

namespace kk {

namespace {

void zeichenAnfuegen(QByteArray& rtf, unsigned char c) {
    static const char hex[] = "0123456789abcdef";
    if (c == '\\' || c == '{' || c == '}') {
        rtf += '\\';
        rtf += static_cast<char>(c);
    } else if (c == '\t') {
        rtf += "\\tab ";
    } else if (c < 0x20 || c > 0x7f) {
        rtf += "\\'";
        rtf += hex[c >> 4];
        rtf += hex[c & 0xf];
    } else {
        rtf += static_cast<char>(c);
    }
}

QString grundFuer(const QSaveFile& datei, const QString& pfad) {
    const QFileInfo info(pfad);
    const QFileInfo ordner(info.absolutePath());
    if (info.isDir()) return QStringLiteral("Unter diesem Namen gibt es bereits einen Ordner.");
    if (!ordner.exists()) return QStringLiteral("Der Ordner ist nicht vorhanden.");
    if (info.exists() && !info.isWritable())
        return QStringLiteral("Die Datei ist schreibgeschützt.");
    if (!info.exists() && !ordner.isWritable())
        return QStringLiteral("Im Ordner darf nicht geschrieben werden.");
    const QString system = QStringLiteral(" (") + datei.errorString() + QLatin1Char(')');
    switch (datei.error()) {
    case QFileDevice::WriteError:
        return QStringLiteral("Beim Schreiben ist ein Fehler aufgetreten, vielleicht ist der "
                              "Datenträger voll.") +
               system;
    case QFileDevice::RenameError:
        return QStringLiteral("Die vorhandene Datei ließ sich nicht ersetzen.") + system;
    default:
        return QStringLiteral("Die Datei ließ sich nicht anlegen.") + system;
    }
}

} // namespace

QByteArray RtfDokument(const QStringList& zeilen) {
    QByteArray rtf = "{\\rtf1\\ansi\\ansicpg1252\\deff0"
                     "{\\fonttbl{\\f0\\fswiss\\fcharset0 MS Sans Serif;}}\r\n"
                     "\\viewkind4\\uc1\\pard\\f0\\fs16 ";
    for (const QString& zeile : zeilen) {
        for (const char c : utf8ZuCp1252(zeile.toStdString()))
            zeichenAnfuegen(rtf, static_cast<unsigned char>(c));
        rtf += "\\par\r\n";
    }
    rtf += "}\r\n";
    return rtf;
}

std::optional<QString> RtfSchreiben(const QString& pfad, const QStringList& zeilen) {
    return ExportSchreiben(pfad, RtfDokument(zeilen));
}

std::optional<QString> ExportSchreiben(const QString& pfad, const QByteArray& inhalt) {
    QSaveFile datei(pfad);
    // A writable file in a folder that allows no temporary file is written in place.
    datei.setDirectWriteFallback(true);
    if (datei.open(QIODevice::WriteOnly) && datei.write(inhalt) == inhalt.size() && datei.commit())
        return std::nullopt;
    const QString grund = grundFuer(datei, pfad);
    datei.cancelWriting();
    return QStringLiteral("Die Datei \"%1\" konnte nicht gespeichert werden.\n%2")
        .arg(QDir::toNativeSeparators(pfad), grund);
}

} // namespace kk
