#pragma once
// The user's request to stop the program (Ctrl-C in a terminal, the session asking it to end),
// turned into a callback on the main thread's event loop instead of the end of the process, for
// as long as the watch lives: a command that holds a device can give it back first.
#include "platform/VXBackend.h"

#include <functional>
#include <memory>

class VXInterruptWatch
{
public:
    using Factory = std::function<std::unique_ptr<VXInterruptWatch>(std::function<void()> onInterrupt)>;
    virtual ~VXInterruptWatch() = default;

    // A watch of the session; null when the program registered none (an interrupt then ends
    // the process as usual).
    static std::unique_ptr<VXInterruptWatch> create(std::function<void()> onInterrupt)
    {
        return VXBackend<VXInterruptWatch>::make(std::move(onInterrupt));
    }
};
