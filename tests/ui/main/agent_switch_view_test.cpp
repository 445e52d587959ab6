// The main screen's mapping switch: its states from a switch double handed through
// VXScreenServices (turning on and off, a refusal, an agent waiting for input access with the
// doctor's advice and the command copied), and with the real switch and agent lock, a stand-in
// agent started and stopped from the window and from outside.
#include "ui/MainScreenSupport.h"
#include "ui/UiTestHelpers.h"
#include "fakes/VXMemoryCredentialStore.h"
#include "store/StoreFixture.h"
#include "support/TestSupport.h"

#include "platform/VXAgentSwitch.h"
#include "platform/VXInputAccess.h"
#include "platform/linux/VXAgentLock.h"
#include "platform/linux/VXLinuxAgentSwitch.h"
#include "store/VXUserInfoTool.h"
#include "ui/main/VXAgentSwitchController.h"
#include "ui/main/VXAgentSwitchView.h"
#include "ui/main/VXInputAccessPanel.h"
#include "ui/device/VXDevicePopUps.h"
#include "ui/device/VXWelcomeView.h"
#include "ui/kit/style/VXFocusRing.h"
#include "ui/main/VXMainController.h"
#include "ui/main/VXToggleSwitch.h"
#include "ui/services/VXScreenServices.h"

#include <QAbstractButton>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>

#include <csignal>
#include <mutex>

#include <gtest/gtest.h>

namespace {

using namespace vxmaintest;

// A switch that does nothing by itself. It keeps the callback of the last request until the test
// calls finish(), which lets a test look at the window while a request is still on its way.
class FakeSwitch : public VXAgentSwitch
{
public:
    // What status() returns, changed by the test directly. Changing it does not notify anyone,
    // just as with an agent that is stopped from elsewhere.
    Status s;
    Done pending;
    int ons = 0, offs = 0;
    Status status() const override { return s; }
    void turnOn(Done done) override
    {
        ++ons;
        pending = std::move(done);
    }
    void turnOff(Done done) override
    {
        ++offs;
        pending = std::move(done);
    }
    // Answers the outstanding request, so there has to be one. The callback is taken out of
    // pending before it runs; if it were cleared afterwards, a new request made from inside the
    // callback would be wiped.
    void finish(bool ok, const QString &problem = QString())
    {
        Done done = std::move(pending);
        pending = nullptr;
        done(ok, problem);
    }
};

// Input access whose report the test sets; asked on the controller's worker thread.
class FakeAccess : public VXInputAccess
{
public:
    void set(const QStringList &missing)
    {
        // The test changes the list on its own thread while the worker may be reading it, so both
        // sides take the lock.
        std::lock_guard<std::mutex> lock(m_mutex);
        m_missing = missing;
    }
    // Read without the lock, which the atomic counter allows.
    int asked() const { return m_asked; }
    // Goes through report(), so a call here also raises the count that asked() returns.
    bool checkTrusted(bool) override { return report({}).complete(); }
    VXInputAccessReport report(const QList<VXHIDMatchEntry> &) override
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // Counted before the answer is handed back. Seeing the count rise therefore shows that the
        // question was asked, not that the window has received the answer.
        ++m_asked;
        VXInputAccessReport r;
        r.missing = m_missing;
        r.needsUinput = true;
        return r;
    }

private:
    std::mutex m_mutex;
    QStringList m_missing;
    std::atomic<int> m_asked{0};
};

// The texts the window must show in one language. The instances below fill the fields by position,
// so the order here must match theirs.
struct Wording {
    const char *lang;
    const char *off, *on, *onThisSession, *turningOn, *turningOff, *waiting, *copied;
};

// Builds the main screen on doubles for the mouse, the input access and the credentials. A test
// chooses the language first and then calls load(), which creates the controller with the switch
// it is given.
class AgentSwitchViewTest : public StoreTest
{
protected:
    QWidget host;
    TestMouseListener listener;
    FakeAccess access;
    QTemporaryDir rules; // no udev rule installed
    std::optional<VXScopedBackend<VXCredentialStore>> credentials;
    std::unique_ptr<VXMainController> controller;

    void SetUp() override
    {
        StoreTest::SetUp();
        // The rule search is pointed at an empty directory, so rules installed on the machine
        // running the tests cannot change the advice.
        qputenv("VEXLO_UDEV_RULES_DIRS", rules.path().toUtf8());
        // Put in place before load(), so that whatever is read from the credential store comes
        // from memory.
        credentials.emplace(std::make_shared<VXMemoryCredentialStore>());
        VXUserInfoTool::load();
        VXPopUpFunction::setWelcomeViewDuration(0.05);
        vxuitest::showHost(&host);
    }
    void TearDown() override
    {
        // The controller goes first, while the listener, the input access and the credential
        // backend it was built on are still in place; after that the backend and the environment
        // are put back.
        controller.reset();
        credentials.reset();
        qunsetenv("VEXLO_UDEV_RULES_DIRS");
        StoreTest::TearDown();
    }
    // The services are attached to the host before the controller is constructed, because the
    // controller is given nothing but the host and has to find them there. A null switch is
    // accepted and leaves that entry empty.
    void load(VXAgentSwitch *agentSwitch)
    {
        VXScreenServices services;
        services.mouseListener = &listener;
        services.agentSwitch = agentSwitch;
        services.inputAccess = &access;
        VXScreenServices::attach(&host, services);
        listener.setIsMouseMatching(true);
        controller = std::make_unique<VXMainController>(&host);
        controller->view()->setGeometry(0, 0, 1000, 700);
        controller->view()->show();
        // Past the welcome note, whose cover would take the clicks.
        EXPECT_TRUE(vxtest::waitUntil([&] { return shown<VXWelcomeView>(controller->view()).isEmpty(); }, 2000));
        vxtest::spin(400);
    }
    VXAgentSwitchController *sw() const { return controller->agentSwitch(); }
    template <typename T>
    T *find(const char *name) const
    {
        return controller->view()->findChild<T *>(QString::fromLatin1(name));
    }
    VXToggleSwitch *toggle() const { return find<VXToggleSwitch>("agentSwitch"); }
    QString state() const { return find<VXAgentSwitchView>("agentSwitchView")->stateText(); }
    // The expected texts contain Chinese characters and the ellipsis sign, so they are decoded as
    // UTF-8.
    bool shows(const char *text) const { return state() == QString::fromUtf8(text); }
};

// Runs the tests below once per language. The language is set before load(), so the screen is
// built with its texts already in it.
class AgentSwitchWording : public AgentSwitchViewTest, public ::testing::WithParamInterface<Wording>
{
protected:
    void SetUp() override
    {
        AgentSwitchViewTest::SetUp();
        useLanguage(GetParam().lang);
    }
};

// Follows one switch through a request to turn on, a refused request to turn off, and changes from
// outside, checking the toggle's position and the text beside it at each step.
TEST_P(AgentSwitchWording, TurnsOnAndOffWithProgressAndSaysWhyItCouldNot)
{
    const Wording w = GetParam();
    FakeSwitch fake;
    load(&fake);
    ASSERT_TRUE(find<VXAgentSwitchView>("agentSwitchView")->isVisible());
    EXPECT_FALSE(toggle()->isChecked());
    EXPECT_TRUE(shows(w.off)) << state().toStdString();

    vxuitest::click(toggle());
    EXPECT_EQ(fake.ons, 1);
    // The toggle shows the wanted position at once, before the request is answered; being disabled
    // and the progress text tell that it is not settled yet.
    EXPECT_TRUE(toggle()->isChecked());
    EXPECT_FALSE(toggle()->isEnabled()) << "the switch waits while it works";
    EXPECT_TRUE(shows(w.turningOn));
    vxuitest::click(toggle());
    EXPECT_EQ(fake.ons, 1) << "no second request while the first is on its way";

    // The new status has to be in place before finish(), because the callback just reports success
    // and the text that follows comes from status().
    fake.s = {true, true, VXAgentSwitch::Way::Autostart};
    fake.finish(true);
    EXPECT_TRUE(toggle()->isEnabled());
    EXPECT_TRUE(shows(w.on)) << state().toStdString();
    ASSERT_TRUE(vxtest::waitUntil([&] { return access.asked() > 0; }));
    // The count rises before the worker's answer is back, so the window gets a moment to take it
    // in. An answer that wrongly turned the text to waiting would show afterwards.
    vxtest::spin(50);
    EXPECT_TRUE(shows(w.on)) << "nothing is missing";

    // Off refused: the sentence as a toast, the switch back where the agent is.
    vxuitest::click(toggle());
    EXPECT_EQ(fake.offs, 1);
    EXPECT_TRUE(shows(w.turningOff));
    EXPECT_FALSE(toggle()->isChecked());
    // The double's status still says running and enabled, so after the refusal the toggle has to
    // return to checked and must not keep the position the click gave it.
    fake.finish(false, QStringLiteral("systemctl --user disable --now vexlo-agent.service failed: no bus"));
    EXPECT_TRUE(toastTexts().contains("systemctl --user disable --now vexlo-agent.service failed: no bus"))
        << toastTexts().join('|').toStdString();
    EXPECT_TRUE(toggle()->isChecked());
    EXPECT_TRUE(shows(w.on));

    // Running but off for the next sessions.
    fake.s.enabled = false;
    sw()->refresh();
    EXPECT_TRUE(shows(w.onThisSession));
    // Stopped from elsewhere: the next look shows it.
    fake.s.running = false;
    // refresh() is not called here, so the controller's own polling has to find the change; three
    // periods leave room for a late one.
    ASSERT_TRUE(vxtest::waitUntil([&] { return shows(w.off); }, VXAgentSwitchController::kPollMs * 3));
    EXPECT_FALSE(toggle()->isChecked());
}

TEST_P(AgentSwitchWording, AgentWaitingForAccessSaysWhatIsMissingAndCopiesTheCommand)
{
    const Wording w = GetParam();
    FakeSwitch fake;
    fake.s = {true, true, VXAgentSwitch::Way::SystemdUnit};
    const QString missing = QStringLiteral("the mouse's event node /dev/input/event5 is not readable (Permission denied)");
    // Set before load(), so the first check after the screen opens already finds access missing.
    access.set({missing});
    load(&fake);
    ASSERT_TRUE(vxtest::waitUntil([&] { return shows(w.waiting); })) << state().toStdString();
    // The toggle stays on, because the agent does run; the text alone says that it is waiting.
    EXPECT_TRUE(toggle()->isChecked());
    auto *link = find<QAbstractButton>("agentAccessLink");
    ASSERT_TRUE(link && link->isVisible());
    EXPECT_FALSE(link->accessibleName().isEmpty());
    // Both are Tab stops with the kit's focus ring.
    for (QWidget *control : {static_cast<QWidget *>(toggle()), static_cast<QWidget *>(link)}) {
        EXPECT_TRUE(control->focusPolicy() & Qt::TabFocus) << control->objectName().toStdString();
        EXPECT_TRUE(VXFocusRing::isAttached(control)) << control->objectName().toStdString();
    }

    vxuitest::click(link);
    VXInputAccessPanel *panel = sw()->panel();
    ASSERT_TRUE(panel->isVisible());
    EXPECT_TRUE(controller->view()->rect().contains(panel->geometry()));
    EXPECT_TRUE(panel->findChild<QLabel *>("inputAccessMissing")->text().contains(missing));
    // The doctor's words for a rule that is not installed, and its command alone.
    const QString howTo = panel->findChild<QLabel *>("inputAccessHowTo")->text();
    EXPECT_TRUE(howTo.startsWith("install 71-vexlo-input.rules: sudo install -m 644")) << howTo.toStdString();
    // The explanation starts with what the command is for, and the field holds the bare command,
    // so copying it gives something that can be pasted into a terminal as it is.
    const QString command = panel->findChild<QLineEdit *>("inputAccessCommand")->text();
    EXPECT_EQ(command, "sudo install -m 644 packaging/udev/71-vexlo-input.rules /etc/udev/rules.d/ && sudo udevadm "
                       "control --reload && sudo udevadm trigger");
    // Emptied first, so that text left over from an earlier test cannot make the comparison pass.
    QGuiApplication::clipboard()->clear();
    auto *copy = panel->findChild<QAbstractButton *>("copyCommandBtn");
    ASSERT_TRUE(copy);
    EXPECT_FALSE(copy->accessibleName().isEmpty());
    vxuitest::click(copy);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), command);
    EXPECT_TRUE(toastTexts().contains(QString::fromUtf8(w.copied)));

    // Granted while the window is open: the next look finds it and the panel goes.
    access.set({});
    ASSERT_TRUE(vxtest::waitUntil([&] { return shows(w.on); }, VXAgentSwitchController::kPollMs * 3));
    EXPECT_FALSE(panel->isVisible());
    EXPECT_FALSE(link->isVisible());
}

// The language code becomes part of each test's name. googletest accepts only letters, digits and
// underscores there, which en and cn satisfy.
INSTANTIATE_TEST_SUITE_P(Languages, AgentSwitchWording,
                         ::testing::Values(Wording{"en", "Off", "On", "On for this session", "Turning on…",
                                                   "Turning off…", "Waiting for input access", "Command copied"},
                                           Wording{"cn", "已关闭", "已开启", "仅本次登录开启", "正在开启…", "正在关闭…",
                                                   "等待输入权限", "命令已复制"}),
                         [](const auto &info) { return std::string(info.param.lang); });

// Opens and closes the panel in three ways. The button behind covers the point (10, 10), so
// childAt() tells there whether the cover is catching the clicks or has let go of them.
TEST(InputAccessPanel, LiesOverADimmedCoverThatClosesItAndGoesWithIt)
{
    QWidget host;
    vxuitest::showHost(&host);
    auto *behind = new QPushButton(QStringLiteral("behind"), &host);
    behind->setGeometry(0, 0, 200, 40);
    behind->show();
    auto *panel = new VXInputAccessPanel(&host);
    panel->setAdvice({QStringLiteral("/dev/uinput is not writable")}, QStringLiteral("how"), QStringLiteral("true"));
    auto *cover = host.findChild<QWidget *>(QStringLiteral("inputAccessCover"));
    ASSERT_TRUE(cover);
    EXPECT_FALSE(cover->isVisible());

    // Over everything in the window, the panel over the cover; it follows the window's size.
    for (const char *how : {"click", "escape", "close button"}) {
        panel->present();
        ASSERT_TRUE(panel->isVisible()) << how;
        EXPECT_TRUE(cover->isVisible()) << how;
        EXPECT_EQ(host.childAt(10, 10), cover) << how;
        // A child of the panel may lie at its centre, so either the panel or something inside it
        // is accepted.
        QWidget *atCentre = host.childAt(panel->geometry().center());
        EXPECT_TRUE(atCentre == panel || panel->isAncestorOf(atCentre)) << how;
        host.resize(1200, 800);
        QCoreApplication::processEvents();
        EXPECT_EQ(cover->geometry(), host.rect()) << how;
        EXPECT_EQ(panel->geometry().center().x(), host.rect().center().x()) << how;
        // Back to the first size, so each way of closing starts from the same layout.
        host.resize(1000, 700);
        QCoreApplication::processEvents();

        // Escape is sent to the widget inside the panel that has the focus, or to the panel itself
        // when there is none, as a real key press would arrive.
        if (qstrcmp(how, "click") == 0)
            vxuitest::click(cover, QPoint(10, 10));
        else if (qstrcmp(how, "escape") == 0)
            QTest::keyClick(panel->focusWidget() ? panel->focusWidget() : panel, Qt::Key_Escape);
        else
            vxuitest::click(panel->findChild<QAbstractButton *>(QStringLiteral("closeAccessBtn")));
        EXPECT_FALSE(panel->isVisible()) << how;
        EXPECT_FALSE(cover->isVisible()) << how;
        EXPECT_EQ(host.childAt(10, 10), behind) << how;
    }

    // Deleted while it is open, which is the case where a cover left behind would block the
    // window. The QPointer is checked with no event processing in between, so the cover has to be
    // deleted along with the panel and not later.
    panel->present();
    QPointer<QWidget> covering(cover);
    delete panel;
    EXPECT_TRUE(covering.isNull()) << "the cover does not outlive its panel";
}

TEST_F(AgentSwitchViewTest, NoSwitchInTheSessionHidesIt)
{
    useLanguage("en");
    // Empties the session's backend for as long as this test runs, besides the empty entry in the
    // services, so the controller finds no switch in either place and hides the control.
    VXScopedBackend<VXAgentSwitch> none{nullptr};
    load(nullptr);
    EXPECT_EQ(sw()->state(), VXAgentSwitchController::State::Unavailable);
    EXPECT_FALSE(find<VXAgentSwitchView>("agentSwitchView")->isVisible());
}

// The real switch over the autostart entry, with a stand-in agent that holds the real lock.
TEST_F(AgentSwitchViewTest, RealLockFollowsTheAgentStartedAndStoppedFromTheWindowAndFromOutside)
{
    // The path runs on from outside to inside: started from the window, ended by a signal, started
    // by another process, and stopped from the window. The lock file ties the steps together,
    // since both kinds of agent hold the same one.
    useLanguage("en");
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    auto path = [&](const char *name) { return dir.filePath(QString::fromLatin1(name)); };
    for (const char *d : {"user-autostart", "system-autostart", "units"})
        ASSERT_TRUE(QDir().mkpath(path(d)));
    QFile agent(path("vexlo-agent"));
    ASSERT_TRUE(agent.open(QIODevice::WriteOnly));
    // The script opens the lock file for appending on descriptor 9, so a second start does not
    // erase the running agent's number, and gives up if the lock is taken. Its sleep runs in the
    // background under wait, because a shell puts off a trap until a foreground command ends. The
    // sleep inherits descriptor 9 and with it the lock, so the trap has to kill it too, or the
    // lock would stay held after the script is gone.
    agent.write("#!/bin/sh\nexec 9>>\"$VX_LOCK\"\nflock -n 9 || exit 1\necho $$ > \"$VX_LOCK\"\n"
                "trap 'kill $child; exit 0' TERM\nsleep 60 & child=$!\nwait\n");
    agent.close();
    agent.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // Passed on through the environment, so it reaches the agent started by the switch as well as
    // the one the test starts itself.
    qputenv("VX_LOCK", path("agent.lock").toUtf8());
    VXLinuxAgentSwitch::Options options;
    options.agentProgram = path("vexlo-agent");
    // A path in the test's directory where no such program is created. Together with userManager =
    // false it keeps the test away from the real service manager of the session.
    options.systemctl = path("no-systemctl");
    options.lockPath = path("agent.lock");
    options.unitDirs = {path("units")};
    options.autostartDirs = {path("user-autostart"), path("system-autostart")};
    options.userManager = false;
    options.waitMs = 5000;
    VXLinuxAgentSwitch real(options);
    // Reads the process number the script wrote into the lock file; 0 if the file cannot be opened
    // or holds no number.
    auto agentPid = [&] {
        QFile lock(path("agent.lock"));
        return lock.open(QIODevice::ReadOnly) ? lock.readAll().trimmed().toInt() : 0;
    };

    load(&real);
    EXPECT_TRUE(shows("Off"));
    vxuitest::click(toggle());
    // Longer than the switch's own limit of 5000 ms, so its answer arrives before this wait gives
    // up.
    ASSERT_TRUE(vxtest::waitUntil([&] { return shows("On"); }, 8000)) << state().toStdString();
    EXPECT_TRUE(VXAgentLock::isHeldElsewhere(path("agent.lock")));

    // Ended from outside (a crash, a kill): the lock goes and the window follows.
    const int pid = agentPid();
    // Must hold before the signal is sent: kill() with 0 addresses the caller's whole process
    // group and would end the test run as well.
    ASSERT_GT(pid, 0);
    ::kill(pid, SIGTERM);
    // Nothing tells the window that the agent has gone, so it has to notice through its polling,
    // here within four periods.
    ASSERT_TRUE(vxtest::waitUntil([&] { return shows("Off"); }, VXAgentSwitchController::kPollMs * 4));

    // Started from outside (the session's autostart): the window follows again.
    QProcess outside;
    outside.start(path("vexlo-agent"), {});
    ASSERT_TRUE(outside.waitForStarted());
    ASSERT_TRUE(vxtest::waitUntil([&] { return shows("On"); }, VXAgentSwitchController::kPollMs * 4));

    // Off from the window stops it and frees the lock.
    vxuitest::click(toggle());
    // The agent running now was started by the test and not by the switch, so turning off has to
    // stop an agent that it knows just by its lock.
    ASSERT_TRUE(vxtest::waitUntil([&] { return shows("Off"); }, 8000)) << state().toStdString();
    EXPECT_FALSE(VXAgentLock::isHeldElsewhere(path("agent.lock")));
    // QProcess may learn of the end a little after the lock has come free, so a process already
    // seen as finished and one that finishes within 5 seconds are both accepted.
    EXPECT_TRUE(outside.state() == QProcess::NotRunning || outside.waitForFinished(5000));
    qunsetenv("VX_LOCK");
}

} // namespace
