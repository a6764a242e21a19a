#pragma once
// Filling month slots for the account view tests.
#include "DatumZeit.h"
#include "Records.h"
#include "TestPlattform.h"

#include <QMetaType>
#include <QString>
#include <QStringList>

#include <initializer_list>

namespace kk::test {

struct Eintrag {
    QString tarif;
    double zeitpunkt = 0;
    double dauer = 0; // days
    double kosten = 0;
};

inline double Minuten(double m) {
    return m / 1440.0;
}

inline void SlotFuellen(TMonat& slot, const QList<Eintrag>& eintraege) {
    slot.leeren();
    size_t i = 0;
    for (const Eintrag& e : eintraege) {
        TVerbindung& v = slot.Verbindungen.at(i++);
        v.Tarifname.setzeText(e.tarif.toStdString());
        v.Zeitpunkt = e.zeitpunkt;
        v.Dauer = e.dauer;
        v.Kosten = e.kosten;
    }
}

// The example month of the report: two connections on the 5th, one on the 6th.
inline QList<Eintrag> Beispielmonat() {
    return {{QStringLiteral("Abend"), Zeitpunkt(2000, 3, 5, 9, 15, 40), Minuten(5), 0.50},
            {QStringLiteral("Abend"), Zeitpunkt(2000, 3, 5, 18, 0, 12), Minuten(10), 0.73},
            {QStringLiteral("Abend"), Zeitpunkt(2000, 3, 6, 21, 10, 5), Minuten(45), 2.50}};
}

inline QStringList BeispielZeilen() {
    return {
        QStringLiteral("  Am 6.3.: 2.50 DM"),
        QStringLiteral("Datum: 06.03.2000 21:10:05    Dauer: 00:45:00    Kosten: 2.50 DM    "
                       "Tarif: Abend"),
        QStringLiteral("  Am 5.3.: 1.23 DM"),
        QStringLiteral("Datum: 05.03.2000 18:00:12    Dauer: 00:10:00    Kosten: 0.73 DM    "
                       "Tarif: Abend"),
        QStringLiteral("Datum: 05.03.2000 09:15:40    Dauer: 00:05:00    Kosten: 0.50 DM    "
                       "Tarif: Abend"),
    };
}

// Lines of text with runs of blanks folded, empty ones left out.
inline QStringList gefaltet(const QStringList& zeilen) {
    QStringList aus;
    for (const QString& z : zeilen)
        if (!z.trimmed().isEmpty()) aus << z.simplified();
    return aus;
}

} // namespace kk::test

Q_DECLARE_METATYPE(kk::test::Eintrag)
