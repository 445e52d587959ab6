#pragma once
// Key capture from the application's own key events: what the shortcut recorder can see in
// sessions that do not let one client take the keyboard (or when taking it failed).
#include "platform/VXKeyCapture.h"

#include <QObject>

class VXAppKeyCapture : public QObject, public VXKeyCapture
{
    Q_OBJECT
public:
    explicit VXAppKeyCapture(Callback callback);
    ~VXAppKeyCapture() override;
    bool setSwallowing(bool on) override;

    // The captured form of a toolkit key event.
    static VXCapturedKey capturedKey(int qtKey, quint32 nativeScanCode, Qt::KeyboardModifiers modifiers);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    Callback m_callback;
    bool m_swallowing = false;
};
