#include "Wertlabel.h"

#include <QAccessibleWidget>
#include <QFontMetrics>
#include <QLabel>
#include <QStyle>

#include <algorithm>

namespace kk {

namespace {

const char* const kWert = "kk_wert";

// Asked for its text, it reads the label's text afresh: nothing has to be
// told when the value changes each second, so a screen reader does not speak
// at every tick, but its review finds the value as the object's text.
class Wertzugang final : public QAccessibleWidget, public QAccessibleTextInterface {
public:
    explicit Wertzugang(QLabel* label) : QAccessibleWidget(label, QAccessible::StaticText) {}

    void* interface_cast(QAccessible::InterfaceType art) override {
        if (art == QAccessible::TextInterface) return static_cast<QAccessibleTextInterface*>(this);
        return QAccessibleWidget::interface_cast(art);
    }

    QString text(QAccessible::Text art) const override {
        if (art == QAccessible::Description || art == QAccessible::Value) return wert();
        return QAccessibleWidget::text(art);
    }

    // Read only, nothing selected, no cursor.
    void selection(int, int* anfang, int* ende) const override { *anfang = *ende = 0; }
    int selectionCount() const override { return 0; }
    void addSelection(int, int) override {}
    void removeSelection(int) override {}
    void setSelection(int, int, int) override {}
    int cursorPosition() const override { return 0; }
    void setCursorPosition(int) override {}
    QString text(int anfang, int ende) const override {
        const QString w = wert();
        anfang = std::clamp(anfang, 0, static_cast<int>(w.size()));
        ende = ende < 0 ? static_cast<int>(w.size())
                        : std::clamp(ende, anfang, static_cast<int>(w.size()));
        return w.mid(anfang, ende - anfang);
    }
    int characterCount() const override { return static_cast<int>(wert().size()); }
    // On screen, where the label draws it: a review places the text by it.
    QRect characterRect(int stelle) const override {
        const auto* label = static_cast<const QLabel*>(widget());
        const QString w = wert();
        if (stelle < 0 || stelle >= w.size()) return {};
        const QFontMetrics fm(label->font());
        const QRect zeile = QStyle::alignedRect(
            label->layoutDirection(),
            QStyle::visualAlignment(label->layoutDirection(), label->alignment()),
            QSize(fm.horizontalAdvance(w), fm.height()), label->contentsRect());
        // A wrapped text is placed as a whole.
        if (zeile.width() > label->contentsRect().width())
            return QRect(label->mapToGlobal(label->contentsRect().topLeft()),
                         label->contentsRect().size());
        const int x = zeile.left() + fm.horizontalAdvance(w.left(stelle));
        return QRect(label->mapToGlobal(QPoint(x, zeile.top())),
                     QSize(fm.horizontalAdvance(w.at(stelle)), fm.height()));
    }
    int offsetAtPoint(const QPoint& punkt) const override {
        for (int i = 0; i < characterCount(); ++i)
            if (characterRect(i).contains(punkt)) return i;
        return -1;
    }
    void scrollToSubstring(int, int) override {}
    QString attributes(int stelle, int* anfang, int* ende) const override {
        *anfang = *ende = stelle;
        return {};
    }

private:
    QString wert() const { return static_cast<const QLabel*>(widget())->text(); }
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
