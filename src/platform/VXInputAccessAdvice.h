#pragma once
// What to do about missing input access, in the words of `vexlo-ctl doctor`: whether udev has
// the shipped rules, the sentence that says how to get the access a rule grants, and the
// command alone for the window's "Copy command".
#include "platform/VXInputAccess.h"

#include <QString>
#include <QStringList>

namespace VXInputAccessAdvice {

// The rule that gives the user at the seat the receiver, and the one for the mouse's event
// nodes and /dev/uinput.
inline constexpr char kReceiverRule[] = "70-vexlo-receiver.rules";
inline constexpr char kInputRule[] = "71-vexlo-input.rules";

// The folders udev reads rules from; VEXLO_UDEV_RULES_DIRS (colon-separated) replaces them.
QStringList ruleFolders();
// Where udev finds a rule file; empty when it is not installed.
QString installedRule(const QString &file);
// How to get the access a rule file grants: installing it, or, once it is, a fresh login at the
// machine's own seat and the device plugged in again.
QString grantAccess(const QString &file);
// The shell command of that advice (installing the rule from the sources' packaging/udev, or
// applying the installed rules again).
QString command(const QString &file);

// The window's account of a report: what is missing, how to grant it, the command.
struct Advice {
    QStringList missing;
    QString howTo;
    QString command;
};
Advice forReport(const VXInputAccessReport &report);

} // namespace VXInputAccessAdvice
