/*
 * Runs the update check and turns a newer version into a desktop notification. checkForUpdates()
 * requests the version record, compares it, stores the download address in m_url and then shows
 * the notification, whose activation comes back through didActivateNotification() and reads m_url.
 * The address therefore has to be stored before the notification goes out. The shared instance is
 * a function-local static, so the pointer held by a pending request and by the notifier stays
 * valid while the program runs.
 */
#include "cloud/VXUpdateTool.h"

#include "cloud/WebAPI.h"
#include "platform/VXWorkspace.h"
#include "util/VXLog.h"
#include "util/VXTexts.h"

#include <QStringList>

#include <cstdio>
#include <limits>

namespace {
// The number at the start of a version part: blanks skipped, an optional sign, the leading
// digits; no digits read as 0.
qint64 leadingNumber(const QString &part)
{
    qsizetype i = 0;
    while (i < part.size() && part[i].isSpace())
        ++i;
    bool negative = false;
    // The sign is consumed whichever it is, so "+3" reads as 3 and "-3" as -3.
    if (i < part.size() && (part[i] == QLatin1Char('+') || part[i] == QLatin1Char('-')))
        negative = part[i++] == QLatin1Char('-');
    qint64 value = 0;
    for (; i < part.size() && part[i] >= QLatin1Char('0') && part[i] <= QLatin1Char('9'); ++i) {
        // Up to this bound value * 10 + 9 still fits in a qint64, so the step below cannot
        // overflow.
        if (value > (std::numeric_limits<qint64>::max() - 9) / 10)
            break; // absurdly long: the digits read so far decide
        value = value * 10 + (part[i].unicode() - '0');
    }
    return negative ? -value : value;
}
} // namespace

VXUpdateTool::VXUpdateTool() = default;

VXUpdateTool *VXUpdateTool::sharedVXUpdateTool()
{
    static VXUpdateTool instance;
    return &instance;
}

bool VXUpdateTool::isNewerVersion(const QString &serviceVersion, const QString &builtInVersion)
{
    const QStringList service = serviceVersion.split(QLatin1Char('.'));
    const QStringList builtIn = builtInVersion.split(QLatin1Char('.'));
    if (service.size() != 3 || builtIn.size() != 3)
        return false;
    for (int i = 0; i < 3; ++i) {
        // Parts are compared as numbers: "1.10.0" is newer than "1.9.5" because 10 > 9, though as
        // text "10" sorts before "9".
        const qint64 a = leadingNumber(service[i]);
        const qint64 b = leadingNumber(builtIn[i]);
        if (a != b)
            return a > b;
    }
    return false;
}

bool VXUpdateTool::isDownloadAddress(const QUrl &url)
{
    const QString scheme = url.scheme().toLower();
    return url.isValid() && (scheme == QLatin1String("http") || scheme == QLatin1String("https"))
        && !url.host().isEmpty();
}

void VXUpdateTool::checkForUpdates(std::function<void()> finished)
{
    // A repeated call returns without running its finished callback. The flag also stays set after
    // a failed request, so there is no retry in the same process.
    if (m_checkStarted)
        return;
    m_checkStarted = true;
    WebAPI::driver_version(
        this, QString::fromLatin1(kVersionType),
        [this, finished](const Ret_driver_version &record) {
            // Called before the versions are compared, so url() does not yet hold the new address
            // at this point.
            if (finished)
                finished();
            if (!isNewerVersion(record.version(), QString::fromLatin1(kDriverVersion)))
                return;
            // The system log line (standard error, which the session's journal keeps).
            std::fprintf(stderr, "1111\n");
            std::fflush(stderr);
            const QUrl download(record.downloadUrl(), QUrl::StrictMode);
            // An unusable address leaves m_url as it was, and the update is announced all the
            // same.
            if (isDownloadAddress(download))
                setUrl(download);
            showUpdateNotification();
        },
        // An unreachable service is no news for the user.
        [finished](int, const QString &) {
            if (finished)
                finished();
        });
}

void VXUpdateTool::showUpdateNotification(const QVariant &)
{
    // Decided afresh on each call from the preferred languages.
    const QString language = VXLanguageCodeForPreferredLanguages(VXPreferredLanguages());
    VXUserNotification notification;
    notification.title = QStringLiteral("Vexlo");
    notification.informativeText = VXText::entry(147, language);
    notification.hasActionButton = false;
    VXUserNotifier *notifier = VXUserNotifier::defaultUserNotifier();
    if (!notifier) {
        VXLog(VXLogDebug, "no desktop notifications in this session; the update is not shown");
        return;
    }
    // Set before delivery, so that callbacks for this notification find their receiver.
    notifier->setDelegate(this);
    notifier->deliverNotification(notification);
}

bool VXUpdateTool::shouldPresentNotification(const VXUserNotification &)
{
    return true;
}

void VXUpdateTool::didActivateNotification(const VXUserNotification &)
{
    // Empty when no usable download address has been stored; the click then has no effect.
    if (m_url.isEmpty())
        return;
    if (VXWorkspace *workspace = VXWorkspace::current())
        workspace->openURL(m_url);
    else
        VXLog(VXLogDebug, "no workspace in this session; the download page is not opened");
}

void VXUpdateTool::resetForTesting()
{
    m_checkStarted = false;
    m_url = QUrl();
}
