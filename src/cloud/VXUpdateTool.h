#pragma once
// Once per launch: asks the web service for the current driver version of this device family
// and, when it is newer than the built-in one, notes it in the log and announces it through a
// desktop notification whose click opens the download address.
#include "platform/VXUserNotifier.h"
#include "util/VXAppVersion.h"

#include <QUrl>


class VXUpdateTool : public VXUserNotifierDelegate
{
public:
    static VXUpdateTool *sharedVXUpdateTool();
    VXUpdateTool(const VXUpdateTool &) = delete;
    VXUpdateTool &operator=(const VXUpdateTool &) = delete;

    static constexpr const char *kDriverVersion = VXAppVersion;
    static constexpr const char *kVersionType = "mac_zr420s";

    // Starts the check and returns at once; later calls in the same process do nothing.
    // finished runs once the service has answered or could not be reached.
    void checkForUpdates(std::function<void()> finished = {});
    // Presents the update announcement (the argument is not used).
    void showUpdateNotification(const QVariant &unused = {});

    QUrl url() const { return m_url; }
    void setUrl(const QUrl &url) { m_url = url; }

    bool shouldPresentNotification(const VXUserNotification &notification) override;
    void didActivateNotification(const VXUserNotification &notification) override;

    // Whether the service's version is newer: both must have three "."-separated parts; the
    // first position where they differ decides.
    static bool isNewerVersion(const QString &serviceVersion, const QString &builtInVersion);
    // An address the announcement may open: absolute http or https.
    static bool isDownloadAddress(const QUrl &url);

    // Tests: allows another check in the same process and forgets the address.
    void resetForTesting();

private:
    VXUpdateTool();
    QUrl m_url;
    bool m_checkStarted = false;
};
