#pragma once
// The active application on X11: the window manager's _NET_ACTIVE_WINDOW on the root window.
// The application's identifier is its desktop-file id (_GTK_APPLICATION_ID or
// _KDE_NET_WM_DESKTOP_FILE), else the class of its WM_CLASS; its name is the desktop file's
// Name, else that class.
#include "platform/VXActiveAppSource.h"

#include <QObject>

class VXX11Connection;

class VXX11ActiveAppSource : public QObject, public VXActiveAppSource
{
    Q_OBJECT
public:
    VXX11ActiveAppSource();
    ~VXX11ActiveAppSource() override;
    bool start(Callback callback) override;

    // The desktop file's Name in the [Desktop Entry] group; null when there is none.
    static QString desktopFileName(const QString &desktopId);

private:
    void activeWindowChanged();

    VXX11Connection *m_connection = nullptr;
    Callback m_callback;
    QString m_lastIdentifier;
};
