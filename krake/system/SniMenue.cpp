/*
 * Offers a QMenu's actions to a tray host over D-Bus and carries the host's clicks back to them.
 * Layout and property requests are answered through eigenschaften from the actions as they are at
 * that moment, while events end in waehlen, which triggers the action later from the event loop.
 * Ids are positions in the action list, so an id keeps its meaning only while that list keeps its
 * order. Putting in a different menu raises the revision and announces a new layout.
 */
#include "SniMenue.h"

#include <QAction>
#include <QDBusMetaType>
#include <QMenu>
#include <QTimer>

namespace kk {

// The field order is the wire signature isvu; the reading operator below must keep the same order.
QDBusArgument& operator<<(QDBusArgument& a, const SniMenueEreignis& e) {
    a.beginStructure();
    a << e.id << e.art << e.daten << e.zeit;
    a.endStructure();
    return a;
}

const QDBusArgument& operator>>(const QDBusArgument& a, SniMenueEreignis& e) {
    a.beginStructure();
    a >> e.id >> e.art >> e.daten >> e.zeit;
    a.endStructure();
    return a;
}

SniMenue::SniMenue(QObject* parent) : QObject(parent) {
    // The types must be known to Qt D-Bus before a request can be marshalled with them.
    SniTypenAnmelden();
    qDBusRegisterMetaType<SniMenueEreignis>();
    qDBusRegisterMetaType<SniMenueEreignisse>();
}

void SniMenue::setzen(QMenu* menue) {
    if (menue == menue_) return;
    menue_ = menue;
    // Parent 0 is the root, so the host is told to fetch the whole menu again.
    emit LayoutUpdated(++revision_, 0);
}

QList<QAction*> SniMenue::eintraege() const {
    // The QPointer turns null when the menu is deleted; the host then sees a root without entries.
    return menue_ ? menue_->actions() : QList<QAction*>{};
}

// Entry ids: 0 is the root, each action its position plus one.
QVariantMap SniMenue::eigenschaften(int id) const {
    QVariantMap e;
    if (id == 0) {
        e[QStringLiteral("children-display")] = QStringLiteral("submenu");
        return e;
    }
    const QList<QAction*> liste = eintraege();
    if (id < 1 || id > liste.size()) return e;
    const QAction* a = liste.at(id - 1);
    if (a->isSeparator()) {
        e[QStringLiteral("type")] = QStringLiteral("separator");
    } else {
        // dbusmenu marks the access key with '_' where Qt uses '&'.
        QString text = a->text();
        // The order matters: real underscores are doubled before '&' becomes one, and "&&" is
        // parked as \x1f so it is not taken for two access keys. "A_B && &C" becomes "A__B & _C".
        text.replace(QLatin1Char('_'), QStringLiteral("__"));
        text.replace(QLatin1String("&&"), QStringLiteral("\x1f"));
        text.replace(QLatin1Char('&'), QLatin1Char('_'));
        text.replace(QLatin1Char('\x1f'), QLatin1Char('&'));
        e[QStringLiteral("label")] = text;
    }
    // dbusmenu takes a missing enabled or visible as true, so just the deviation is sent.
    if (!a->isEnabled()) e[QStringLiteral("enabled")] = false;
    if (!a->isVisible()) e[QStringLiteral("visible")] = false;
    return e;
}

uint SniMenue::GetLayout(int parentId, int recursionDepth, const QStringList& propertyNames,
                         SniMenueEintrag& layout) {
    auto gefiltert = [&propertyNames](QVariantMap e) {
        // An empty list of names asks for all properties.
        if (propertyNames.isEmpty()) return e;
        for (auto it = e.begin(); it != e.end();)
            it = propertyNames.contains(it.key()) ? std::next(it) : e.erase(it);
        return e;
    };
    layout = SniMenueEintrag{parentId, gefiltert(eigenschaften(parentId)), {}};
    // The menu is flat: only the root has children.
    if (parentId == 0 && recursionDepth != 0)
        for (int id = 1; id <= eintraege().size(); ++id)
            layout.kinder << SniMenueEintrag{id, gefiltert(eigenschaften(id)), {}};
    return revision_;
}

SniEigenschaftenListe SniMenue::GetGroupProperties(const QList<int>& ids,
                                                   const QStringList& propertyNames) {
    SniEigenschaftenListe liste;
    for (const int id : ids) {
        QVariantMap e = eigenschaften(id);
        if (!propertyNames.isEmpty())
            for (auto it = e.begin(); it != e.end();)
                it = propertyNames.contains(it.key()) ? std::next(it) : e.erase(it);
        liste << SniEintragEigenschaften{id, e};
    }
    return liste;
}

QDBusVariant SniMenue::GetProperty(int id, const QString& name) {
    return QDBusVariant(eigenschaften(id).value(name));
}

void SniMenue::Event(int id, const QString& eventId, const QDBusVariant&, uint) {
    waehlen(id, eventId);
}

QList<int> SniMenue::EventGroup(const SniMenueEreignisse& events) {
    QList<int> fehler;
    // An unknown id is reported back and does not stop the events after it.
    for (const SniMenueEreignis& e : events)
        if (!waehlen(e.id, e.art)) fehler << e.id;
    return fehler;
}

bool SniMenue::AboutToShow(int) {
    // Nothing needs preparing before the menu opens, since each request reads the actions afresh.
    return false;
}

QList<int> SniMenue::AboutToShowGroup(const QList<int>&, QList<int>& idErrors) {
    idErrors.clear();
    return {};
}

bool SniMenue::waehlen(int id, const QString& art) {
    const QList<QAction*> liste = eintraege();
    if (id < 1 || id > liste.size()) return false;
    // Other events on a known entry are accepted without effect, so EventGroup does not list them
    // as errors.
    if (art != QLatin1String("clicked")) return true;
    // After the answer has gone: "Beenden" ends the program.
    QTimer::singleShot(0, liste.at(id - 1), [a = QPointer<QAction>(liste.at(id - 1))] {
        // Checked when the timer fires: the action may have been disabled since the click.
        if (a && a->isEnabled()) a->trigger();
    });
    return true;
}

} // namespace kk
