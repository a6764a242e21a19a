// The stored-password reader. The input is a raw password field (length byte
// and 25 characters, as in the file) followed by a typed text in UTF-16. A
// stored value accepts exactly its own password and no other: a plain one
// its text, a digest the text it was made of, also after a plain password
// was brought to a digest at save.
#include "Kennwort.h"
#include "Pruefen.h"

#include <algorithm>
#include <cstring>

using namespace kk;

namespace {

QString utf16(const uint8_t* daten, size_t groesse) {
    QString text(static_cast<qsizetype>(groesse / 2), Qt::Uninitialized);
    for (qsizetype i = 0; i < text.size(); ++i)
        text[i] = QChar(static_cast<char16_t>(daten[2 * i] | daten[2 * i + 1] << 8));
    return text;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* daten, size_t groesse) {
    KennwortFeld feld;
    const size_t feldBytes = std::min(groesse, feld.roh.size());
    std::memcpy(feld.roh.data(), daten, feldBytes);
    const QString getippt = utf16(daten + feldBytes, groesse - feldBytes);
    const QString gespeichert = QString::fromStdString(feld.text());

    const bool passt = KennwortPasst(feld, getippt);
    if (feld.leer()) {
        KK_PRUEFEN(passt == getippt.isEmpty());
    } else if (!IstDigest(feld)) {
        KK_PRUEFEN(passt == (getippt == gespeichert));
        // Brought to a digest at save, the same password still opens it.
        KennwortFeld neu = feld;
        KennwortAufDigestBringen(neu);
        KK_PRUEFEN(IstDigest(neu) && neu.laenge() == kMaxKennwortlaenge);
        KK_PRUEFEN(KennwortPasst(neu, gespeichert));
        KK_PRUEFEN(KennwortPasst(neu, getippt) == passt);
    }

    // A password set from the typed text opens with that text only.
    KennwortFeld gesetzt;
    KennwortSetzen(gesetzt, getippt);
    KK_PRUEFEN(gesetzt.leer() == getippt.isEmpty());
    if (!getippt.isEmpty()) {
        KK_PRUEFEN(IstDigest(gesetzt));
        KK_PRUEFEN(KennwortPasst(gesetzt, getippt));
        KK_PRUEFEN(KennwortPasst(gesetzt, gespeichert) == (gespeichert == getippt));
    }
    return 0;
}
