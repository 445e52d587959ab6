#pragma once
// The active application on X11: the window manager's _NET_ACTIVE_WINDOW on the root window.
// It reports the window's desktop-file id (_GTK_APPLICATION_ID or _KDE_NET_WM_DESKTOP_FILE)
// and the class of its WM_CLASS.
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
    Diagnosis diagnose() override;

private:
    void activeWindowChanged();
    bool announcesActiveWindow();

    VXX11Connection *m_connection = nullptr;
    Callback m_callback;
    QString m_lastIdentifier;
};
