#pragma once
// Reads an .ods file back for the tests: the zip entries in order and the
// cells of its one sheet as typed.
#include <QBuffer>
#include <QByteArray>
#include <QList>
#include <QString>
#include <QXmlStreamReader>

#include <quazip.h>
#include <quazipfile.h>

namespace kk::test {

struct OdsEintrag {
    QString name;
    bool gepackt = true;  // compressed
    int zusatzfelder = 0; // extra fields in the local header
    QByteArray inhalt;
};

// Fields of a zip extra block: a 2-byte id and a 2-byte length each.
inline int ZusatzfelderZaehlen(const QByteArray& block) {
    int n = 0;
    for (qsizetype i = 0; i + 4 <= block.size(); ++n)
        i += 4 + (static_cast<uchar>(block[i + 2]) | static_cast<uchar>(block[i + 3]) << 8);
    return n;
}

// Empty when the archive or an entry is unreadable or fails its CRC.
inline QList<OdsEintrag> ZipEintraege(const QByteArray& datei) {
    QBuffer puffer;
    puffer.setData(datei);
    QuaZip archiv(&puffer);
    if (!archiv.open(QuaZip::mdUnzip)) return {};
    QList<OdsEintrag> eintraege;
    for (bool weiter = archiv.goToFirstFile(); weiter; weiter = archiv.goToNextFile()) {
        QuaZipFileInfo64 info;
        QuaZipFile f(&archiv);
        if (!archiv.getCurrentFileInfo(&info) || !f.open(QIODevice::ReadOnly)) return {};
        OdsEintrag e;
        e.name = info.name;
        e.gepackt = info.method != 0;
        e.zusatzfelder = ZusatzfelderZaehlen(f.getLocalExtraField());
        e.inhalt = f.readAll();
        f.close();
        if (f.getZipError() != UNZ_OK ||
            e.inhalt.size() != static_cast<qsizetype>(info.uncompressedSize))
            return {};
        eintraege << e;
    }
    return archiv.getZipError() == UNZ_OK ? eintraege : QList<OdsEintrag>{};
}

struct OdsZelleGelesen {
    QString typ;  // office:value-type, empty for an empty cell
    QString wert; // office:value, date-value or time-value
    QString formel;
    QString text;
    QString stil;
};

// Rows of cells of content.xml; repeated cells are spelled out.
inline QList<QList<OdsZelleGelesen>> OdsZellen(const QByteArray& inhalt) {
    QList<QList<OdsZelleGelesen>> zeilen;
    QXmlStreamReader x(inhalt);
    OdsZelleGelesen* zelle = nullptr;
    while (!x.atEnd()) {
        x.readNext();
        if (x.isStartElement() && x.name() == QLatin1String("table-row")) {
            zeilen.append(QList<OdsZelleGelesen>());
        } else if (x.isStartElement() && x.name() == QLatin1String("table-cell")) {
            const auto a = x.attributes();
            OdsZelleGelesen z;
            z.typ = a.value(QLatin1String("office:value-type")).toString();
            for (const char* w : {"office:value", "office:date-value", "office:time-value"})
                if (a.hasAttribute(QLatin1String(w))) z.wert = a.value(QLatin1String(w)).toString();
            z.formel = a.value(QLatin1String("table:formula")).toString();
            z.stil = a.value(QLatin1String("table:style-name")).toString();
            zeilen.last().append(z);
            zelle = &zeilen.last().last();
        } else if (x.isEndElement() && x.name() == QLatin1String("table-cell")) {
            zelle = nullptr;
        } else if (x.isCharacters() && zelle) {
            zelle->text += x.text();
        }
    }
    return x.hasError() ? QList<QList<OdsZelleGelesen>>{} : zeilen;
}

} // namespace kk::test
