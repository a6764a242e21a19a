/*
 * Builds the setup windows' buttons: the two fixed ones start from Knopf and take their icon from
 * the parent's style, so their parent must not be null.
 */
#include "Knoepfe.h"

#include <QPushButton>
#include <QStyle>

namespace kk::setup {

QPushButton* Knopf(QWidget* eltern, const char* name, const QString& text) {
    auto* k = new QPushButton(text, eltern);
    k->setObjectName(QLatin1String(name));
    // Buttons in a QDialog are auto-default otherwise, and a focused one would take Enter from the
    // default button.
    k->setAutoDefault(false);
    return k;
}

QPushButton* WeiterKnopf(QWidget* eltern) {
    auto* k = Knopf(eltern, "BitBtn1", QStringLiteral("&Weiter"));
    k->setIcon(eltern->style()->standardIcon(QStyle::SP_DialogOkButton));
    k->setDefault(true);
    return k;
}

QPushButton* AbbrechenKnopf(QWidget* eltern) {
    auto* k = Knopf(eltern, "BitBtn2", QStringLiteral("&Abbrechen"));
    k->setIcon(eltern->style()->standardIcon(QStyle::SP_DialogCancelButton));
    return k;
}

} // namespace kk::setup
