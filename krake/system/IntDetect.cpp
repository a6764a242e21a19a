#include "IntDetect.h"

#include "LinkWaechter.h"
#include "Seams.h"

#include <QPointer>
#include <QTimer>

namespace kk {

TInternetDetect::TInternetDetect(QObject* AOwner)
    : QObject(AOwner), FCheckInterval(1000), FConnected(false), FIP(QStringLiteral("127.0.0.1")),
      FTimer(new QTimer(this)) {
    FTimer->setObjectName(QStringLiteral("FTimer"));
    FTimer->setInterval(1000);
    connect(FTimer, &QTimer::timeout, this, [this] { Poll(FTimer); });
    FTimer->start();
    // The timer stays the rule of record and the fallback where the kernel's
    // news cannot be had.
    auto* waechter = new LinkWaechter(this);
    waechter->setObjectName(QStringLiteral("FWaechter"));
    connect(waechter, &LinkWaechter::geaendert, this, &TInternetDetect::LinkGeaendert);
}

TInternetDetect::~TInternetDetect() {
    delete FTimer;
    FTimer = nullptr;
}

void TInternetDetect::Poll(QObject* Sender) {
    QString adresse;
    if (LinkAbfrage* link = plattform().link) adresse = link->ipText();

    const bool vorher = FConnected;
    FConnected = !(adresse.isEmpty() || adresse == QLatin1String("127.0.0.1") ||
                   adresse == QLatin1String(" "));
    FIP = adresse;

    // The state is stored first, and the event leaves the timer's slot: a
    // handler that waits in a modal box must not stop the polls, and Qt does
    // not fire a timer again while its own slot runs.
    if (vorher == FConnected) return;
    QPointer<QObject> sender(Sender);
    const bool verbunden = FConnected;
    QMetaObject::invokeMethod(
        this,
        [this, sender, verbunden] {
            if (verbunden)
                DoConnect(sender);
            else
                DoDisconnect(sender);
        },
        Qt::QueuedConnection);
}

// A burst of changes makes one poll. The handlers see the poll timer as
// Sender, as for every poll.
void TInternetDetect::LinkGeaendert() {
    if (FAbfrageGeplant) return;
    FAbfrageGeplant = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            FAbfrageGeplant = false;
            Poll(FTimer);
        },
        Qt::QueuedConnection);
}

// A copy is called, so a handler may replace itself while it runs.
void TInternetDetect::DoConnect(QObject* Sender) {
    if (TNotifyEvent handler = FOnConnect) handler(Sender);
}

void TInternetDetect::DoDisconnect(QObject* Sender) {
    if (TNotifyEvent handler = FOnDisconnect) handler(Sender);
}

} // namespace kk
