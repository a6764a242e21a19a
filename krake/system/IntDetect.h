#pragma once
// Non-visual component that reports when the counted link comes up and when
// it goes down. It asks the link query once per second, and at once when the
// kernel reports a change of links or addresses.
#include "Ereignisse.h"

#include <QObject>
#include <QString>

#include <functional>

class QTimer;

namespace kk {

class TInternetDetect : public QObject {
    Q_OBJECT
    Q_PROPERTY(int CheckInterval READ CheckInterval WRITE SetCheckInterval)
    Q_PROPERTY(bool Connected READ Connected WRITE SetConnected)
    Q_PROPERTY(QString IP READ IP WRITE SetIP)

public:
    // Starts the poll timer; the first poll comes one period later.
    explicit TInternetDetect(QObject* AOwner);
    // Fires no event, whatever the state.
    ~TInternetDetect() override;

    const TNotifyEvent& OnConnect() const { return FOnConnect; }
    void SetOnConnect(TNotifyEvent handler) { FOnConnect = std::move(handler); }
    const TNotifyEvent& OnDisconnect() const { return FOnDisconnect; }
    void SetOnDisconnect(TNotifyEvent handler) { FOnDisconnect = std::move(handler); }

    // Stored only; the timer keeps its period of 1000 ms.
    int CheckInterval() const { return FCheckInterval; }
    void SetCheckInterval(int value) { FCheckInterval = value; }
    // Writing moves the state without an event; the next poll compares
    // against the written value.
    bool Connected() const { return FConnected; }
    void SetConnected(bool value) { FConnected = value; }
    QString IP() const { return FIP; }
    void SetIP(const QString& value) { FIP = value; }

    // One poll; the timer calls it with itself as Sender. A change is reported
    // from the event loop, after the poll has returned.
    void Poll(QObject* Sender);
    // Asks for one poll from the event loop, with the timer as Sender; calls
    // before it runs make no further poll.
    void LinkGeaendert();

protected:
    virtual void DoConnect(QObject* Sender);
    virtual void DoDisconnect(QObject* Sender);

private:
    int FCheckInterval;
    bool FConnected;
    QString FIP;
    TNotifyEvent FOnConnect;
    TNotifyEvent FOnDisconnect;
    QTimer* FTimer;
    bool FAbfrageGeplant = false;
};

} // namespace kk
