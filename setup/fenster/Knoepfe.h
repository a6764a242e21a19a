#pragma once
// The buttons the setup windows share: a plain one, "Weiter" (the default
// button, OK picture) and "Abbrechen" (cancel picture).
#include <QString>

class QPushButton;
class QWidget;

namespace kk::setup {

QPushButton* Knopf(QWidget* eltern, const char* name, const QString& text);
QPushButton* WeiterKnopf(QWidget* eltern);
QPushButton* AbbrechenKnopf(QWidget* eltern);

} // namespace kk::setup
