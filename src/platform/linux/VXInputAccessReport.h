#pragma once
// What this session lacks to perform the mapping, said precisely: the event nodes of the
// supported mice that cannot be read, and /dev/uinput when it is needed (outside X11 with
// XTEST, for posting and for holding back the side buttons) and cannot be written.
#include "platform/VXHIDManager.h"

#include <QStringList>

struct VXInputAccessReport {
    // One line per missing access, e.g. "cannot read /dev/input/event5 (Permission denied)".
    QStringList missing;
    // The matching devices' event nodes that were found (readable or not).
    QStringList eventNodes;
    bool needsUinput = false;

    bool complete() const { return missing.isEmpty(); }
    // The shipped rule that grants the access, with the commands that install it.
    static QString ruleAdvice();

    // Looks at the present devices: every event node under a hid device that matches mice.
    static VXInputAccessReport check(const QList<VXHIDMatchEntry> &mice);
};
