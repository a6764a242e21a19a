#pragma once
// The kernel's news of link and address changes (rtnetlink). It tells that
// something changed, not what: the link query reads the state itself.
#include <QObject>

class QSocketNotifier;

namespace kk {

class LinkWaechter : public QObject {
    Q_OBJECT

public:
    // Listens in the network namespace the process is in at construction.
    explicit LinkWaechter(QObject* eltern = nullptr);
    ~LinkWaechter() override;

    // False where the socket could not be opened or failed later: then
    // nothing is reported any more.
    bool offen() const { return fd_ >= 0; }

signals:
    // Once per wake-up, however many changes the kernel reported meanwhile.
    void geaendert();

private:
    void lesen();
    void schliessen();

    int fd_ = -1;
    QSocketNotifier* melder_ = nullptr;
};

} // namespace kk
