#pragma once
// Key capture on X11: while swallowing, the keyboard is grabbed by a private connection so the
// presses reach no other application. When the grab is refused (another client holds the
// keyboard), the application's own key events are used instead. While the keyboard is held, a
// change of the window manager's active window means the user turned to another application.
#include "platform/VXKeyCapture.h"

#include <QObject>

#include <memory>

class VXX11Connection;
class VXAppKeyCapture;

class VXX11KeyCapture : public QObject, public VXKeyCapture
{
    Q_OBJECT
public:
    // Null when the display cannot be opened.
    static std::unique_ptr<VXX11KeyCapture> create(Callback callback);
    ~VXX11KeyCapture() override;
    bool setSwallowing(bool on) override;
    bool holdsKeyboard() const override { return m_grabbing; }

    bool isGrabbing() const { return m_grabbing; }

private:
    VXX11KeyCapture(VXX11Connection *connection, Callback callback);
    void activeWindowChanged(unsigned long atom);

    VXX11Connection *m_connection;
    Callback m_callback;
    std::unique_ptr<VXAppKeyCapture> m_fallback;
    bool m_grabbing = false;
    unsigned long m_activeAtGrab = 0;
};
