/*
 * Gives a bare widget its object name and the setup's title.
 */
#include "Haupt.h"

namespace kk::setup {

TForm1::TForm1(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("TForm1"));
    setWindowTitle(QStringLiteral("Setup - Kostenkrake"));
}

} // namespace kk::setup
