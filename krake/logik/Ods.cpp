/*
 * Builds an OpenDocument spreadsheet in memory: a ZIP of the mimetype, a manifest and content.xml.
 * Callers make cells with OdsText, OdsWert and OdsFormel, gather them in an OdsTabelle and pass it
 * to OdsDokument. There inhalt measures the columns, writes the styles and then the head and rows.
 * The parts are tied together by style names alone: a cell names a cell style, which names a
 * number, date or time style, and the names must match on both sides.
 */
#include "Ods.h"

#include "DatumZeit.h"
#include "ZipImSpeicher.h"

#include <QLocale>
#include <QXmlStreamWriter>

#include <algorithm>
#include <cmath>

namespace kk {

namespace {

// Readers recognise elements by these URIs and not by the prefixes, so each must be spelled
// exactly as the format defines it.
const QString kOffice = QStringLiteral("urn:oasis:names:tc:opendocument:xmlns:office:1.0");
const QString kStyle = QStringLiteral("urn:oasis:names:tc:opendocument:xmlns:style:1.0");
const QString kText = QStringLiteral("urn:oasis:names:tc:opendocument:xmlns:text:1.0");
const QString kTable = QStringLiteral("urn:oasis:names:tc:opendocument:xmlns:table:1.0");
const QString kFo = QStringLiteral("urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0");
const QString kNumber = QStringLiteral("urn:oasis:names:tc:opendocument:xmlns:datastyle:1.0");
const QString kOf = QStringLiteral("urn:oasis:names:tc:opendocument:xmlns:of:1.2");
const QString kManifest = QStringLiteral("urn:oasis:names:tc:opendocument:xmlns:manifest:1.0");

// Serves both as the content of the "mimetype" entry and as the type of "/" in the manifest, so
// the two cannot differ.
const QByteArray kMimetype = QByteArrayLiteral("application/vnd.oasis.opendocument.spreadsheet");

// The fewest digits that read back as the same double, with a decimal point whatever the locale,
// as XML needs it.
QString zahl(double wert) {
    return QString::number(wert, 'g', QLocale::FloatingPointShortest);
}

QString zweiStellen(long long n) {
    return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
}

// The ISO form of a date value: 5 March 2000 gives "2000-03-05". A time of day in `tage` is
// dropped.
QString datumWert(double tage) {
    const DatumZeit dz = dekodiereDatumZeit(tage);
    return QStringLiteral("%1-%2-%3")
        .arg(dz.jahr, 4, 10, QLatin1Char('0'))
        .arg(zweiStellen(dz.monat), zweiStellen(dz.tag));
}

// Time of day as an ISO 8601 duration of whole seconds: "PT9H15M40S".
QString zeitWert(double tage) {
    // Parts of a second are cut and a negative time becomes 0. For 33340 seconds the parts are
    // 33340 / 3600 = 9, 555 % 60 = 15 and 33340 % 60 = 40.
    const long long s = std::max(0LL, dauerInMillisekunden(tage) / 1000);
    return QStringLiteral("PT%1H%2M%3S")
        .arg(s / 3600)
        .arg(zweiStellen(s / 60 % 60), zweiStellen(s % 60));
}

// The cell style that shows each kind of value.
QString zellstil(OdsArt art) {
    // Each name returned here must be one that stile() defines through zellformat.
    switch (art) {
    case OdsArt::Anzahl:
        return QStringLiteral("ceAnzahl");
    case OdsArt::Dezimal1:
        return QStringLiteral("ceDezimal1");
    case OdsArt::Betrag:
        return QStringLiteral("ceBetrag");
    case OdsArt::Datum:
        return QStringLiteral("ceDatum");
    case OdsArt::MonatJahr:
        return QStringLiteral("ceMonatJahr");
    case OdsArt::Uhrzeit:
        return QStringLiteral("ceUhrzeit");
    case OdsArt::Dauer:
        return QStringLiteral("ceDauer");
    // Both get no style; the empty name makes zelle leave the attribute out.
    case OdsArt::Leer:
    case OdsArt::Text:
        break;
    }
    return QString();
}

// Sets the decimals as both the wanted and the least number, so with two of them 1.5 keeps its
// last zero: 1.50.
void zahlenformat(QXmlStreamWriter& x, const QString& name, int stellen) {
    x.writeStartElement(kNumber, QStringLiteral("number-style"));
    x.writeAttribute(kStyle, QStringLiteral("name"), name);
    x.writeEmptyElement(kNumber, QStringLiteral("number"));
    x.writeAttribute(kNumber, QStringLiteral("decimal-places"), QString::number(stellen));
    x.writeAttribute(kNumber, QStringLiteral("min-decimal-places"), QString::number(stellen));
    x.writeAttribute(kNumber, QStringLiteral("min-integer-digits"), QStringLiteral("1"));
    x.writeEndElement();
}

// The writer keeps an empty element's tag open until the next element or text, so the attribute
// can still follow it.
void teil(QXmlStreamWriter& x, const QString& element, const QString& stil = QString()) {
    x.writeEmptyElement(kNumber, element);
    if (!stil.isEmpty()) x.writeAttribute(kNumber, QStringLiteral("style"), stil);
}

// Literal text between the parts of a date or time, such as the point or colon.
void zeichen(QXmlStreamWriter& x, const QString& text) {
    x.writeTextElement(kNumber, QStringLiteral("text"), text);
}

// The middle link of the chain: a cell names ceBetrag, and ceBetrag names N2 as its data style.
void zellformat(QXmlStreamWriter& x, const QString& name, const QString& datenstil) {
    x.writeStartElement(kStyle, QStringLiteral("style"));
    x.writeAttribute(kStyle, QStringLiteral("name"), name);
    x.writeAttribute(kStyle, QStringLiteral("family"), QStringLiteral("table-cell"));
    x.writeAttribute(kStyle, QStringLiteral("data-style-name"), datenstil);
    x.writeEndElement();
}

// Writes the styles the cells and columns refer to. `breiten` holds one width in cm per column and
// yields the styles co1, co2 and so on.
void stile(QXmlStreamWriter& x, const QList<double>& breiten) {
    x.writeStartElement(kOffice, QStringLiteral("automatic-styles"));
    zahlenformat(x, QStringLiteral("N0"), 0);
    zahlenformat(x, QStringLiteral("N1"), 1);
    zahlenformat(x, QStringLiteral("N2"), 2);

    // With `tag` the form is 05.03.2000; without it the month is written out and followed by the
    // year.
    const auto datumsformat = [&](const QString& name, bool tag) {
        x.writeStartElement(kNumber, QStringLiteral("date-style"));
        x.writeAttribute(kStyle, QStringLiteral("name"), name);
        x.writeAttribute(kNumber, QStringLiteral("language"), QStringLiteral("de"));
        x.writeAttribute(kNumber, QStringLiteral("country"), QStringLiteral("DE"));
        if (tag) {
            teil(x, QStringLiteral("day"), QStringLiteral("long"));
            zeichen(x, QStringLiteral("."));
            teil(x, QStringLiteral("month"), QStringLiteral("long"));
            zeichen(x, QStringLiteral("."));
        } else {
            // Written without teil(), which sets just the style; "textual" is what turns the
            // month's number into its name.
            x.writeEmptyElement(kNumber, QStringLiteral("month"));
            x.writeAttribute(kNumber, QStringLiteral("style"), QStringLiteral("long"));
            x.writeAttribute(kNumber, QStringLiteral("textual"), QStringLiteral("true"));
            zeichen(x, QStringLiteral(" "));
        }
        teil(x, QStringLiteral("year"), QStringLiteral("long"));
        x.writeEndElement();
    };
    datumsformat(QStringLiteral("ND"), true);
    datumsformat(QStringLiteral("NM"), false);

    const auto zeitformat = [&](const QString& name, bool ueberlauf) {
        x.writeStartElement(kNumber, QStringLiteral("time-style"));
        x.writeAttribute(kStyle, QStringLiteral("name"), name);
        // A duration keeps its whole hours instead of wrapping at 24.
        if (ueberlauf)
            x.writeAttribute(kNumber, QStringLiteral("truncate-on-overflow"),
                             QStringLiteral("false"));
        teil(x, QStringLiteral("hours"), QStringLiteral("long"));
        zeichen(x, QStringLiteral(":"));
        teil(x, QStringLiteral("minutes"), QStringLiteral("long"));
        zeichen(x, QStringLiteral(":"));
        teil(x, QStringLiteral("seconds"), QStringLiteral("long"));
        x.writeEndElement();
    };
    zeitformat(QStringLiteral("NU"), false);
    // With this style 25 hours show as 25:00:00; under NU they would show as 01:00:00.
    zeitformat(QStringLiteral("NZ"), true);

    zellformat(x, QStringLiteral("ceAnzahl"), QStringLiteral("N0"));
    zellformat(x, QStringLiteral("ceDezimal1"), QStringLiteral("N1"));
    zellformat(x, QStringLiteral("ceBetrag"), QStringLiteral("N2"));
    zellformat(x, QStringLiteral("ceDatum"), QStringLiteral("ND"));
    zellformat(x, QStringLiteral("ceMonatJahr"), QStringLiteral("NM"));
    zellformat(x, QStringLiteral("ceUhrzeit"), QStringLiteral("NU"));
    zellformat(x, QStringLiteral("ceDauer"), QStringLiteral("NZ"));

    // The head's style has no data style, as its cells hold text; it only makes them bold.
    x.writeStartElement(kStyle, QStringLiteral("style"));
    x.writeAttribute(kStyle, QStringLiteral("name"), QStringLiteral("ceKopf"));
    x.writeAttribute(kStyle, QStringLiteral("family"), QStringLiteral("table-cell"));
    x.writeEmptyElement(kStyle, QStringLiteral("text-properties"));
    x.writeAttribute(kFo, QStringLiteral("font-weight"), QStringLiteral("bold"));
    x.writeEndElement();

    for (int i = 0; i < breiten.size(); ++i) {
        x.writeStartElement(kStyle, QStringLiteral("style"));
        // Counted from 1; inhalt builds the same names for its table-column elements.
        x.writeAttribute(kStyle, QStringLiteral("name"), QStringLiteral("co%1").arg(i + 1));
        x.writeAttribute(kStyle, QStringLiteral("family"), QStringLiteral("table-column"));
        x.writeEmptyElement(kStyle, QStringLiteral("table-column-properties"));
        x.writeAttribute(kStyle, QStringLiteral("column-width"),
                         QString::number(breiten.at(i), 'f', 2) + QStringLiteral("cm"));
        x.writeEndElement();
    }
    x.writeEndElement();
}

// The order inside is fixed: the writer takes attributes only straight after the start tag, so
// style, formula and value come before the text paragraph.
void zelle(QXmlStreamWriter& x, const OdsZelle& z) {
    x.writeStartElement(kTable, QStringLiteral("table-cell"));
    // An empty cell still gets its element; without it the cells after it would move one column to
    // the left.
    if (z.art == OdsArt::Leer) {
        x.writeEndElement();
        return;
    }
    const QString stil = zellstil(z.art);
    if (!stil.isEmpty()) x.writeAttribute(kTable, QStringLiteral("style-name"), stil);
    // The "of:" prefix names the formula language. The value is written beside the formula, so a
    // reader that does not recalculate still has a result.
    if (!z.formel.isEmpty())
        x.writeAttribute(kTable, QStringLiteral("formula"), QStringLiteral("of:=") + z.formel);
    switch (z.art) {
    case OdsArt::Text:
        x.writeAttribute(kOffice, QStringLiteral("value-type"), QStringLiteral("string"));
        break;
    case OdsArt::Datum:
    // Both hold a full date; for MonatJahr just the style hides the day.
    case OdsArt::MonatJahr:
        x.writeAttribute(kOffice, QStringLiteral("value-type"), QStringLiteral("date"));
        x.writeAttribute(kOffice, QStringLiteral("date-value"), datumWert(z.wert));
        break;
    case OdsArt::Uhrzeit:
        x.writeAttribute(kOffice, QStringLiteral("value-type"), QStringLiteral("time"));
        x.writeAttribute(kOffice, QStringLiteral("time-value"), zeitWert(z.wert));
        break;
    default:
        // A duration too: its exact days, shown by its time style. Some
        // readers keep only whole seconds of a time-value, and then the
        // rows no longer add up to their sum.
        x.writeAttribute(kOffice, QStringLiteral("value-type"), QStringLiteral("float"));
        x.writeAttribute(kOffice, QStringLiteral("value"), zahl(z.wert));
        break;
    }
    if (!z.text.isEmpty()) x.writeTextElement(kText, QStringLiteral("p"), z.text);
    x.writeEndElement();
}

// Column widths in cm from the longest text of each column.
QList<double> spaltenbreiten(const OdsTabelle& t) {
    // The longest row counts as well as the head, so a row wider than the head still finds a width
    // for each cell.
    qsizetype spalten = t.kopf.size();
    for (const auto& zeile : t.zeilen)
        spalten = std::max(spalten, zeile.size());
    // Starting at 4 characters gives even a column of empty texts 0.5 + 0.22 * 4 = 1.38 cm.
    QList<qsizetype> zeichen(spalten, 4);
    for (qsizetype i = 0; i < t.kopf.size(); ++i)
        zeichen[i] = std::max(zeichen[i], t.kopf.at(i).size() + 1); // bold
    for (const auto& zeile : t.zeilen)
        for (qsizetype i = 0; i < zeile.size(); ++i)
            zeichen[i] = std::max(zeichen[i], zeile.at(i).text.size());
    QList<double> cm;
    // A margin of 0.5 cm plus 0.22 cm for each character: 10 characters give 2.7 cm.
    for (const qsizetype n : zeichen)
        cm << 0.5 + 0.22 * static_cast<double>(n);
    return cm;
}

QByteArray inhalt(const OdsTabelle& t) {
    QByteArray xml;
    QXmlStreamWriter x(&xml);
    x.writeStartDocument();
    // Namespaces written before the first start element are declared on it, so the whole document
    // shares these prefixes.
    x.writeNamespace(kOffice, QStringLiteral("office"));
    x.writeNamespace(kStyle, QStringLiteral("style"));
    x.writeNamespace(kText, QStringLiteral("text"));
    x.writeNamespace(kTable, QStringLiteral("table"));
    x.writeNamespace(kFo, QStringLiteral("fo"));
    x.writeNamespace(kNumber, QStringLiteral("number"));
    // No element or attribute uses this one. It stands only inside formula texts, where the writer
    // cannot see it, so it has to be declared by hand.
    x.writeNamespace(kOf, QStringLiteral("of"));
    x.writeStartElement(kOffice, QStringLiteral("document-content"));
    x.writeAttribute(kOffice, QStringLiteral("version"), QStringLiteral("1.2"));
    // Measured once and used for both the column styles and the column elements, which keeps their
    // numbers equal.
    const QList<double> breiten = spaltenbreiten(t);
    stile(x, breiten);
    x.writeStartElement(kOffice, QStringLiteral("body"));
    x.writeStartElement(kOffice, QStringLiteral("spreadsheet"));
    x.writeStartElement(kTable, QStringLiteral("table"));
    x.writeAttribute(kTable, QStringLiteral("name"), t.name);
    // The format wants the columns declared before the first row.
    for (int i = 0; i < breiten.size(); ++i) {
        x.writeEmptyElement(kTable, QStringLiteral("table-column"));
        x.writeAttribute(kTable, QStringLiteral("style-name"), QStringLiteral("co%1").arg(i + 1));
    }
    // The head row is written even when `kopf` is empty, so the data starts in row 2. Row numbers
    // given to OdsBereich have to count it.
    x.writeStartElement(kTable, QStringLiteral("table-row"));
    for (const QString& k : t.kopf) {
        x.writeStartElement(kTable, QStringLiteral("table-cell"));
        x.writeAttribute(kTable, QStringLiteral("style-name"), QStringLiteral("ceKopf"));
        x.writeAttribute(kOffice, QStringLiteral("value-type"), QStringLiteral("string"));
        x.writeTextElement(kText, QStringLiteral("p"), k);
        x.writeEndElement();
    }
    x.writeEndElement();
    for (const auto& zeile : t.zeilen) {
        x.writeStartElement(kTable, QStringLiteral("table-row"));
        for (const OdsZelle& z : zeile)
            zelle(x, z);
        x.writeEndElement();
    }
    // Closes the elements still open: table, spreadsheet, body and document-content.
    x.writeEndDocument();
    return xml;
}

QByteArray manifest() {
    QByteArray xml;
    QXmlStreamWriter x(&xml);
    x.writeStartDocument();
    x.writeNamespace(kManifest, QStringLiteral("manifest"));
    x.writeStartElement(kManifest, QStringLiteral("manifest"));
    x.writeAttribute(kManifest, QStringLiteral("version"), QStringLiteral("1.2"));
    // Leaves the entry's tag open, so a further attribute can be added after the call.
    const auto eintrag = [&](const QString& pfad, const QString& typ) {
        x.writeEmptyElement(kManifest, QStringLiteral("file-entry"));
        x.writeAttribute(kManifest, QStringLiteral("full-path"), pfad);
        x.writeAttribute(kManifest, QStringLiteral("media-type"), typ);
    };
    eintrag(QStringLiteral("/"), QString::fromLatin1(kMimetype));
    // Lands on the "/" entry just written. After the next eintrag call it would belong to
    // content.xml instead.
    x.writeAttribute(kManifest, QStringLiteral("version"), QStringLiteral("1.2"));
    eintrag(QStringLiteral("content.xml"), QStringLiteral("text/xml"));
    x.writeEndDocument();
    return xml;
}

} // namespace

OdsZelle OdsText(const QString& text) {
    return OdsZelle{OdsArt::Text, 0, text, QString()};
}

// Infinity and NaN have no valid form in a value attribute, so they are stored as 0; the shown
// text stays as given.
OdsZelle OdsWert(OdsArt art, double wert, const QString& gezeigt) {
    return OdsZelle{art, std::isfinite(wert) ? wert : 0, gezeigt, QString()};
}

// `formel` comes without a leading "=", because zelle puts "of:=" in front. `wert` is the result
// worked out by the caller.
OdsZelle OdsFormel(OdsArt art, const QString& formel, double wert, const QString& gezeigt) {
    return OdsZelle{art, std::isfinite(wert) ? wert : 0, gezeigt, formel};
}

// `spalte` counts from 0 and the rows from 1: (4, 2, 10) gives "[.E2:.E10]". The column is a
// single letter, so `spalte` must lie between 0 and 25.
QString OdsBereich(int spalte, int vonZeile, int bisZeile) {
    const QChar s(u'A' + spalte);
    return QStringLiteral("[.%1%2:.%1%3]").arg(s).arg(vonZeile).arg(bisZeile);
}

std::optional<QByteArray> OdsDokument(const OdsTabelle& tabelle, QString* grund) {
    // ODF wants "mimetype" first and stored uncompressed, so a reader can
    // tell the type from the first bytes.
    QString fehler;
    // The order of this list matters, and the `false` belongs to the mimetype entry alone; the
    // other two leave that field at its default.
    auto datei = ZipImSpeicher({{QStringLiteral("mimetype"), kMimetype, false},
                                {QStringLiteral("META-INF/manifest.xml"), manifest()},
                                {QStringLiteral("content.xml"), inhalt(tabelle)}},
                               &fehler);
    // `grund` may be null and is left untouched on success.
    if (!datei && grund)
        *grund = QStringLiteral("Die Tabelle ließ sich nicht packen: %1").arg(fehler);
    return datei;
}

} // namespace kk
