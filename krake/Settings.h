/*
 * Declares a plain dialog class and the global pointer to it.
 */
#pragma once
#include <QDialog>

namespace kk {

class TForm2 : public QDialog {
    Q_OBJECT
public:
    explicit TForm2(QWidget* parent = nullptr);
};

extern TForm2* Form2;

} // namespace kk
