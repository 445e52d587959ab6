#pragma once
// The active application on Hyprland: its event socket (.socket2.sock in the instance's
// folder, $XDG_RUNTIME_DIR/hypr/$HYPRLAND_INSTANCE_SIGNATURE, or /tmp/hypr/... before 0.40),
// whose "activewindow>>CLASS,TITLE" lines name the active window's class (its Wayland app id).
#include "platform/VXActiveAppSource.h"

#include <QByteArray>
#include <QObject>

class VXUnixStream;

class VXHyprlandActiveAppSource : public QObject, public VXActiveAppSource
{
    Q_OBJECT
public:
    // The socket to use; the session's when empty.
    explicit VXHyprlandActiveAppSource(QString socketPath = QString());
    ~VXHyprlandActiveAppSource() override;

    bool start(Callback callback) override;
    Diagnosis diagnose() override;

    // The event socket of the session's instance; empty without HYPRLAND_INSTANCE_SIGNATURE.
    static QString sessionSocket();

private:
    void readLines(const QByteArray &bytes);

    QString m_path;
    VXUnixStream *m_socket = nullptr;
    QByteArray m_buffer;
    Callback m_callback;
    QString m_last;
};
