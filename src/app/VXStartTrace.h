#pragma once
// For the start-up benchmark: with VEXLO_TRACE_START set, the line "first-frame" goes to
// standard output once the window's first frame has been painted and handed to the display.
class QWidget;

namespace VXStartTrace {
void install(QWidget *window);
}
