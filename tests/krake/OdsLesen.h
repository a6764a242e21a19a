#pragma once
// Reads an .ods file back for the tests: the zip entries in order and the
// cells of its one sheet as typed.
#include <QByteArray>
#include <QList>
#include <QString>
#include <QXmlStreamReader>

#include <zip.h>

namespace kk::test {

struct OdsEintrag {
    QString name;
    bool gepackt = true;  // compressed
    int zusatzfelder = 0; // extra fields in the local header
    QByteArray inhalt;
};

inline QList<OdsEintrag> ZipEintraege(const QByteArray& datei) {
    QList<OdsEintrag> eintraege;
    zip_error_t fehler;
    zip_error_init(&fehler);
    zip_source_t* quelle = zip_source_buffer_create(
        datei.constData(), static_cast<zip_uint64_t>(datei.size()), 0, &fehler);
    zip_t* archiv =
        quelle ? zip_open_from_source(quelle, ZIP_RDONLY | ZIP_CHECKCONS, &fehler) : nullptr;
    if (!archiv) {
        if (quelle) zip_source_free(quelle);
        zip_error_fini(&fehler);
        return eintraege;
    }
    for (zip_int64_t i = 0; i < zip_get_num_entries(archiv, 0); ++i) {
        zip_stat_t st;
        zip_stat_index(archiv, static_cast<zip_uint64_t>(i), 0, &st);
        OdsEintrag e;
        e.name = QString::fromUtf8(st.name);
        e.gepackt = st.comp_method != ZIP_CM_STORE;
        e.zusatzfelder =
            zip_file_extra_fields_count(archiv, static_cast<zip_uint64_t>(i), ZIP_FL_LOCAL);
        e.inhalt.resize(static_cast<qsizetype>(st.size));
        if (zip_file_t* f = zip_fopen_index(archiv, static_cast<zip_uint64_t>(i), 0)) {
            zip_fread(f, e.inhalt.data(), st.size);
            zip_fclose(f);
        }
        eintraege << e;
    }
    zip_discard(archiv);
    zip_error_fini(&fehler);
    return eintraege;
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
