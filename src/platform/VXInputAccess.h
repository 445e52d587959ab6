#pragma once
// Whether this process may read the mouse and post input (the permission the event taps and
// the posting of synthetic events need).
#include "platform/VXBackend.h"

#include <QString>

#include <functional>

class VXInputAccess
{
public:
    using Factory = std::function<std::shared_ptr<VXInputAccess>()>;
    virtual ~VXInputAccess() = default;

    // Whether the session grants the permission. With prompt set, a missing permission also
    // produces the notice that tells the user how to grant it.
    virtual bool checkTrusted(bool prompt) = 0;

    // The session's answer; false when the session offers no backend.
    static bool isProcessTrusted(bool prompt);

    // The notice shown when access is missing.
    static QString accessNotice();
};
