#pragma once
// Reports the application that becomes active, as the session names it: a desktop-file id
// where the session tells one, and the window's class (X11) or app id (Wayland). The tracker
// turns each report into a record name with VXAppIdentity.
#include "platform/VXBackend.h"

#include <QString>

#include <functional>
#include <memory>

struct VXActiveApp {
    QString desktopId;   // a desktop-file id (with or without ".desktop"); may be empty
    QString windowClass; // the window's class or app id; may be empty
    QString name;        // a display name the session gives; may be empty
};

class VXActiveAppSource
{
public:
    using Callback = std::function<void(const VXActiveApp &app)>;

    virtual ~VXActiveAppSource() = default;

    // Starts reporting activations on the main thread; false when the session offers no way
    // to know the active application.
    virtual bool start(Callback callback) = 0;

    // What follows the active application in this session and what it still lacks, for the
    // command line's doctor. It may wait for short answers of the desktop (D-Bus, sockets), so
    // never call it on the window's or the agent's main thread.
    struct Diagnosis {
        enum Verdict { Working, Missing, Unsupported } verdict = Unsupported;
        QString text; // "GNOME Shell: the Vexlo extension reports focus", or what to do
    };
    virtual Diagnosis diagnose() { return {}; }

    using Factory = std::function<std::unique_ptr<VXActiveAppSource>()>;
    // The session's source; null when there is none.
    static std::unique_ptr<VXActiveAppSource> create() { return VXBackend<VXActiveAppSource>::make(); }
};
