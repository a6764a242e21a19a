/*
 * Declares a plain dialog class and the global pointer to it.
 */
#pragma once
#include <QDialog>

namespace kk {

class TForm3 : public QDialog {
    Q_OBJECT
public:
    explicit TForm3(QWidget* parent = nullptr);
};

extern TForm3* Form3;

} // namespace kk
