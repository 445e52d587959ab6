#pragma once
// The event tap on X11: a passive grab of buttons 8 and 9 (the side buttons) on the root window
// in synchronous mode. A press the callback drops is kept (the grab swallows it and its
// release); any other press is replayed unchanged to the window under the pointer.
#include "platform/VXMouseEventTap.h"

#include <QObject>

class VXX11Connection;

class VXX11MouseTap : public QObject, public VXMouseEventTap
{
    Q_OBJECT
public:
    // Null when the display cannot be opened or the buttons are grabbed by another client.
    static std::unique_ptr<VXX11MouseTap> create(Callback callback);
    ~VXX11MouseTap() override;

private:
    VXX11MouseTap(VXX11Connection *connection, Callback callback);
    VXX11Connection *m_connection;
    Callback m_callback;
};
