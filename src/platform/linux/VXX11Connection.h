#pragma once
// A private connection to the X server for the engine's input backends, read on the main
// event loop. X errors on it are recorded, never fatal.
#include <QObject>

#include <functional>

typedef struct _XDisplay Display;
typedef union _XEvent XEvent;

class QSocketNotifier;

class VXX11Connection : public QObject
{
    Q_OBJECT
public:
    // Null when the session is not an X11 session or the display cannot be opened.
    static VXX11Connection *open(QObject *parent = nullptr);
    ~VXX11Connection() override;

    // Whether the session is an X11 one (a Wayland session's X server only sees X clients).
    static bool isX11Session();

    Display *display() const { return m_display; }
    // Runs for each event read from the connection.
    void setEventHandler(std::function<void(XEvent &)> handler) { m_handler = std::move(handler); }
    // Reads and handles everything queued.
    void dispatch();

    // Runs the request and waits for its reply; returns the X error code it caused (0: none).
    int checked(const std::function<void()> &request);

private:
    explicit VXX11Connection(Display *display, QObject *parent);

    Display *m_display = nullptr;
    QSocketNotifier *m_notifier = nullptr;
    std::function<void(XEvent &)> m_handler;
};
