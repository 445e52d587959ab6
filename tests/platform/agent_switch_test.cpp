// Turning the agent on and off: through the autostart entry with a stand-in agent that holds
// the lock, and through systemctl (a stand-in that records what it was asked).
#include "platform/linux/VXAgentLock.h"
#include "platform/linux/VXLinuxAgentSwitch.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <optional>

namespace {

class AgentSwitch : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        for (const char *d : {"units", "user-autostart", "system-autostart"})
            ASSERT_TRUE(QDir().mkpath(path(d)));
        // A stand-in agent named like the real one: it takes the lock, writes its pid as the
        // agent does, and lets it go when asked to end.
        script("vexlo-agent", "exec 9>>\"$VX_LOCK\"\n"
                              "flock -n 9 || exit 1\n"
                              "echo $$ > \"$VX_LOCK\"\n"
                              "trap 'kill $child; exit 0' TERM\n"
                              "sleep 60 & child=$!\n"
                              "wait\n");
        script("systemctl", "echo \"$*\" >> \"$VX_CALLS\"\n"
                            "[ -z \"$VX_FAIL\" ] || { echo \"$VX_FAIL\" >&2; exit 1; }\n");
        qputenv("VX_LOCK", path("agent.lock").toUtf8());
        qputenv("VX_CALLS", path("calls").toUtf8());
        options.agentProgram = path("vexlo-agent");
        options.systemctl = path("systemctl");
        options.lockPath = path("agent.lock");
        options.unitDirs = {path("units")};
        options.autostartDirs = {path("user-autostart"), path("system-autostart")};
        options.userManager = false;
        options.waitMs = 5000;
    }
    void TearDown() override
    {
        qunsetenv("VX_FAIL");
        QProcess::execute(QStringLiteral("pkill"), {QStringLiteral("-f"), path("vexlo-agent")});
    }

    QString path(const char *name) const { return dir.filePath(QString::fromLatin1(name)); }
    void script(const char *name, const char *body)
    {
        QFile f(path(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray("#!/bin/sh\n") + body);
        f.close();
        f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    static std::pair<bool, QString> wait(const std::function<void(VXAgentSwitch::Done)> &action)
    {
        std::optional<std::pair<bool, QString>> result;
        action([&](bool ok, const QString &problem) { result = {ok, problem}; });
        EXPECT_TRUE(vxtest::waitUntil([&] { return result.has_value(); }, 10000));
        return result.value_or(std::pair<bool, QString>{false, QStringLiteral("no answer")});
    }
    QByteArray userEntry() const
    {
        QFile f(path("user-autostart/vexlo-agent.desktop"));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    QTemporaryDir dir;
    VXLinuxAgentSwitch::Options options;
};

} // namespace

TEST_F(AgentSwitch, AutostartEntryTurnsTheAgentOnAndOff)
{
    // The package's system-wide entry: on for every session until the user says otherwise.
    QFile system(path("system-autostart/vexlo-agent.desktop"));
    ASSERT_TRUE(system.open(QIODevice::WriteOnly));
    system.write("[Desktop Entry]\nType=Application\nExec=vexlo-agent\n");
    system.close();
    VXLinuxAgentSwitch agentSwitch(options);
    VXAgentSwitch::Status s = agentSwitch.status();
    EXPECT_EQ(s.way, VXAgentSwitch::Way::Autostart);
    EXPECT_TRUE(s.enabled);
    EXPECT_FALSE(s.running);

    // On: the entry is already in force, so only the agent is started.
    auto on = wait([&](auto done) { agentSwitch.turnOn(done); });
    EXPECT_TRUE(on.first) << on.second.toStdString();
    EXPECT_TRUE(agentSwitch.status().running);
    EXPECT_TRUE(userEntry().isEmpty());

    // Off: the user's own entry hides the system's, and the running agent ends.
    auto off = wait([&](auto done) { agentSwitch.turnOff(done); });
    EXPECT_TRUE(off.first) << off.second.toStdString();
    s = agentSwitch.status();
    EXPECT_FALSE(s.running);
    EXPECT_FALSE(s.enabled);
    EXPECT_TRUE(userEntry().contains("Hidden=true"));
    EXPECT_FALSE(VXAgentLock::isHeldElsewhere(path("agent.lock")));

    // On again: the user's entry now turns it on, and the agent runs.
    on = wait([&](auto done) { agentSwitch.turnOn(done); });
    EXPECT_TRUE(on.first) << on.second.toStdString();
    s = agentSwitch.status();
    EXPECT_TRUE(s.running && s.enabled);
    EXPECT_FALSE(userEntry().contains("Hidden=true"));
    EXPECT_TRUE(userEntry().contains("Exec=" + path("vexlo-agent").toUtf8()));
}

TEST_F(AgentSwitch, SystemdUnitIsEnabledAndDisabledThroughSystemctl)
{
    QFile unit(path("units/vexlo-agent.service"));
    ASSERT_TRUE(unit.open(QIODevice::WriteOnly));
    unit.close();
    options.userManager = true;
    VXLinuxAgentSwitch agentSwitch(options);
    EXPECT_EQ(agentSwitch.status().way, VXAgentSwitch::Way::SystemdUnit);
    EXPECT_FALSE(agentSwitch.status().enabled);

    EXPECT_TRUE(wait([&](auto done) { agentSwitch.turnOn(done); }).first);
    ASSERT_TRUE(QDir().mkpath(path("units/graphical-session.target.wants")));
    QFile::link(path("units/vexlo-agent.service"), path("units/graphical-session.target.wants/vexlo-agent.service"));
    EXPECT_TRUE(agentSwitch.status().enabled);
    EXPECT_TRUE(wait([&](auto done) { agentSwitch.turnOff(done); }).first);

    // A refusal reaches the caller with systemctl's own words.
    qputenv("VX_FAIL", "Failed to enable unit: Unit file vexlo-agent.service does not exist.");
    const auto refused = wait([&](auto done) { agentSwitch.turnOn(done); });
    EXPECT_FALSE(refused.first);
    EXPECT_TRUE(refused.second.contains("systemctl --user enable --now vexlo-agent.service failed: Failed to enable unit"))
        << refused.second.toStdString();

    QFile calls(path("calls"));
    ASSERT_TRUE(calls.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(calls.readAll()).split('\n', Qt::SkipEmptyParts),
              QStringList({"--user enable --now vexlo-agent.service", "--user disable --now vexlo-agent.service",
                           "--user enable --now vexlo-agent.service"}));
}

// A lock held by a process that is no agent (a stale pid, another program) is never signalled.
TEST_F(AgentSwitch, OnlyTheUsersAgentIsStopped)
{
    QProcess holder;
    holder.start(QStringLiteral("flock"), {path("agent.lock"), QStringLiteral("sleep"), QStringLiteral("30")});
    ASSERT_TRUE(holder.waitForStarted());
    ASSERT_TRUE(vxtest::waitUntil([&] { return VXAgentLock::isHeldElsewhere(path("agent.lock")); }));
    QFile lock(path("agent.lock"));
    ASSERT_TRUE(lock.open(QIODevice::WriteOnly));
    lock.write(QByteArray::number(holder.processId()) + "\n");
    lock.close();

    VXLinuxAgentSwitch agentSwitch(options);
    const auto off = wait([&](auto done) { agentSwitch.turnOff(done); });
    EXPECT_FALSE(off.first);
    EXPECT_TRUE(off.second.contains("pkill -x vexlo-agent")) << off.second.toStdString();
    EXPECT_EQ(holder.state(), QProcess::Running);
    holder.kill();
    holder.waitForFinished();
}
