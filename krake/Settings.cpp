/*
 * Builds a bare dialog titled "Einstellungen"; its global pointer starts null.
 */
#include "Settings.h"

namespace kk {

TForm2* Form2 = nullptr;

TForm2::TForm2(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("TForm2"));
    setWindowTitle(QStringLiteral("Einstellungen"));
}

} // namespace kk
