/*
 * Answers whether input can be read and posted by asking the shared backend, and words the advice
 * for when it cannot. The static questions fetch the backend on each call and treat a null one as
 * a refusal. A backend that does not override report() gets one derived from its checkTrusted()
 * answer.
 */
#include "platform/VXInputAccess.h"

VXInputAccessReport VXInputAccess::report(const QList<VXHIDMatchEntry> &)
{
    VXInputAccessReport r;
    // Passing false keeps a mere report from producing the user notice.
    r.needsUinput = !checkTrusted(false);
    // One generic line is enough to make complete() false; eventNodes stays empty and
    // uinputWritable false, as no device is looked at here.
    if (r.needsUinput)
        r.missing.append(QStringLiteral("this session lets Vexlo neither read the mouse nor post input"));
    return r;
}

bool VXInputAccess::isProcessTrusted(bool prompt)
{
    VXInputAccess *access = VXBackend<VXInputAccess>::shared();
    return access && access->checkTrusted(prompt);
}

VXInputAccessReport VXInputAccess::check(const QList<VXHIDMatchEntry> &mice)
{
    if (VXInputAccess *access = VXBackend<VXInputAccess>::shared())
        return access->report(mice);
    VXInputAccessReport r;
    r.needsUinput = true;
    // complete() looks at this list alone, so without an entry a session with no backend would
    // pass for one with full access.
    r.missing.append(QStringLiteral("this session offers no way to read the mouse or post input"));
    return r;
}

bool VXInputAccess::isReadable(const QString &node)
{
    VXInputAccess *access = VXBackend<VXInputAccess>::shared();
    return access && access->canRead(node);
}

QString VXInputAccess::accessNotice()
{
    // The vendor number fills %1 as four lower-case hex digits with leading zeros, because udev
    // compares the attribute as text: 0x12a becomes "012a".
    return QStringLiteral(
        "Vexlo may not read the mouse or post input in this session, so its buttons cannot be "
        "remapped. On X11 the X server must offer the XTEST extension; elsewhere the mouse's "
        "/dev/input/event* node must be readable and /dev/uinput writable by you. To grant that, "
        "install the udev rule shipped with Vexlo (packaging/udev/71-vexlo-input.rules), which "
        "holds the lines\n"
        "  KERNEL==\"uinput\", SUBSYSTEM==\"misc\", OPTIONS+=\"static_node=uinput\", TAG+=\"uaccess\"\n"
        "  SUBSYSTEM==\"input\", KERNEL==\"event*\", ATTRS{id/vendor}==\"%1\", TAG+=\"uaccess\"\n"
        "with: sudo install -m 644 71-vexlo-input.rules /etc/udev/rules.d/ && "
        "sudo udevadm control --reload && sudo udevadm trigger; then reconnect the mouse.")
        .arg(QString::asprintf("%04x", static_cast<unsigned>(VX_VENDOR_ID)));
}

QString VXInputAccess::ruleAdvice()
{
    return QStringLiteral(
        "The udev rule shipped with Vexlo, packaging/udev/71-vexlo-input.rules, grants this to the user at the "
        "seat: sudo install -m 644 packaging/udev/71-vexlo-input.rules /etc/udev/rules.d/ && "
        "sudo udevadm control --reload && sudo udevadm trigger; then reconnect the mouse.");
}
