#pragma once
// The size of a counter label while online.
#include <QChar>
#include <QString>

class QLabel;

namespace kk {

// While online the two counter labels keep a fixed size that only grows: a
// tick's new text then repaints the label but does not lay out the window.
//
// Measuring a label's text costs as much as painting it, so it is not done
// every second. A counter text's width hangs on its digits only through their
// advances: measured with the widest digit in every place, a text stands for
// all texts of its pattern ("88:88:88"), and the label is measured again only
// when the pattern changes (one digit more).
class Zaehlerlabel {
public:
    // Fixes the label's size for the text, which it then shows.
    void festhalten(QLabel* label, const QString& text);
    // Shows the text, growing the label first if its pattern needs more room.
    void setzen(QLabel* label, const QString& text);
    // The label fits its text again, as offline.
    static void freigeben(QLabel* label);

private:
    QString muster(QString text) const;
    void ausmessen(QLabel* label, const QString& muster);

    QChar ziffer_ = u'0';
    QString gemessen_;
};

} // namespace kk
