#pragma once
// Facts about the user's session that a diagnosis reports: which display server runs it,
// whether the mapping agent runs in it, and whether it offers a Secret Service.
#include "platform/VXBackend.h"

#include <functional>
#include <memory>

class VXSessionInfo
{
public:
    enum class Display { Wayland, X11, None };
    enum class SecretService { Running, StartsOnDemand, Missing };

    using Factory = std::function<std::shared_ptr<VXSessionInfo>()>;
    virtual ~VXSessionInfo() = default;

    virtual Display display() const = 0;
    // Whether a mapping agent holds the session's agent lock.
    virtual bool agentRunning() const = 0;
    // Asks the session bus; done runs once, later on the main thread (or before returning).
    virtual void findSecretService(std::function<void(SecretService)> done) = 0;

    // The session's answers; null when the program registered none.
    static VXSessionInfo *current() { return VXBackend<VXSessionInfo>::shared(); }
};
