// Which link the main window counts, told by the counters' tooltips.
#include "Haupt.h"

#include "Linkwahl.h"
#include "Zustand.h"

#include <QLabel>

namespace kk {

void TForm1::LinkZeigen(const LinkAngaben& link) {
    QString text;
    if (link.name.isEmpty()) {
        text = QStringLiteral("Überwachte Verbindung: ") + LinkwahlText(z_.Verbindungswahl);
    } else {
        LinkStand stand;
        stand.name = link.name;
        stand.art = link.art;
        stand.nmId = link.nmId;
        text = QStringLiteral("Gezählte Verbindung: ") + LinkText(stand);
    }
    for (QLabel* l : {ZeitLabel, KostenLabel}) {
        l->setToolTip(text);
        l->setAccessibleDescription(text);
    }
}

} // namespace kk
