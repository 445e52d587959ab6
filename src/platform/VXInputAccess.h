#pragma once
// Whether this process may read the mouse and post input (the permission the event taps and
// the posting of synthetic events need).
#include <QString>

#include <functional>

class VXInputAccess
{
public:
    // With prompt set, a missing permission also produces the notice that tells the user how
    // to grant it (once per process).
    static bool isProcessTrusted(bool prompt);

    // The notice shown when access is missing.
    static QString accessNotice();

    using Check = std::function<bool(bool prompt)>;
    // Replaces the check (tests); an empty function restores the system's own.
    static void setCheck(Check check);
};
