// The agent's decisions inside one process, with the engine's doubles: which record a report
// is performed with, what it says and does while input access is missing, and that another
// process's change is used for the next press.
#include "store/StoreFixture.h"
#include "support/TestSupport.h"

#include "agent/VXAgent.h"
#include "agent/VXAgentDispatch.h"
#include "engine/VXMouseListener.h"
#include "fakes/VXFakeEngineDevices.h"
#include "fakes/VXFakeInputAccess.h"
#include "fakes/VXRecordingEventPoster.h"
#include "model/VXActionKeys.h"
#include "store/VXMouseStoreMgr.h"

namespace {

// Gives each test a listener of its own, so no listening state is carried from one test to the
// next.
class TestListener : public VXMouseListener
{
public:
    TestListener() = default;
};

// The flag that stands for Command in recorded shortcuts.
constexpr quint64 kCommand = 0x100000;

// Runs a real agent over a test store with fake devices, event tap, access and application source.
// The agent is declared last and so destroyed first, while the listener, the collected lines and
// the backends it uses still exist.
class AgentTest : public StoreTest
{
protected:
    VXScopedBackend<VXHIDManager> hid{VXFakeHIDManager::factory()};
    VXScopedBackend<VXMouseEventTap> tap{VXFakeMouseEventTap::factory()};
    VXScopedBackend<VXInputAccess> access{VXFakeInputAccess::granted()};
    // Filled in by startAgent, because whether the session can tell the active application differs
    // between tests.
    std::optional<VXScopedBackend<VXActiveAppSource>> apps;
    VXRecordingEventPosterScope posts;
    TestListener listener;
    QStringList lines;
    std::unique_ptr<VXAgent> agent;

    void SetUp() override
    {
        StoreTest::SetUp();
        // This pointer is static and could still refer to an earlier test's manager. Cleared, a
        // null value means that the current agent has not created one.
        VXFakeHIDManager::last = nullptr;
    }

    // An agent whose session tells the frontmost application unless told otherwise.
    void startAgent(VXAgent::AccessCheck check = {}, bool tracker = true)
    {
        // Has to be in place before the agent starts. The factory's argument is the opposite of
        // tracker: true asks for a source that cannot tell the application.
        apps.emplace(VXFakeActiveAppSource::factory(!tracker));
        agent = std::make_unique<VXAgent>(&listener);
        // Set before start, because the agent already speaks while starting.
        agent->setOutput([this](const QString &line) { lines << line; });
        // Without a check of its own a test gets an empty report, which means nothing is missing
        // and the agent performs at once.
        agent->setAccessCheck(check ? check : [] { return VXInputAccessReport(); });
        agent->start();
    }
    // Assigns the shortcut "Command + key" to the upper side button of an application's record.
    static void assignShortcut(const QString &app, int keyCode)
    {
        auto entry = VXMouseStoreMgr::mouseForApp(app)->sideUpModel();
        // Action, key code and flags change in one write, so no reader can meet the new action
        // with an old shortcut.
        ASSERT_TRUE(store().write([&] {
            entry->setActionKey(QString::fromLatin1(kActionKeyBoardCombination));
            entry->combination()->setKeyCode(keyCode);
            entry->combination()->setFlags(kCommand);
        }));
    }
    // Presses and releases the upper side button; the key codes posted as shortcuts.
    QList<int> click()
    {
        // Drops what earlier clicks posted, so the result describes this click alone.
        posts.poster().events.clear();
        VXFakeHIDManager::last->value(9, VXUsageSideUp, 1);
        VXFakeHIDManager::last->value(9, VXUsageSideUp, 0);
        QList<int> codes;
        // Only key presses are counted; a shortcut's release would otherwise list its code twice.
        // A click that posts no shortcut gives an empty list.
        for (const VXRecordedEvent &e : posts.poster().events)
            if (e.kind == VXRecordedEvent::Key && e.down)
                codes << e.keyCode;
        return codes;
    }
    void plugMouse()
    {
        // The manager exists only once the agent has access and follows devices, so this must come
        // after a startAgent that ended in performing.
        ASSERT_NE(VXFakeHIDManager::last, nullptr);
        ASSERT_TRUE(VXFakeHIDManager::last->arrive(
            QStringLiteral("mouse"), VXFakeHIDManager::mouse(VX_VENDOR_ID, 8212, QStringLiteral("USB"))));
    }
};

TEST_F(AgentTest, FrontmostApplicationsOwnRecordIsUsedElseTheAllApplicationsRecord)
{
    // The two records differ only in key code, 14 for all applications and 12 for AppA, so the
    // posted code tells which record was used.
    assignShortcut(kAppNameAllKey, 14);
    assignShortcut(QStringLiteral("AppA"), 12);
    startAgent();
    ASSERT_TRUE(agent->isPerforming());
    plugMouse();

    EXPECT_EQ(click(), QList<int>{14}) << "before any activation";
    VXFakeActiveAppSource::activate(QStringLiteral("AppA"), QStringLiteral("App A"));
    EXPECT_EQ(click(), QList<int>{12});
    VXFakeActiveAppSource::activate(QStringLiteral("AppB"), QStringLiteral("App B"));
    EXPECT_EQ(click(), QList<int>{14});
    EXPECT_FALSE(VXMouseStoreMgr::checkAppConfigIsExist(QStringLiteral("AppB")))
        << "an application without a record does not get one by being used";
    VXFakeActiveAppSource::activate(QStringLiteral("AppA"), QStringLiteral("App A"));
    EXPECT_EQ(click(), QList<int>{12}) << "switching back takes effect for the next press";
    // The session does report the application here, so the line about falling back must not
    // appear.
    EXPECT_TRUE(lines.filter(QStringLiteral("does not tell")).isEmpty());
}

TEST_F(AgentTest, RecordNameForTheFrontmostApplication)
{
    // A record for this exact name makes the row in lower case meaningful: it differs by one
    // letter's case and falls back to the all-applications record.
    assignShortcut(QStringLiteral("org.example.Editor"), 12);
    const std::pair<QString, QString> cases[] = {
        {QString(), kAppNameAllKey},
        {QStringLiteral(""), kAppNameAllKey},
        {kAppNameAllKey, kAppNameAllKey},
        {QStringLiteral("org.example.Editor"), QStringLiteral("org.example.Editor")},
        {QStringLiteral("org.example.editor"), kAppNameAllKey},
        {QStringLiteral("Unknown"), kAppNameAllKey},
    };
    for (const auto &[frontmost, expected] : cases)
        EXPECT_EQ(VXAgentDispatch::recordNameFor(frontmost), expected) << frontmost.toStdString();
}

TEST_F(AgentTest, WithoutATrackerOneLineSaysTheAllApplicationsRecordIsUsed)
{
    assignShortcut(kAppNameAllKey, 14);
    // AppA has a record, but with nobody to report AppA as active it cannot be chosen.
    assignShortcut(QStringLiteral("AppA"), 12);
    startAgent({}, false);
    plugMouse();
    EXPECT_EQ(click(), QList<int>{14});
    EXPECT_EQ(click(), QList<int>{14});
    // Two clicks have used the fallback by now, and it was still announced once.
    EXPECT_EQ(lines.filter(QStringLiteral("does not tell which application is active")).size(), 1) << lines.join('\n').toStdString();
}

TEST_F(AgentTest, AnotherProcessesChangeIsUsedForTheNextPress)
{
    assignShortcut(kAppNameAllKey, 14);
    startAgent();
    plugMouse();
    EXPECT_EQ(click(), QList<int>{14});

    // A second store stands in for the other process; writing through it keeps the change out of
    // the agent's own store object.
    auto other = otherProcess();
    auto entry = other->objects<VXMouseKeyModel>(VXPredicate::equal(QStringLiteral("keyName"), QStringLiteral("VXMouseTypeSideUp")));
    // Only the all-applications record was set up, so its single upper-side entry is the one
    // changed below.
    ASSERT_EQ(entry.size(), 1u);
    ASSERT_TRUE(other->write([&] { entry.front()->combination()->setKeyCode(13); }));
    // The test runs no event loop between the write and this press, so handling the press must
    // itself pick up the new key code. Only the code was changed; the Command flag stays.
    EXPECT_EQ(click(), QList<int>{13}) << "no waiting for the file's notice";
}

TEST_F(AgentTest, MissingAccessIsNamedWithItsRuleThenTheAgentPerformsOnceGranted)
{
    assignShortcut(kAppNameAllKey, 14);
    // Both variables are captured by reference, which lets the test count the looks and grant
    // access later without restarting the agent.
    int checks = 0;
    bool granted = false;
    startAgent([&] {
        ++checks;
        VXInputAccessReport report;
        if (!granted)
            report.missing << QStringLiteral("the mouse's event node /dev/input/event5 is not readable (Permission denied)")
                           << QStringLiteral("/dev/uinput is not writable (Permission denied)");
        return report;
    });
    EXPECT_FALSE(agent->isPerforming());
    EXPECT_EQ(VXFakeHIDManager::last, nullptr) << "the mouse is not followed before access is there";
    // Two missing items, the rule file that would help and the waiting notice make four lines.
    ASSERT_EQ(lines.size(), 4) << lines.join('\n').toStdString();
    EXPECT_TRUE(lines[0].contains("/dev/input/event5 is not readable"));
    EXPECT_TRUE(lines[1].contains("/dev/uinput is not writable"));
    EXPECT_TRUE(lines[2].contains("packaging/udev/71-vexlo-input.rules"));
    EXPECT_TRUE(lines[3].contains("waiting"));

    // Looking again says nothing new.
    ASSERT_TRUE(vxtest::waitUntil([&] { return checks >= 3; }, 4000));
    // At least three checks have found the same two items missing, and the agent has not repeated
    // itself.
    EXPECT_EQ(lines.size(), 4);

    granted = true;
    // Nothing tells the agent about the change; its own repeated check has to find it.
    ASSERT_TRUE(vxtest::waitUntil([&] { return agent->isPerforming(); }, 3000));
    EXPECT_TRUE(lines.last().contains("performing"));
    plugMouse();
    EXPECT_EQ(click(), QList<int>{14});
    const int checksWhenPerforming = checks;
    // Runs the event loop long enough for a timer left over from the waiting phase to show itself
    // by another check.
    vxtest::spin(1300);
    EXPECT_EQ(checks, checksWhenPerforming) << "a performing agent does not look on a timer";
}

TEST_F(AgentTest, AMouseArrivingWithoutAReadableNodeIsNamedWhilePerforming)
{
    // Access is complete at the start and lost only afterwards, so the report can come only from a
    // look made when the mouse arrives.
    bool nodeReadable = true;
    startAgent([&] {
        VXInputAccessReport report;
        if (!nodeReadable)
            report.missing << QStringLiteral("the mouse's event node /dev/input/event7 is not readable (Permission denied)");
        return report;
    });
    ASSERT_TRUE(agent->isPerforming());
    nodeReadable = false;
    plugMouse();
    // One unreadable mouse does not send the agent back to waiting; it names the node and the rule
    // once each and goes on performing.
    EXPECT_TRUE(agent->isPerforming());
    EXPECT_EQ(lines.filter("event7 is not readable").size(), 1);
    EXPECT_EQ(lines.filter("71-vexlo-input.rules").size(), 1);
    EXPECT_TRUE(lines.filter("waiting").isEmpty());
}

} // namespace
