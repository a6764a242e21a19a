#pragma once
// The frame shared by the JSON files kept beside the data files: an object
// with "format": 1 and one list of entries, each naming its slot by
// "nummer" and "name". Keys the program does not know are kept.
#include <QByteArray>
#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>

#include <initializer_list>
#include <optional>

namespace kk {

// The keys of an entry's slot and name.
inline const QString kEintragNummer = QStringLiteral("nummer");
inline const QString kEintragName = QStringLiteral("name");

// `o` without the given keys: what is left is written back as it was read.
QJsonObject JsonOhne(QJsonObject o, std::initializer_list<QString> schluessel);

struct Seitendatei {
    QJsonArray eintraege; // the list under the file's list key
    QJsonObject weitere;  // root keys the program does not know
};

// The text's entries when it is a JSON object with "format": 1 and a list
// under `liste`; nothing otherwise, and `grund` says why.
std::optional<Seitendatei> SeitendateiLesen(const QByteArray& text, const QString& liste,
                                            QString& grund);

// The slot (1..`hoechste`) of a list entry that is an object with a whole
// "nummer" and a text "name"; nothing otherwise, and `grund` says why.
// `art` names an entry in the message ("Benutzer", "Tarif").
std::optional<int> SeitendateiEintrag(const QJsonValue& eintrag, int hoechste, const QString& art,
                                      QString& grund);

// An entry for the file: its unknown keys, its slot and its name.
QJsonObject SeitendateiEintragKopf(QJsonObject weitere, int nummer, const QString& name);

// The file's text: the root's unknown keys, "format": 1 and the list.
QByteArray SeitendateiText(QJsonObject weitere, const QString& liste, const QJsonArray& eintraege);

} // namespace kk
