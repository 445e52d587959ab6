/*
 * Turns an access report into advice by checking whether udev's folders hold the rule file.
 * forReport() passes the input rule's name to grantAccess() and command(), and both consult
 * installedRule(), so sentence and command follow the same case. The disk is searched again on
 * each call, so a newly installed rule changes the next answer.
 */
#include "platform/VXInputAccessAdvice.h"

#include <QFileInfo>

namespace VXInputAccessAdvice {

QStringList ruleFolders()
{
    const QString custom = qEnvironmentVariable("VEXLO_UDEV_RULES_DIRS");
    // An empty variable counts as unset. Empty parts are dropped, so "/a::/b" gives two folders,
    // while ":" alone gives none and no rule is then found.
    if (!custom.isEmpty())
        return custom.split(QLatin1Char(':'), Qt::SkipEmptyParts);
    return {QStringLiteral("/etc/udev/rules.d"), QStringLiteral("/run/udev/rules.d"),
            QStringLiteral("/usr/local/lib/udev/rules.d"), QStringLiteral("/usr/lib/udev/rules.d"),
            QStringLiteral("/lib/udev/rules.d")};
}

QString installedRule(const QString &file)
{
    for (const QString &folder : ruleFolders()) {
        const QString path = folder + QLatin1Char('/') + file;
        // The first folder in list order wins; a directory of that name does not count.
        if (QFileInfo(path).isFile())
            return path;
    }
    return QString();
}

QString grantAccess(const QString &file)
{
    // An installed rule that still leaves access missing calls for a seat login, a reconnect or
    // the module, not another install.
    if (!installedRule(file).isEmpty())
        return QStringLiteral("%1 is installed: log in at the machine itself (not remotely), reconnect the device "
                              "and, for /dev/uinput, load the module (sudo modprobe uinput)")
            .arg(file);
    return QStringLiteral("install %1: sudo install -m 644 %1 /etc/udev/rules.d/ && sudo udevadm control --reload "
                          "&& sudo udevadm trigger (the file is in the sources' packaging/udev; the vexlo package "
                          "installs it by itself)")
        .arg(file);
}

QString command(const QString &file)
{
    if (!installedRule(file).isEmpty())
        return QStringLiteral("sudo modprobe uinput && sudo udevadm trigger");
    return QStringLiteral("sudo install -m 644 packaging/udev/%1 /etc/udev/rules.d/ && sudo udevadm control --reload "
                          "&& sudo udevadm trigger")
        .arg(file);
}

Advice forReport(const VXInputAccessReport &report)
{
    Advice advice;
    // A complete report returns all three fields empty, without searching the disk.
    if (report.complete())
        return advice;
    advice.missing = report.missing;
    const QString rule = QString::fromLatin1(kInputRule);
    advice.howTo = grantAccess(rule);
    advice.command = command(rule);
    return advice;
}

} // namespace VXInputAccessAdvice
