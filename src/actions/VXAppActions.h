#pragma once
// Desktop views through the workspace: show desktop, Mission Control, Launchpad, the windows
// of the current application, and the search window. None takes arguments.
#include "actions/VXPerformer.h"

class VXAppActions
{
public:
    VXPerformer showDesktop() const;
    VXPerformer launchPad() const;
    VXPerformer missionControl() const;
    VXPerformer applicationWindows() const;
    VXPerformer searchWindow() const;
};
