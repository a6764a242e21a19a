#pragma once
// The tooltip of a chart: the words for the bar under the mouse, or none.
#include <QHelpEvent>
#include <QToolTip>

namespace kk {

// Shows `text` at the help event's place; an empty text hides any tooltip and
// leaves the event to the parent. The event counts as handled either way.
inline bool BalkenhinweisZeigen(QHelpEvent* hilfe, QWidget* grafik, const QString& text) {
    if (!text.isEmpty()) {
        QToolTip::showText(hilfe->globalPos(), text, grafik);
        return true;
    }
    QToolTip::hideText();
    hilfe->ignore();
    return true;
}

} // namespace kk
