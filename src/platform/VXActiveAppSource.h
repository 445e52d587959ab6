#pragma once
// Reports the application that becomes active: its identifier (the desktop-file id where the
// session tells it, else its window class) and its display name.
#include "platform/VXBackend.h"

#include <QString>

#include <functional>
#include <memory>

class VXActiveAppSource
{
public:
    using Callback = std::function<void(const QString &identifier, const QString &name)>;

    virtual ~VXActiveAppSource() = default;

    // Starts reporting activations on the main thread; false when the session offers no way
    // to know the active application.
    virtual bool start(Callback callback) = 0;

    using Factory = std::function<std::unique_ptr<VXActiveAppSource>()>;
    // The session's source; null when there is none.
    static std::unique_ptr<VXActiveAppSource> create() { return VXBackend<VXActiveAppSource>::make(); }
};
