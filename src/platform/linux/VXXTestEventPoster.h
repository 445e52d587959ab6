#pragma once
// Posts events on an X11 display through the XTEST extension.
#include "platform/VXEventPoster.h"
#include "platform/linux/VXKeyEventTranslator.h"

#include <memory>

struct _XDisplay;

class VXXTestEventPoster : public VXEventPoster
{
public:
    // Null when there is no display or it lacks XTEST. Null name: the environment's display.
    static std::shared_ptr<VXXTestEventPoster> open(VXDesktop desktop, const char *displayName = nullptr);
    ~VXXTestEventPoster() override;

    QString backendName() const override { return QStringLiteral("XTest"); }
    void postKeyboardEvent(quint16 keyCode, quint64 flags, bool down) override;
    void postSystemDefinedEvent(int subtype, qint64 data1, qint64 data2) override;
    void postMouseEvent(VXMouseEventType type, VXPointerButton button, QPointF location, qint64 clickState) override;
    QPointF pointerLocation() override;

private:
    VXXTestEventPoster(_XDisplay *display, VXDesktop desktop);
    void stroke(const VXKeyStroke &stroke);

    _XDisplay *m_display;
    VXKeyEventTranslator m_translator;
};
