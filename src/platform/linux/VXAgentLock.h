#pragma once

#include <QString>

// One mapping agent per user session. The agent holds an exclusive lock on a file in the
// session's runtime folder for as long as it runs; the kernel drops the lock when the process
// ends however it ends, so a crashed agent never blocks the next one. Other programs (the
// command line's doctor) only probe the lock and never hold it.
class VXAgentLock {
public:
    VXAgentLock() = default;
    ~VXAgentLock();
    VXAgentLock(const VXAgentLock &) = delete;
    VXAgentLock &operator=(const VXAgentLock &) = delete;

    // "$XDG_RUNTIME_DIR/vexlo-agent.lock" (Qt's runtime location, which falls back to a
    // private folder under /tmp when the variable is unset).
    static QString defaultPath();

    // Takes the lock without waiting. False when another process holds it or the file cannot be
    // opened; error() then says which, in one line.
    bool acquire(const QString &path = defaultPath());
    bool isHeld() const { return m_fd >= 0; }
    QString error() const { return m_error; }

    // True while some process holds the lock at path (an agent is running).
    static bool isHeldElsewhere(const QString &path = defaultPath());

private:
    int m_fd = -1;
    QString m_error;
};
