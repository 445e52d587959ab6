#pragma once
// A workspace that records launches, opens and search-window requests, installed as the
// session's workspace for the life of the scope.
#include "platform/VXWorkspace.h"

#include <QList>
#include <QPair>

#include <memory>

class VXRecordingWorkspace : public VXWorkspace
{
public:
    bool launchApplication(const QString &name, const QStringList &arguments) override
    {
        launches << qMakePair(name, arguments);
        return true;
    }
    bool openURL(const QUrl &url) override
    {
        openedUrls << url;
        return true;
    }
    bool openFile(const QString &path) override
    {
        openedFiles << path;
        return true;
    }
    int showSearchWindow(const QString &searchText) override
    {
        searches << searchText;
        return searchStatus;
    }

    bool openBluetoothSettings() override
    {
        ++bluetoothSettingsOpened;
        return hasBluetoothSettings;
    }

    QList<QPair<QString, QStringList>> launches;
    QList<QUrl> openedUrls;
    QStringList openedFiles;
    QStringList searches;
    int searchStatus = 0;
    int bluetoothSettingsOpened = 0;
    // Whether the session offers a Bluetooth settings tool.
    bool hasBluetoothSettings = true;
};

// A recording workspace together with the guard that puts it in place.
class VXRecordingWorkspaceScope
{
public:
    VXRecordingWorkspace &workspace() { return m_workspace; }

private:
    VXRecordingWorkspace m_workspace;
    VXScopedBackend<VXWorkspace> m_guard{m_workspace};
};
