#pragma once
// The agent's switch on a Linux desktop.
// - Systemd: "systemctl --user enable|disable --now vexlo-agent.service" when the unit is
//   installed and the session has a user manager.
// - Otherwise the XDG autostart entry: turning on writes the user's own entry (which outranks
//   the system's) and starts the agent; turning off writes it with Hidden=true and stops the
//   agent that holds the lock.
#include "platform/VXAgentSwitch.h"

#include <QObject>
#include <QStringList>

#include <optional>

class VXLinuxAgentSwitch : public VXAgentSwitch
{
public:
    struct Options {
        QString systemctl;    // the program; empty: found on PATH
        QString agentProgram; // started when there is no unit; empty: beside this program, else PATH
        QString lockPath;     // empty: the session's agent lock
        // Whether the session has a systemd user manager; unset: its private socket tells.
        std::optional<bool> userManager;
        int waitMs = 3000; // how long a started or stopped agent may take to take or free the lock
        // Where to look; empty: systemd's user unit folders and the XDG autostart folders (the
        // user's first: turning on or off writes there).
        QStringList unitDirs;
        QStringList autostartDirs;
    };
    VXLinuxAgentSwitch();
    explicit VXLinuxAgentSwitch(Options options);

    Status status() const override;
    void turnOn(Done done) override;
    void turnOff(Done done) override;

    static constexpr char kUnit[] = "vexlo-agent.service";
    static constexpr char kEntry[] = "vexlo-agent.desktop";

private:
    QStringList unitDirs() const;
    QStringList autostartDirs() const;
    QString agentProgram() const;
    bool unitUsable() const;
    bool unitEnabled() const;
    bool entryEnabled() const;
    QString lockPath() const;
    void systemctl(const QStringList &arguments, Done done);
    bool writeEntry(bool hidden, QString *problem) const;
    bool startAgent(QString *problem) const;
    void stopAgent(Done done);
    void waitForLock(bool held, int leftMs, const QString &failure, Done done);

    Options m_options;
    // Context of the timers and process answers that use this object: they end with it.
    QObject m_context;
};
