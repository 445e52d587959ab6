#pragma once
// The workspace: launching the system's own applications by name, opening addresses, files
// and folders with the user's default handlers, the system search window and the Bluetooth
// settings. Main thread.
#include "platform/VXBackend.h"

#include <QString>
#include <QStringList>
#include <QUrl>

#include <functional>
#include <memory>

// Names of the system applications the app actions launch.
inline constexpr char VXAppNameLaunchpad[] = "Launchpad";
inline constexpr char VXAppNameMissionControl[] = "Mission Control";
// Launch arguments of "Mission Control" that select its other views.
inline constexpr char VXMissionControlShowDesktop[] = "1";
inline constexpr char VXMissionControlApplicationWindows[] = "2";

class VXWorkspace
{
public:
    virtual ~VXWorkspace() = default;

    // Launches the named system application with the arguments; false when it has no
    // realisation in this session.
    virtual bool launchApplication(const QString &name, const QStringList &arguments) = 0;
    // Opens an address with the user's default handler.
    virtual bool openURL(const QUrl &url) = 0;
    // Opens a file or folder with its default application (folders in the file manager).
    virtual bool openFile(const QString &path) = 0;
    // Shows the system search window with the given search text; 0 on success.
    virtual int showSearchWindow(const QString &searchText) = 0;
    // Opens the desktop's Bluetooth settings; false when this session has no tool for them.
    virtual bool openBluetoothSettings() = 0;

    // Opening can fail after openURL or openFile returned (the handler finds no browser, say):
    // such a failure goes to this handler, which the window uses to tell the user. what is the
    // address or path. Main thread; without a handler the failure is only logged.
    using OpenFailed = std::function<void(const QString &what, const QString &reason)>;
    static void setOpenFailedHandler(OpenFailed handler) { openFailedHandler() = std::move(handler); }
    static void reportOpenFailed(const QString &what, const QString &reason)
    {
        if (openFailedHandler())
            openFailedHandler()(what, reason);
    }

    using Factory = std::function<std::shared_ptr<VXWorkspace>()>;
    // The session's workspace; null when it offers none.
    static VXWorkspace *current() { return VXBackend<VXWorkspace>::shared(); }

private:
    static OpenFailed &openFailedHandler()
    {
        static OpenFailed handler;
        return handler;
    }
};
