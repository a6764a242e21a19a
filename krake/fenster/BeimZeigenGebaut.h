#pragma once
// A dialog whose controls are made when it is first shown: the program's
// start does not pay for windows that may never open.
#include <QDialog>

namespace kk {

class BeimZeigenGebaut : public QDialog {
public:
    using QDialog::QDialog;

    // Builds the controls once. The first showing does it; tests may call it
    // before. Until then the window holds no controls.
    void Aufbauen() {
        if (aufgebaut_) return;
        aufgebaut_ = true;
        bauen();
    }
    bool Aufgebaut() const { return aufgebaut_; }
    void setVisible(bool sichtbar) override {
        if (sichtbar) Aufbauen();
        QDialog::setVisible(sichtbar);
    }

protected:
    virtual void bauen() = 0;

private:
    bool aufgebaut_ = false;
};

} // namespace kk
