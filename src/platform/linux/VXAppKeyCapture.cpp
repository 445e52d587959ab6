#include "platform/linux/VXAppKeyCapture.h"

#include "platform/linux/VXKeyCodes.h"

#include <QGuiApplication>
#include <QKeyEvent>

VXAppKeyCapture::VXAppKeyCapture(Callback callback) : m_callback(std::move(callback))
{
    if (QCoreApplication::instance())
        QCoreApplication::instance()->installEventFilter(this);
}

VXAppKeyCapture::~VXAppKeyCapture() = default;

bool VXAppKeyCapture::setSwallowing(bool on)
{
    m_swallowing = on;
    return QCoreApplication::instance() != nullptr;
}

VXCapturedKey VXAppKeyCapture::capturedKey(int qtKey, quint32 nativeScanCode, Qt::KeyboardModifiers modifiers)
{
    VXCapturedKey k;
    // On X11 and Wayland the native code is the input code plus 8; elsewhere it means nothing.
    const QString platform = QGuiApplication::platformName();
    int evdevCode = 0;
    if (nativeScanCode > 8 && (platform == QLatin1String("xcb") || platform.startsWith(QLatin1String("wayland"))))
        evdevCode = static_cast<int>(nativeScanCode) - 8;
    k.virtualKey = VXVirtualKeyForPress(evdevCode, qtKey);
    k.flags = VXFlagsForQtModifiers(modifiers);
    return k;
}

bool VXAppKeyCapture::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::ShortcutOverride && m_swallowing) {
        // Accepting it keeps the application's own shortcuts from taking the press.
        event->accept();
        return true;
    }
    if (event->type() != QEvent::KeyPress || !m_callback)
        return QObject::eventFilter(watched, event);
    // Every press from the platform reaches a window first and is then passed on to its
    // widgets (through this filter again): the window's delivery is the press.
    if (!watched->isWindowType())
        return QObject::eventFilter(watched, event);
    auto *key = static_cast<QKeyEvent *>(event);
    if (key->isAutoRepeat() && m_swallowing)
        return true;
    const bool swallow = m_callback(capturedKey(key->key(), key->nativeScanCode(), key->modifiers()));
    return swallow;
}
