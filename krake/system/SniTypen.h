#pragma once
// The types a StatusNotifierItem and its menu send over D-Bus.
#include <QByteArray>
#include <QDBusArgument>
#include <QIcon>
#include <QList>
#include <QString>
#include <QVariantMap>

namespace kk {

// One picture (iiay): ARGB32 pixels in network byte order.
struct SniBild {
    int breite = 0;
    int hoehe = 0;
    QByteArray daten;
};
using SniBilder = QList<SniBild>;

// The tooltip (sa(iiay)ss).
struct SniTip {
    QString symbolName;
    SniBilder bilder;
    QString titel;
    QString text;
};

// One menu entry with its children (ia{sv}av).
struct SniMenueEintrag {
    int id = 0;
    QVariantMap eigenschaften;
    QList<SniMenueEintrag> kinder;
};

// An entry's properties without its children (ia{sv}).
struct SniEintragEigenschaften {
    int id = 0;
    QVariantMap eigenschaften;
};
using SniEigenschaftenListe = QList<SniEintragEigenschaften>;

// The picture's sizes a panel picks from.
SniBilder SniBilderAus(const QIcon& symbol);

// Makes the types known to Qt D-Bus; once is enough, more does no harm.
void SniTypenAnmelden();

QDBusArgument& operator<<(QDBusArgument& a, const SniBild& b);
const QDBusArgument& operator>>(const QDBusArgument& a, SniBild& b);
QDBusArgument& operator<<(QDBusArgument& a, const SniTip& t);
const QDBusArgument& operator>>(const QDBusArgument& a, SniTip& t);
QDBusArgument& operator<<(QDBusArgument& a, const SniMenueEintrag& e);
const QDBusArgument& operator>>(const QDBusArgument& a, SniMenueEintrag& e);
QDBusArgument& operator<<(QDBusArgument& a, const SniEintragEigenschaften& e);
const QDBusArgument& operator>>(const QDBusArgument& a, SniEintragEigenschaften& e);

} // namespace kk

Q_DECLARE_METATYPE(kk::SniBild)
Q_DECLARE_METATYPE(kk::SniTip)
Q_DECLARE_METATYPE(kk::SniMenueEintrag)
Q_DECLARE_METATYPE(kk::SniEintragEigenschaften)
