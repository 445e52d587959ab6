#pragma once
// The active application on sway (and i3): its IPC socket ($SWAYSOCK, else $I3SOCK), subscribed
// to window events; each "focus" event names the window's Wayland app id (or, for an X11
// window under XWayland, its class). When the compositor ends the source stops reporting.
#include "platform/VXActiveAppSource.h"

#include <QByteArray>
#include <QObject>

class VXUnixStream;

class VXSwayActiveAppSource : public QObject, public VXActiveAppSource
{
    Q_OBJECT
public:
    // The socket to use; the session's ($SWAYSOCK, else $I3SOCK) when empty.
    explicit VXSwayActiveAppSource(QString socketPath = QString());
    ~VXSwayActiveAppSource() override;

    bool start(Callback callback) override;
    Diagnosis diagnose() override;

    static QString sessionSocket();
    // One IPC message: the magic "i3-ipc", the payload's length and the type (host byte order).
    static QByteArray message(quint32 type, const QByteArray &payload);

private:
    void readMessages(const QByteArray &bytes);
    void handle(quint32 type, const QByteArray &payload);

    QString m_path;
    VXUnixStream *m_socket = nullptr;
    QByteArray m_buffer;
    Callback m_callback;
    QString m_last;
};
