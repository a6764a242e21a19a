/*
 * Declares a plain dialog class and the global pointer to it.
 */
#pragma once
#include <QDialog>

namespace kk {

class TForm4 : public QDialog {
    Q_OBJECT
public:
    explicit TForm4(QWidget* parent = nullptr);
};

extern TForm4* Form4;

} // namespace kk
