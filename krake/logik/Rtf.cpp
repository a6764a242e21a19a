/*
 * Turns lines of text into RTF bytes and puts finished export documents on disk. A character with
 * a code page 1252 byte goes through zeichenAnfuegen, the rest are written as escapes by
 * RtfDokument itself. Both public ways of saving end in DateiErsetzen, and a failure comes back as
 * one German message with path and reason.
 */
#include "Rtf.h"

#include "Cp1252.h"
#include "Datei.h"

#include <QDir>

namespace kk {

namespace {

void zeichenAnfuegen(QByteArray& rtf, unsigned char c) {
    static const char hex[] = "0123456789abcdef";
    if (c == '\\' || c == '{' || c == '}') {
        rtf += '\\';
        rtf += static_cast<char>(c);
    } else if (c == '\t') {
        // The blank ends the control word and is not shown as text.
        rtf += "\\tab ";
    } else if (c < 0x20 || c > 0x7f) {
        // Two lower-case hex digits per byte: 0xe4 gives \'e4. Since c is unsigned, the shift
        // yields an index from 0 to 15.
        rtf += "\\'";
        rtf += hex[c >> 4];
        rtf += hex[c & 0xf];
    } else {
        rtf += static_cast<char>(c);
    }
}

Ergebnis nichtGespeichert(const QString& pfad, const QString& grund) {
    return Ergebnis::Fehler(QStringLiteral("Die Datei \"%1\" konnte nicht gespeichert werden.\n%2")
                                .arg(QDir::toNativeSeparators(pfad), grund));
}

} // namespace

QByteArray RtfDokument(const QStringList& zeilen) {
    QByteArray rtf = "{\\rtf1\\ansi\\ansicpg1252\\deff0"
                     "{\\fonttbl{\\f0\\fswiss\\fcharset0 MS Sans Serif;}}\r\n"
                     "\\viewkind4\\uc1\\pard\\f0\\fs16 ";
    for (const QString& zeile : zeilen) {
        for (const QChar c : zeile) {
            // What the code page lacks (the volume's arrows) as a Unicode
            // escape, each UTF-16 unit signed, with '?' for older readers.
            const std::string ansi =
                c.isSurrogate() ? std::string() : utf8ZuCp1252(QString(c).toStdString());
            // A '?' that did not come from a '?' is taken as the converter's substitute, so the
            // character is escaped instead.
            if (ansi.size() == 1 && (ansi[0] != '?' || c == u'?')) {
                zeichenAnfuegen(rtf, static_cast<unsigned char>(ansi[0]));
            } else {
                rtf += "\\u";
                rtf += QByteArray::number(static_cast<qint16>(c.unicode()));
                rtf += '?';
            }
        }
        rtf += "\\par\r\n";
    }
    rtf += "}\r\n";
    return rtf;
}

Ergebnis RtfSchreiben(const QString& pfad, const QStringList& zeilen) {
    return ExportSchreiben(pfad, RtfDokument(zeilen));
}

Ergebnis ExportSchreiben(const QString& pfad, const QByteArray& inhalt) {
    Schreibart art;
    art.neuModus = kModusNachUmask;
    art.direktErlaubt = true;
    const Ergebnis g = DateiErsetzen(pfad, inhalt, art);
    if (g.ok()) return {};
    return nichtGespeichert(pfad, g.grund());
}

Ergebnis ExportSchreiben(const QString& pfad, const std::optional<QByteArray>& inhalt,
                         const QString& grund) {
    if (inhalt) return ExportSchreiben(pfad, *inhalt);
    return nichtGespeichert(pfad, grund);
}

} // namespace kk
