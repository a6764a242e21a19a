#pragma once
// The kind of a link as the kernel describes it in sysfs, never from its
// name.
#include "Verbrauch.h"

#include <QString>

namespace kk {

// The kind of link `name` under `netz` (the kernel's /sys/class/net): its
// link type (`type`), the device type of its `uevent` (DEVTYPE) and the
// driver of its device (`device/driver`). A link the folder does not know is
// Sonstige.
Linkart LinkartAusSysfs(const QString& netz, const QString& name);

// The interface index sysfs gives for `name`, 0 without one. sysfs shows the
// network namespace it was mounted in, which need not be the program's.
int SysfsIndex(const QString& netz, const QString& name);

} // namespace kk
