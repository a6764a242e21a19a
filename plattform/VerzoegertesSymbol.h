#pragma once
// An icon whose pictures are made only when one is first asked for.
#include <QIcon>

#include <functional>

namespace kk {

// `laden` runs once, at the first request for a picture or a size; until then
// the icon costs nothing. `seiten` may name the sizes beforehand, so listing
// them does not load.
QIcon VerzoegertesSymbol(std::function<QIcon()> laden, QList<QSize> seiten = {});

} // namespace kk
