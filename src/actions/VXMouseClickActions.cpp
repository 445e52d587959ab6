/*
 * Posts synthetic clicks where the pointer is when the performer runs, with the button and the
 * number of clicks chosen by a key string.
 */
#include "actions/VXMouseClickActions.h"

#include "model/VXActionKeys.h"
#include "platform/VXEventPoster.h"
#include "util/VXLog.h"

VXPerformer VXMouseClickActions::mouseClick() const
{
    return VXStringPerformer([](const QString &clickKey) {
        VXEventPoster *poster = VXEventPoster::current();
        if (!poster) {
            VXLog(VXLogDebug, "no input event backend in this session; click not posted");
            return;
        }
        const bool right = clickKey == QLatin1String(kMouseChickRightKey);
        const VXPointerButton button = right ? VXPointerButton::Right : VXPointerButton::Left;
        // Read once, so all presses and releases of a multiple click land on one point even if the
        // pointer moves meanwhile.
        const QPointF at = poster->pointerLocation();
        poster->postMouseEvent(right ? VXMouseEventType::RightMouseDown : VXMouseEventType::LeftMouseDown,
                               button, at, 1);
        poster->postMouseEvent(right ? VXMouseEventType::RightMouseUp : VXMouseEventType::LeftMouseUp,
                               button, at, 1);

        // Stays 0 for a single click, and the loop below then does not run. The click already
        // posted counts as the first: a double click posts the counts 1, 2 and a triple click 1,
        // 3, 3.
        int clicks = 0;
        if (clickKey == QLatin1String(kMouseChickLeftDoubleKey))
            clicks = 2;
        else if (clickKey == QLatin1String(kMouseChickLeftTripleKey))
            clicks = 3;
        // The later presses all carry the final click count.
        for (int i = 1; i < clicks; ++i) {
            poster->postMouseEvent(VXMouseEventType::LeftMouseDown, button, at, clicks);
            poster->postMouseEvent(VXMouseEventType::LeftMouseUp, button, at, clicks);
        }
    });
}
