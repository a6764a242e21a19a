// What follows a save that carried Daten.kkd.
#include "Dateien.h"

namespace kk {

void DatenGespeichert() {}

} // namespace kk
