/*
 * Turns each post call into one record appended to a single list, so key, system and mouse events
 * keep the order they were posted in. Fields that belong to another kind stay at their defaults.
 */
#include "fakes/VXRecordingEventPoster.h"

void VXRecordingEventPoster::postKeyboardEvent(quint16 keyCode, quint64 flags, bool down)
{
    VXRecordedEvent e;
    e.kind = VXRecordedEvent::Key;
    e.keyCode = keyCode;
    e.flags = flags;
    e.down = down;
    events << e;
}

void VXRecordingEventPoster::postSystemDefinedEvent(int subtype, qint64 data1, qint64 data2)
{
    VXRecordedEvent e;
    e.kind = VXRecordedEvent::SystemDefined;
    e.subtype = subtype;
    e.data1 = data1;
    e.data2 = data2;
    events << e;
}

void VXRecordingEventPoster::postMouseEvent(VXMouseEventType type, VXPointerButton button, QPointF location,
                                            qint64 clickState)
{
    VXRecordedEvent e;
    e.kind = VXRecordedEvent::Mouse;
    e.mouseType = type;
    e.button = button;
    e.location = location;
    e.clickState = clickState;
    events << e;
}

// Only the guard is replaced: m_poster lives on, so events recorded before the switch can still be
// read.
void VXRecordingEventPosterScope::installNone()
{
    m_guard.reset();
    m_guard.emplace(nullptr);
}
