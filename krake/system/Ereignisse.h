#pragma once
// Event handler type shared by the components: a handler taking the sender.
#include <functional>

class QObject;

namespace kk {

using TNotifyEvent = std::function<void(QObject* Sender)>;

} // namespace kk
