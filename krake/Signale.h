#pragma once
// Turns SIGTERM, SIGINT and SIGHUP into a normal close of the main window and
// SIGUSR1 (sent by a second start) into bringing the program to the front.
#include <QObject>

#include <functional>

namespace kk {

// Holds the four signals back until a Signale object handles them. Called
// first thing in main(), before any thread exists, so a second start that
// signals early cannot end this one.
void SignaleZurueckhalten();

class Signale : public QObject {
    Q_OBJECT
public:
    Signale(std::function<void()> beenden, std::function<void()> nachVorne,
            QObject* parent = nullptr);
    ~Signale() override;

private:
    void lesen();

    std::function<void()> beenden_;
    std::function<void()> nachVorne_;
};

} // namespace kk
