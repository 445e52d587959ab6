#pragma once
// Whether this process may read the mouse and post input (the permission the event taps and
// the posting of synthetic events need), and, when it may not, exactly what is missing.
#include "platform/VXBackend.h"
#include "platform/VXHIDManager.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

// What this session lacks to perform the mapping: the event nodes of the supported mice that
// cannot be read, and /dev/uinput when it is needed (outside X11 with XTEST, for posting and for
// holding back the side buttons) and cannot be written.
struct VXInputAccessReport {
    // One line per missing access, e.g. "the mouse's event node /dev/input/event5 is not
    // readable (Permission denied)".
    QStringList missing;
    // The matching devices' event nodes that were found (readable or not).
    QStringList eventNodes;
    // No X11 session with XTEST: posting and holding back buttons go through /dev/uinput.
    bool needsUinput = false;
    bool uinputWritable = false;

    bool complete() const { return missing.isEmpty(); }
};

class VXInputAccess
{
public:
    using Factory = std::function<std::shared_ptr<VXInputAccess>()>;
    virtual ~VXInputAccess() = default;

    // Whether the session grants the permission. With prompt set, a missing permission also
    // produces the notice that tells the user how to grant it.
    virtual bool checkTrusted(bool prompt) = 0;
    // Looks at the present devices: every event node under a hid device that matches mice.
    // By default only the overall answer of checkTrusted.
    virtual VXInputAccessReport report(const QList<VXHIDMatchEntry> &mice);
    // Whether this process may read an input node (a path the HID manager named).
    virtual bool canRead(const QString &node) { return !node.isEmpty() && checkTrusted(false); }

    // The session's answer; false when the session offers no backend.
    static bool isProcessTrusted(bool prompt);
    // The session's report; without a backend, one line saying that nothing can be read.
    static VXInputAccessReport check(const QList<VXHIDMatchEntry> &mice);
    static bool isReadable(const QString &node);

    // The notice shown when access is missing.
    static QString accessNotice();
    // The shipped rule that grants the access, with the commands that install it.
    static QString ruleAdvice();
};
