// The agent program on a real headless sway: two Wayland windows with different app ids, focus
// moved through sway's IPC; the agent's tracker follows (one of the two through its desktop
// entry's StartupWMClass), the record in force follows, and the agent keeps running when the
// compositor ends.
#include "agent/AgentProcess.h"
#include "model/VXActionKeys.h"
#include "store/VXMouseStoreMgr.h"
#include "store/VXStore.h"
#include "store/db/VXObjectStore.h"
#include "support/VXSwaySession.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>

#include <gtest/gtest.h>

namespace {

class SwayTrackerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        QString why;
        // A machine on which sway cannot start skips the test with the reason instead of failing
        // it.
        if (!sway.start(&why))
            GTEST_SKIP() << why.toStdString();
        // A store left open would keep its old configuration in use, so it is closed before the
        // set-up.
        VXObjectStore::closeDefaultStore();
        VXStore::setupStoreConfiguration();
    }
    void TearDown() override { VXObjectStore::closeDefaultStore(); }

    // Begins with the test's own environment and changes what decides the session: the variables
    // lead to the sway started here and not to the desktop the tests run on.
    QProcessEnvironment agentEnvironment() const
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // Without DISPLAY the agent cannot find an X server, so what it learns of the focus has to
        // come from the Wayland session.
        env.remove(QStringLiteral("DISPLAY"));
        // Qt's offscreen platform needs no display, so the agent's own start does not depend on
        // the compositor.
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("XDG_SESSION_TYPE"), QStringLiteral("wayland"));
        env.insert(QStringLiteral("XDG_CURRENT_DESKTOP"), QStringLiteral("sway"));
        env.insert(QStringLiteral("WAYLAND_DISPLAY"), sway.waylandSocket());
        env.insert(QStringLiteral("SWAYSOCK"), sway.ipcSocket());
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), sway.clientRuntime());
        return env;
    }

    vxtest::SwaySession sway;
};

TEST_F(SwayTrackerTest, AgentFollowsFocusAndOutlivesTheCompositor)
{
    // Alpha has a record of its own; Beta's windows carry a class that only its entry names.
    VXMouseStoreMgr::mouseForApp(QStringLiteral("org.example.Alpha"));
    // The agent is another process that opens the store itself, so this process lets go of it once
    // the record is made.
    VXObjectStore::closeDefaultStore();
    const QString apps = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + "/applications";
    ASSERT_TRUE(QDir().mkpath(apps));
    QFile entry(apps + "/org.example.Beta.desktop");
    ASSERT_TRUE(entry.open(QIODevice::WriteOnly));
    // The class beta-window is neither the file's name nor the entry's Name, so StartupWMClass is
    // the one link between window and entry.
    entry.write("[Desktop Entry]\nType=Application\nName=Beta\nExec=beta\nStartupWMClass=beta-window\n");
    entry.close();

    ASSERT_NE(sway.openWindow("org.example.Alpha"), nullptr) << sway.log().toStdString();
    ASSERT_NE(sway.openWindow("beta-window"), nullptr) << sway.log().toStdString();

    AgentProcess agent({"--log", "Active"}, agentEnvironment());
    // Which line appears depends on whether this machine grants access to the input devices; the
    // focus is followed in either case.
    ASSERT_TRUE(agent.waitFor("waiting until the access is granted") || agent.waitFor("performing the mapping"))
        << agent.output().toStdString();
    EXPECT_FALSE(agent.output().contains("does not tell")) << agent.output().toStdString();

    // The round is passed as the number of times a line must have appeared, so in round 2 the
    // output of round 1 is not enough. The second round also shows that focus can return to a
    // window seen before.
    for (int round = 1; round <= 2; ++round) {
        ASSERT_TRUE(sway.command("[app_id=\"org.example.Alpha\"] focus"));
        ASSERT_TRUE(agent.waitFor("App:org.example.Alpha BundleID:org.example.Alpha", round)) << agent.output().toStdString();
        ASSERT_TRUE(agent.waitFor("Record in force: org.example.Alpha", round)) << agent.output().toStdString();
        ASSERT_TRUE(sway.command("[app_id=\"beta-window\"] focus"));
        // The window's class has been replaced by the entry's name and id.
        ASSERT_TRUE(agent.waitFor("App:Beta BundleID:org.example.Beta", round)) << agent.output().toStdString();
        // Beta has no record of its own, so the one for all applications takes over.
        ASSERT_TRUE(agent.waitFor("Record in force: kAppNameAllKey", round)) << agent.output().toStdString();
    }

    sway.stop();
    ASSERT_TRUE(agent.waitFor("IPC connection closed")) << agent.output().toStdString();
    QElapsedTimer t;
    t.start();
    // The text is one the agent does not print, so each call is a wait of 50 ms; about ten of them
    // give a crash after the lost connection time to show.
    while (t.elapsed() < 500)
        agent.waitFor("never said", 1, 50);
    EXPECT_TRUE(agent.isRunning()) << agent.output().toStdString();
}

} // namespace
