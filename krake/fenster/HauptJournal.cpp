// A journal left by an unexpected end, at the next start: what the running
// connection's owner decided, shown.
#include "Haupt.h"
#include "IntDetect.h"
#include "Seams.h"

namespace kk {

void TForm1::JournalNachholen() {
    const int link = plattform().link->linkIndex();
    const Verbindungsfuehrung::Nachholung n = fuehrung_.nachholen(link, plattform().uhr->bootId());
    if (n.uebernommen) {
        zaehlLink_ = link;
        InternetDetect1->SetConnected(true);
        InternetDetect1->SetIP(plattform().link->ipText());
        ZaehlerStarten();
        Timer1Timer();
    }
    if (n.gebucht) MonatssummeZeigen();
    for (const QString& text : n.meldungen)
        plattform().dialoge->nachricht(text);
    JournalMeldungZeigen();
}

} // namespace kk
