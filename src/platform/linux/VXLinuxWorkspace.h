#pragma once
// The workspace on a Linux desktop: addresses, files and folders through the user's default
// handlers (xdg-open), desktop views through the running desktop's own means.
#include "platform/VXWorkspace.h"
#include "platform/linux/VXDesktopViews.h"

class VXLinuxWorkspace : public VXWorkspace
{
public:
    VXLinuxWorkspace(VXDesktop desktop, bool x11) : m_desktop(desktop), m_x11(x11) {}

    bool launchApplication(const QString &name, const QStringList &arguments) override;
    bool openURL(const QUrl &url) override;
    bool openFile(const QString &path) override;
    int showSearchWindow(const QString &searchText) override;
    bool openBluetoothSettings() override;

    bool show(VXDesktopView view);

private:
    // Hands the address to xdg-open and follows it: its failure (no handler, no browser)
    // reaches VXWorkspace::reportOpenFailed with what it said.
    bool openWithHandler(const QUrl &url, const QString &what);

    VXDesktop m_desktop;
    bool m_x11;
};
