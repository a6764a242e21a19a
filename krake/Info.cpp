/*
 * Builds a bare dialog titled "Info"; its global pointer starts null.
 */
#include "Info.h"

namespace kk {

TForm3* Form3 = nullptr;

TForm3::TForm3(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("TForm3"));
    setWindowTitle(QStringLiteral("Info"));
}

} // namespace kk
