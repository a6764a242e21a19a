#include "LinkWaechter.h"

#include <QSocketNotifier>

#include <linux/netlink.h>
#include <linux/rtnetlink.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>

namespace kk {

LinkWaechter::LinkWaechter(QObject* eltern) : QObject(eltern) {
    fd_ = ::socket(AF_NETLINK, SOCK_RAW | SOCK_NONBLOCK | SOCK_CLOEXEC, NETLINK_ROUTE);
    if (fd_ < 0) return;
    sockaddr_nl adresse{};
    adresse.nl_family = AF_NETLINK;
    adresse.nl_groups = RTMGRP_LINK | RTMGRP_IPV4_IFADDR | RTMGRP_IPV6_IFADDR;
    if (::bind(fd_, reinterpret_cast<const sockaddr*>(&adresse), sizeof adresse) != 0) {
        ::close(fd_);
        fd_ = -1;
        return;
    }
    melder_ = new QSocketNotifier(fd_, QSocketNotifier::Read, this);
    connect(melder_, &QSocketNotifier::activated, this, &LinkWaechter::lesen);
}

LinkWaechter::~LinkWaechter() {
    delete melder_;
    if (fd_ >= 0) ::close(fd_);
}

// Called from the notifier's own signal, so the notifier goes later.
void LinkWaechter::schliessen() {
    melder_->setEnabled(false);
    melder_->deleteLater();
    melder_ = nullptr;
    ::close(fd_);
    fd_ = -1;
}

// The messages are only read away, never parsed: whatever they say, the
// query is asked afresh. A full receive queue (ENOBUFS) lost some of them,
// which is no loss for the same reason.
void LinkWaechter::lesen() {
    char puffer[8192];
    for (;;) {
        if (::recv(fd_, puffer, sizeof puffer, 0) >= 0) continue;
        if (errno == EINTR || errno == ENOBUFS) continue;
        if (errno != EAGAIN && errno != EWOULDBLOCK) schliessen();
        break;
    }
    emit geaendert();
}

} // namespace kk
