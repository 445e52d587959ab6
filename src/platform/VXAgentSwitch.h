#pragma once
// Whether the mapping agent performs the mapping in this session, and turning it on or off the
// way the session starts it: the systemd user unit where one is installed and a user manager
// runs, else the desktop's autostart entry.
#include "platform/VXBackend.h"

#include <QString>

#include <functional>
#include <memory>

class VXAgentSwitch
{
public:
    enum class Way { SystemdUnit, Autostart, None };
    struct Status {
        bool running = false; // an agent holds the session's agent lock
        bool enabled = false; // it starts with the session
        Way way = Way::None;  // how it is started; None: neither a unit nor an entry is installed
    };
    // ok false with a sentence the user can act on.
    using Done = std::function<void(bool ok, const QString &problem)>;

    virtual ~VXAgentSwitch() = default;
    // From files only (the lock and the start entries): cheap enough for the GUI thread.
    virtual Status status() const = 0;
    // Starts the agent now and with every later session. Returns at once; done runs later on
    // the main thread.
    virtual void turnOn(Done done) = 0;
    // Stops the running agent and keeps it from starting with the session.
    virtual void turnOff(Done done) = 0;

    using Factory = std::function<std::shared_ptr<VXAgentSwitch>()>;
    // The session's switch; null when the program registered none.
    static VXAgentSwitch *current() { return VXBackend<VXAgentSwitch>::shared(); }
};
