// The program-group command reader: any text is read or refused without
// harm; what is read, written out again, reads the same; any argument survives
// quoting; file names made from names never leave their folder.
#include "Desktopeintrag.h"
#include "Gruppenbefehle.h"
#include "Pruefen.h"

#include <string>
#include <string_view>

using namespace kk::setup;

namespace {

void dateinameSicher(const std::optional<std::string>& datei) {
    if (!datei) return;
    KK_PRUEFEN(!datei->empty() && *datei != "." && *datei != "..");
    for (const char c : *datei)
        KK_PRUEFEN((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-');
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* daten, size_t groesse) {
    const std::string_view text(reinterpret_cast<const char*>(daten), groesse);

    if (const auto befehle = BefehleLesen(text)) {
        for (const auto& b : *befehle) {
            KK_PRUEFEN(!b.name.empty());
            std::string neu = "[" + b.name;
            if (!b.argumente.empty()) {
                neu += "(";
                for (size_t i = 0; i < b.argumente.size(); ++i)
                    neu += (i ? ", " : "") + InAnfuehrungszeichen(b.argumente[i]);
                neu += ")";
            }
            neu += "]";
            const auto wieder = BefehleLesen(neu);
            KK_PRUEFEN(wieder && wieder->size() == 1 && wieder->front() == b);
        }
    }

    if (text.find('\0') == std::string_view::npos) {
        const auto item = BefehleLesen(AddItemBefehl(text, text));
        KK_PRUEFEN(item && item->size() == 1);
        KK_PRUEFEN(
            item->front().argumente ==
            (std::vector<std::string>{std::string(text), std::string(text), std::string(text)}));
        const auto gruppe = BefehleLesen(ShowGroupBefehl(text));
        KK_PRUEFEN(gruppe && gruppe->front().argumente.front() == text);
    }

    KK_PRUEFEN(GruppenDateiname(text).has_value() == NameZulaessig(text));
    dateinameSicher(EintragDateiname(text));
    if (const auto g = GruppenDateiname(text)) dateinameSicher(g);

    // A desktop value never breaks its line.
    const std::string wert = DesktopString(ExecArgument(text));
    KK_PRUEFEN(wert.find('\n') == std::string::npos && wert.find('\r') == std::string::npos);
    return 0;
}
