#pragma once
// An event poster that records what it is asked to post, installed as the session's poster
// for the life of the object.
#include "platform/VXEventPoster.h"

#include <QList>

#include <memory>
#include <optional>

struct VXRecordedEvent {
    enum Kind { Key, SystemDefined, Mouse } kind = Key;
    // Key
    quint16 keyCode = 0;
    quint64 flags = 0;
    bool down = false;
    // SystemDefined
    int subtype = 0;
    qint64 data1 = 0;
    qint64 data2 = 0;
    // Mouse
    VXMouseEventType mouseType = VXMouseEventType::LeftMouseDown;
    VXPointerButton button = VXPointerButton::Left;
    QPointF location;
    qint64 clickState = 0;
};

class VXRecordingEventPoster : public VXEventPoster
{
public:
    QString backendName() const override { return QStringLiteral("recording"); }
    void postKeyboardEvent(quint16 keyCode, quint64 flags, bool down) override;
    void postSystemDefinedEvent(int subtype, qint64 data1, qint64 data2) override;
    void postMouseEvent(VXMouseEventType type, VXPointerButton button, QPointF location, qint64 clickState) override;
    QPointF pointerLocation() override { return pointer; }

    QList<VXRecordedEvent> events;
    QPointF pointer{100, 200};
};

// A recording poster together with the guard that puts it in place (or "no backend" after
// installNone).
class VXRecordingEventPosterScope
{
public:
    VXRecordingEventPoster &poster() { return m_poster; }
    void installNone();

private:
    VXRecordingEventPoster m_poster;
    std::optional<VXScopedBackend<VXEventPoster>> m_guard{std::in_place, m_poster};
};
