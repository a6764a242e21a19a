#pragma once
// A label that looks and acts as a link: drawn in the palette's link colour
// (also after the desktop's theme changes), reachable with Tab, and opened by
// Return, Enter or Space as by a click.
#include "KlickLabel.h"

namespace kk {

class LinkLabel : public KlickLabel {
    Q_OBJECT
public:
    explicit LinkLabel(const QString& text, QWidget* eltern = nullptr);

protected:
    void changeEvent(QEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void paintEvent(QPaintEvent* e) override;

private:
    void faerben();
    void unterstreichen();
    void zeiger();
    bool faerbt_ = false;
};

} // namespace kk
