#include "Wertlabel.h"

#include <QAccessibleWidget>
#include <QLabel>

namespace kk {

namespace {

const char* const kWert = "kk_wert";

// Asked for the description, it reads the label's text afresh: nothing has to
// be told when the value changes each second.
class Wertzugang final : public QAccessibleWidget {
public:
    explicit Wertzugang(QLabel* label) : QAccessibleWidget(label, QAccessible::StaticText) {}
    QString text(QAccessible::Text art) const override {
        if (art == QAccessible::Description || art == QAccessible::Value)
            return static_cast<const QLabel*>(widget())->text();
        return QAccessibleWidget::text(art);
    }
};

QAccessibleInterface* fabrik(const QString& klasse, QObject* objekt) {
    if (klasse != QLatin1String("QLabel") || !objekt || !objekt->property(kWert).toBool())
        return nullptr;
    return new Wertzugang(static_cast<QLabel*>(objekt));
}

} // namespace

void AlsWertBenennen(QLabel* label, const QString& name) {
    static const bool eingerichtet = (QAccessible::installFactory(fabrik), true);
    Q_UNUSED(eingerichtet);
    label->setProperty(kWert, true);
    // It may have been made already, when the label got its first text: the
    // next question makes it anew, as a value.
    if (QAccessibleInterface* alt = QAccessible::queryAccessibleInterface(label))
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(alt));
    label->setAccessibleName(name);
}

} // namespace kk
