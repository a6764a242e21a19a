/*
 * Declares a plain widget that has nothing beyond its constructor.
 */
#pragma once
#include <QWidget>

namespace kk::setup {

class TForm1 : public QWidget {
    Q_OBJECT
public:
    explicit TForm1(QWidget* parent = nullptr);
};

} // namespace kk::setup
