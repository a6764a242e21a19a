/*
 * Fixes a label's size by measuring its text with the widest digit in every place. festhalten
 * comes first, as it finds that digit for the label's font; setzen then measures only when the
 * pattern changes, and freeing the label lifts the limits.
 */
#include "Zaehlerlabel.h"

#include <QFontMetrics>
#include <QLabel>

namespace kk {

QString Zaehlerlabel::muster(QString text) const {
    for (QChar& c : text)
        if (c.isDigit()) c = ziffer_;
    return text;
}

void Zaehlerlabel::ausmessen(QLabel* label, const QString& m) {
    // The pattern is shown only to be measured; both callers set the real text straight after.
    label->setText(m);
    const QSize noetig = label->sizeHint();
    if (noetig.width() > label->minimumWidth() || noetig.height() > label->minimumHeight())
        label->setFixedSize(noetig.expandedTo(label->minimumSize()));
    gemessen_ = m;
}

void Zaehlerlabel::festhalten(QLabel* label, const QString& text) {
    const QFontMetrics fm(label->font());
    ziffer_ = u'0';
    for (char16_t c = u'1'; c <= u'9'; ++c)
        if (fm.horizontalAdvance(QChar(c)) > fm.horizontalAdvance(ziffer_)) ziffer_ = QChar(c);
    label->setMinimumSize(0, 0);
    ausmessen(label, muster(text));
    label->setText(text);
}

void Zaehlerlabel::setzen(QLabel* label, const QString& text) {
    if (label->text() == text) return;
    const QString m = muster(text);
    if (m != gemessen_) ausmessen(label, m);
    label->setText(text);
}

void Zaehlerlabel::freigeben(QLabel* label) {
    label->setMinimumSize(0, 0);
    label->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
}

} // namespace kk
