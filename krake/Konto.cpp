/*
 * Builds a bare dialog titled "Konto"; its global pointer starts null.
 */
#include "Konto.h"

namespace kk {

TForm4* Form4 = nullptr;

TForm4::TForm4(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("TForm4"));
    setWindowTitle(QStringLiteral("Konto"));
}

} // namespace kk
