#pragma once
// The copy window's animation: a sheet flying from one folder to another.
#include <QWidget>

class QTimer;

namespace kk::setup {

class TAnimate : public QWidget {
    Q_OBJECT
public:
    static constexpr int kStopFrame = 34;

    explicit TAnimate(QWidget* parent = nullptr);
    bool Active() const;
    // Starting runs the frames 0 to kStopFrame - 1 over and over; stopping
    // goes back to the first frame.
    void setActive(bool aktiv);
    int Frame() const { return bild_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QTimer* timer_;
    int bild_ = 0;
};

} // namespace kk::setup
