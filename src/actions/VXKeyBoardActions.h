#pragma once
// Keyboard shortcuts as synthetic key events: back, forward, desktop spaces, application
// switching, and the replay of a shortcut the user recorded.
#include "actions/VXPerformer.h"

class VXKeyBoardActions
{
public:
    // Replays a key code with its flags (key code, 64-bit flags).
    VXPerformer keyBoardAction() const;
    // Fixed shortcuts; they take no arguments and ignore any passed.
    VXPerformer forward() const;
    VXPerformer back() const;
    VXPerformer nextSpace() const;
    VXPerformer previousSpace() const;
    VXPerformer appNavBegin() const;
    VXPerformer appNavEnd() const;

    // Posts one key event; flags 0 leave the event's own flags.
    static void postKey(quint16 keyCode, quint64 flags, bool down);
};
