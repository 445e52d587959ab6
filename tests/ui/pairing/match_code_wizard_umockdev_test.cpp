// The pairing wizard driving the real libusb path against a receiver simulated under umockdev,
// with short intervals: what the user sees at each result, and that the receiver always gets
// the leave request and goes back to its driver when the wizard goes.
#include "pairing/VXSimulatedReceiver.h" // umockdev before Qt

#include "MatchCodeWizardSupport.h"

#include "engine/VXMouseListener.h"
#include "pairing/VXMatchCodeTool.h"
#include "ui/kit/controls/VXHalfRoundButton.h"
#include "ui/kit/controls/VXLogoButton.h"
#include "ui/pairing/VXMatchCodeSession.h"

#include <QLabel>
#include <QTimer>

#include <gtest/gtest.h>

#include <ftw.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace vxpairingtest;
using vxtest::SimulatedReceiver;
using vxtest::UsbControlRequest;

namespace {

constexpr uint16_t kPid = 0x4011;
constexpr double kTick = 0.02;
constexpr int kNever = SimulatedReceiver::kNever;
const UsbControlRequest kExit{0x21, 0x09, 0x02BA, 0, 2, {0xA1, 0x84}};

const Toast kFailed{false, QStringLiteral("Pairing failed. Please try again as follows.")};
const Toast kPaired{true, QStringLiteral("Pairing completed.")};

class MatchCodeWizardTest : public ::testing::Test, public WizardFixture
{
protected:
    void SetUp() override
    {
        tool->setTickInterval(kTick);
        VXMouseListener::sharedVXMouseListener()->setPid(kPid);
    }
    void TearDown() override
    {
        tool->exitMatchCodeAndCloseDevice();
        EXPECT_TRUE(vxtest::waitUntil([&] { return !tool->isClosing(); }, 5000));
    }

    VXHalfRoundButton *pairBtn() const { return vxuitest::part<VXHalfRoundButton>(wizard, "pairBtn"); }
    QLabel *accessHint() const { return vxuitest::part<QLabel>(wizard, "accessHintLabel"); }
    void clickPair() { vxuitest::click(pairBtn()); }
    // The receiver went back to its driver, having been told to leave pairing mode last.
    void expectReceiverGivenBack()
    {
        // Closing runs off the main thread: the receiver is given back a little later.
        ASSERT_TRUE(vxtest::waitUntil([&] { return !tool->isClosing(); }, 5000));
        EXPECT_EQ(tool->dev_handle(), nullptr);
        const auto requests = receiver.requests();
        ASSERT_FALSE(requests.empty());
        EXPECT_EQ(requests.back(), kExit);
        const auto events = receiver.events();
        ASSERT_GE(events.size(), 2u);
        EXPECT_EQ(std::vector<std::string>(events.end() - 2, events.end()),
                  (std::vector<std::string>{"release 0", "attach 0"}));
        EXPECT_TRUE(receiver.kernelDriverAttached());
    }
    // Nothing more reaches the receiver from now on.
    void expectSilenceAfter(size_t requestCount)
    {
        vxtest::spin(10 * int(kTick * 1000));
        EXPECT_EQ(receiver.requests().size(), requestCount);
    }

    SimulatedReceiver receiver;
    VXMatchCodeTool *tool = VXMatchCodeTool::sharedVXMatchCodeTool();
};

struct NoReceiverCase {
    const char *name;
    bool seenByListener;
};
void PrintTo(const NoReceiverCase &c, std::ostream *os) { *os << c.name; }

class MatchCodeWizardNoReceiverTest : public MatchCodeWizardTest, public ::testing::WithParamInterface<NoReceiverCase>
{
};

// Never seen by the listener, or seen but unplugged since: the failure shows at once.
TEST_P(MatchCodeWizardNoReceiverTest, FailureToastAtOnceAndTheButtonWorksAgain)
{
    if (!GetParam().seenByListener)
        VXMouseListener::sharedVXMouseListener()->setPid(0);
    ASSERT_TRUE(open());
    clickPair();
    // The receiver is looked for off the main thread.
    vxtest::waitUntil([] { return shownToast().has_value(); });
    EXPECT_EQ(shownToast(), kFailed);
    EXPECT_TRUE(pairBtn()->isEnabled());
    EXPECT_TRUE(onStep1());
    // Nothing to grant: no udev hint.
    EXPECT_FALSE(accessHint()->isVisible());
    EXPECT_TRUE(receiver.requests().empty());
    vxtest::spin(300);
    EXPECT_TRUE(onStep1());
}

INSTANTIATE_TEST_SUITE_P(Cases, MatchCodeWizardNoReceiverTest,
                         ::testing::Values(NoReceiverCase{"NotSeen", false}, NoReceiverCase{"Unplugged", true}),
                         [](const auto &info) { return std::string(info.param.name); });

// A user without the udev rule: the toast, then the line that says what to install.
TEST_F(MatchCodeWizardTest, ReceiverWithoutAccessRightsShowsTheUdevRuleToInstall)
{
    ASSERT_TRUE(receiver.plugIn(VX_VENDOR_ID, kPid));
    const std::string root = receiver.rootDir();
    ASSERT_EQ(nftw(root.c_str(), [](const char *path, const struct stat *, int, FTW *) { return chmod(path, 0777); }, 16, FTW_PHYS), 0);
    ASSERT_EQ(chmod(receiver.nodeFile().c_str(), 0600), 0);
    ASSERT_TRUE(open());

    // The process drops root's rights (every thread: the receiver is opened off the main
    // thread) until the wizard has its answer.
    const uid_t previous = geteuid();
    ASSERT_EQ(seteuid(65534), 0);
    clickPair();
    const bool answered = vxtest::waitUntil([] { return shownToast().has_value(); });
    ASSERT_EQ(seteuid(previous), 0);
    ASSERT_TRUE(answered);

    EXPECT_EQ(shownToast(), kFailed);
    EXPECT_TRUE(pairBtn()->isEnabled());
    EXPECT_TRUE(onStep1());
    ASSERT_TRUE(accessHint()->isVisible());
    const QString hint = accessHint()->text();
    EXPECT_TRUE(hint.contains(QStringLiteral("packaging/udev/70-vexlo-receiver.rules")));
    EXPECT_TRUE(hint.contains(QStringLiteral("sudo install -m 644 packaging/udev/70-vexlo-receiver.rules /etc/udev/rules.d/")));
    EXPECT_TRUE(receiver.requests().empty());

    // The next attempt (with the rights now) clears the line and pairs.
    ASSERT_TRUE(vxtest::waitUntil([&] { return toastGone(); }));
    clickPair();
    EXPECT_FALSE(accessHint()->isVisible());
    ASSERT_TRUE(vxtest::waitUntil([] { return shownToast() == kPaired; }));
    ASSERT_TRUE(vxtest::waitUntil([&] { return wizardGone(); }));
}

TEST_F(MatchCodeWizardTest, PairingModeShowsStepTwoThenSuccessClosesTheWizardAndGivesTheReceiverBack)
{
    // Late enough for step 2 to finish its switch first.
    receiver.setPairedAtPoll(20);
    ASSERT_TRUE(receiver.plugIn(VX_VENDOR_ID, kPid));
    ASSERT_TRUE(open());
    clickPair();
    EXPECT_FALSE(pairBtn()->isEnabled());
    EXPECT_FALSE(shownToast());

    ASSERT_TRUE(vxtest::waitUntil([&] { return onStep2() && pairBtn()->isForbidEffect(); }));
    EXPECT_FALSE(shownToast());
    ASSERT_TRUE(vxtest::waitUntil([] { return shownToast() == kPaired; }, 10000));
    // The wizard stays until the toast has gone, then closes.
    EXPECT_TRUE(VXPopUpManager::isLive(mgr.data()));
    ASSERT_TRUE(vxtest::waitUntil([&] { return wizardGone(); }));
    EXPECT_EQ(statuses, (std::vector<bool>{true, false}));
    expectReceiverGivenBack();
    expectSilenceAfter(receiver.requests().size());
}

TEST_F(MatchCodeWizardTest, MouseNeverAnsweringFailsBackToStepOneAndASecondAttemptPairs)
{
    receiver.setPairedAtPoll(kNever);
    ASSERT_TRUE(receiver.plugIn(VX_VENDOR_ID, kPid));
    ASSERT_TRUE(open());
    clickPair();
    ASSERT_TRUE(vxtest::waitUntil([&] { return onStep2(); }));

    ASSERT_TRUE(vxtest::waitUntil([] { return shownToast() == kFailed; }, 10000));
    EXPECT_EQ(receiver.stateRequests(), VXMatchCodeTool::kMaxPairPolls);
    EXPECT_TRUE(pairBtn()->isEnabled());
    ASSERT_TRUE(vxtest::waitUntil([&] { return onStep1() && !pairBtn()->isForbidEffect(); }));
    EXPECT_TRUE(VXPopUpManager::isLive(mgr.data()));

    receiver.setPairedAtPoll(receiver.stateRequests() + 2);
    ASSERT_TRUE(vxtest::waitUntil([&] { return toastGone(); }));
    clickPair();
    ASSERT_TRUE(vxtest::waitUntil([] { return shownToast() == kPaired; }, 10000));
    ASSERT_TRUE(vxtest::waitUntil([&] { return wizardGone(); }));
    expectReceiverGivenBack();
}

TEST_F(MatchCodeWizardTest, LogoButtonDuringStepTwoSendsTheLeaveRequestAndReattachesTheDriver)
{
    receiver.setPairedAtPoll(kNever);
    ASSERT_TRUE(receiver.plugIn(VX_VENDOR_ID, kPid));
    ASSERT_TRUE(open());
    clickPair();
    ASSERT_TRUE(vxtest::waitUntil([&] { return onStep2() && receiver.stateRequests() >= 2; }));

    vxuitest::click(vxuitest::part<VXLogoButton>(wizard, "logoBtn"));
    EXPECT_FALSE(VXPopUpManager::isLive(mgr.data()));
    // At once, not only when the fading wizard is destroyed.
    expectReceiverGivenBack();
    const size_t requests = receiver.requests().size();
    ASSERT_TRUE(vxtest::waitUntil([&] { return wizardGone(); }));
    expectSilenceAfter(requests);
    EXPECT_FALSE(shownToast());
}

// However else the wizard goes while it waits for the mouse: its window destroyed, or the
// application quitting with the wizard still open.
class MatchCodeWizardTearDownTest : public MatchCodeWizardTest, public ::testing::WithParamInterface<bool>
{
};

TEST_P(MatchCodeWizardTearDownTest, ReceiverIsGivenBack)
{
    const bool quit = GetParam();
    receiver.setPairedAtPoll(kNever);
    ASSERT_TRUE(receiver.plugIn(VX_VENDOR_ID, kPid));
    ASSERT_TRUE(open());
    clickPair();
    ASSERT_TRUE(vxtest::waitUntil([&] { return receiver.stateRequests() >= 2; }));

    if (quit) {
        QTimer::singleShot(0, qApp, &QCoreApplication::quit);
        qApp->exec();
        EXPECT_TRUE(wizard);
    } else {
        host.reset();
        EXPECT_FALSE(wizard);
    }
    expectReceiverGivenBack();
    expectSilenceAfter(receiver.requests().size());
    EXPECT_FALSE(shownToast());
}

INSTANTIATE_TEST_SUITE_P(Ways, MatchCodeWizardTearDownTest, ::testing::Bool(),
                         [](const auto &info) { return std::string(info.param ? "ApplicationQuits" : "WindowDestroyed"); });

// A wizard fading out must not stop the pairing that a newer wizard has started meanwhile.
TEST_F(MatchCodeWizardTest, EndingAnOlderSessionLeavesTheNewerPairingAlone)
{
    receiver.setPairedAtPoll(5);
    ASSERT_TRUE(receiver.plugIn(VX_VENDOR_ID, kPid));
    auto older = std::make_unique<VXMatchCodeSession>(tool);
    VXMatchCodeSession newer(tool);
    std::vector<bool> olderReady, newerPair;
    older->begin([&](bool ok) { olderReady.push_back(ok); }, nullptr);
    newer.begin(nullptr, [&](bool ok) { newerPair.push_back(ok); });
    older.reset();
    vxtest::waitUntil([&] { return tool->dev_handle() != nullptr; });
    EXPECT_NE(tool->dev_handle(), nullptr);

    ASSERT_TRUE(vxtest::waitUntil([&] { return !newerPair.empty(); }, 10000));
    EXPECT_EQ(newerPair, std::vector<bool>{true});
    EXPECT_TRUE(olderReady.empty());
    newer.end();
    expectReceiverGivenBack();
}

} // namespace
