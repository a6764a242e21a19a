/*
 * Carries POSIX signals into the Qt event loop. The handler writes the signal number as one byte
 * into a socket pair, and a notifier on the other end wakes the loop, where the matching callback
 * runs as ordinary code. Signals blocked beforehand stay pending until the constructor has
 * everything in place.
 */
#include "Signale.h"

#include <QSocketNotifier>

#include <csignal>
#include <pthread.h>
#include <sys/socket.h>
#include <unistd.h>

namespace kk {
namespace {

int paar[2] = {-1, -1};

// Runs in signal context, where Qt calls are not allowed but write() is.
void behandeln(int nummer) {
    const unsigned char b = static_cast<unsigned char>(nummer);
    [[maybe_unused]] ssize_t n = ::write(paar[0], &b, 1);
}

sigset_t unsereSignale() {
    sigset_t menge;
    sigemptyset(&menge);
    for (int s : {SIGTERM, SIGINT, SIGHUP, SIGUSR1})
        sigaddset(&menge, s);
    return menge;
}

} // namespace

void SignaleZurueckhalten() {
    const sigset_t menge = unsereSignale();
    ::pthread_sigmask(SIG_BLOCK, &menge, nullptr);
}

Signale::Signale(std::function<void()> beenden, std::function<void()> nachVorne, QObject* parent)
    : QObject(parent), beenden_(std::move(beenden)), nachVorne_(std::move(nachVorne)) {
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, paar) != 0) return;
    auto* melder = new QSocketNotifier(paar[1], QSocketNotifier::Read, this);
    connect(melder, &QSocketNotifier::activated, this, &Signale::lesen);
    // Handlers come before the unblocking: a pending SIGTERM would otherwise end the process.
    struct sigaction sa {};
    sa.sa_handler = behandeln;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = SA_RESTART;
    for (int s : {SIGTERM, SIGINT, SIGHUP, SIGUSR1})
        sigaction(s, &sa, nullptr);
    // What arrived while held back is delivered now, to the handler.
    const sigset_t menge = unsereSignale();
    ::pthread_sigmask(SIG_UNBLOCK, &menge, nullptr);
}

Signale::~Signale() {
    for (int s : {SIGTERM, SIGINT, SIGHUP, SIGUSR1})
        std::signal(s, SIG_DFL);
}

// Takes one byte per call; further waiting bytes activate the notifier again.
void Signale::lesen() {
    unsigned char b = 0;
    if (::read(paar[1], &b, 1) != 1) return;
    if (b == SIGUSR1) {
        if (nachVorne_) nachVorne_();
    } else if (beenden_) {
        beenden_();
    }
}

} // namespace kk
