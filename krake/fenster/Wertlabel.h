#pragma once
// Labels that show a value (the online time, the cost, the year's sum): a
// screen reader hears what the value is as the label's name, and the value
// itself, as shown at that moment, as its text and its description.
#include <QString>

class QLabel;

namespace kk {

void AlsWertBenennen(QLabel* label, const QString& name);

} // namespace kk
