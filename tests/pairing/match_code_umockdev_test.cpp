// The pairing runs through the real libusb code against a receiver simulated under umockdev.
#include "pairing/VXSimulatedReceiver.h" // umockdev before Qt

#include "engine/VXMouseListener.h"
#include "pairing/VXMatchCodeTool.h"
#include "support/TestSupport.h"
#include "util/TKTimerTool.h"
#include "util/VXLog.h"

#include <QTimer>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <ftw.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>

using vxtest::SimulatedReceiver;
using vxtest::UsbControlRequest;

namespace {

constexpr uint16_t kPid = 0x4011;
constexpr double kTick = 0.02;
constexpr int kTickMs = 20;

const UsbControlRequest kExit{0x21, 0x09, 0x02BA, 0, 2, {0xA1, 0x84}};
const UsbControlRequest kEnter{0x21, 0x09, 0x02BA, 0, 3, {0xA0, 0x81, 0x01}};
const UsbControlRequest kAskState{0x21, 0x09, 0x02BA, 0, 2, {0xA1, 0x01}};
const UsbControlRequest kRead{0xA1, 0x01, 0x01BA, 0, 2, {}};

int countOf(const std::vector<UsbControlRequest> &requests, const UsbControlRequest &r)
{
    return int(std::count(requests.begin(), requests.end(), r));
}

class MatchCodeTest : public ::testing::Test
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
        waitUntilClosed();
        VXLogSetMask(0);
    }
    // Closing runs off the main thread: the receiver is given back a little later.
    void waitUntilClosed() { ASSERT_TRUE(vxtest::waitUntil([&] { return !tool->isClosing(); }, 5000)); }

    void begin()
    {
        tool->beginMatchCodeReadyResult([this](bool ok) { ready.push_back(ok); },
                                        [this](bool ok) { pair.push_back(ok); });
    }
    // Waits for the run to end, then a few more ticks to see that nothing else happens.
    void waitForEnd(bool expectPairResult)
    {
        ASSERT_TRUE(vxtest::waitUntil([&] { return !ready.empty() && (!expectPairResult || !pair.empty()); }, 10000));
        vxtest::spin(5 * kTickMs);
    }
    bool timersRunning() { return TKTimerTool::hasRepeatingTimer(tool->timerObj1()) || TKTimerTool::hasRepeatingTimer(tool->timerObj2()); }

    SimulatedReceiver receiver;
    VXMatchCodeTool *tool = VXMatchCodeTool::sharedVXMatchCodeTool();
    std::vector<bool> ready;
    std::vector<bool> pair;
};

TEST_F(MatchCodeTest, FirstAttemptEntersPairingModeThenPairsWithTheExactRequests)
{
    ASSERT_TRUE(receiver.plugIn(VX_VENDOR_ID, kPid));
    VXLogSetMask(VXLogMatchCode);
    testing::internal::CaptureStdout();
    begin();
    waitForEnd(true);
    const std::string log = testing::internal::GetCapturedStdout();

    EXPECT_EQ(ready, std::vector<bool>{true});
    EXPECT_EQ(pair, std::vector<bool>{true});
    EXPECT_EQ(receiver.requests(), (std::vector<UsbControlRequest>{kExit, kEnter, kRead, kAskState, kRead, kExit}));
    // Interface 0 taken from the HID driver; the receiver was configured already.
    EXPECT_EQ(receiver.events(), (std::vector<std::string>{"detach 0", "claim 0"}));
    EXPECT_NE(tool->dev_handle(), nullptr);
    EXPECT_FALSE(timersRunning());
    for (const char *line : {"Kernel Driver Active", "Kernel Driver Detached! 0", "打开设备成功", "exit match code ret 2",
                             "尝试进入对码模式 次数:1", "startMatchCode ret 3", "进入对码 getReport 1 0\n\n",
                             "进入对码模式成功", "getMatchCodeState ret 2", "对码操作 getReport 1 1 次数:1", "对码成功"})
        EXPECT_THAT(log, testing::HasSubstr(line));
    EXPECT_THAT(log, testing::Not(testing::HasSubstr("libusb_set_configuration")));
}

struct AttemptCase {
    const char *name;
    int pairingModeAt;
    int pairedAt;
    std::vector<bool> ready;
    std::vector<bool> pair;
    int enterRequests;
    int stateRequests;
    UsbControlRequest lastRequest;
};

void PrintTo(const AttemptCase &c, std::ostream *os)
{
    *os << c.name;
}

class MatchCodeAttemptTest : public MatchCodeTest, public ::testing::WithParamInterface<AttemptCase>
{
};

TEST_P(MatchCodeAttemptTest, CountsAttemptsAndPolls)
{
    const AttemptCase &c = GetParam();
    receiver.setPairingModeAtAttempt(c.pairingModeAt);
    receiver.setPairedAtPoll(c.pairedAt);
    ASSERT_TRUE(receiver.plugIn(VX_VENDOR_ID, kPid));
    begin();
    waitForEnd(!c.pair.empty());

    EXPECT_EQ(ready, c.ready);
    EXPECT_EQ(pair, c.pair);
    const auto requests = receiver.requests();
    EXPECT_EQ(countOf(requests, kEnter), c.enterRequests);
    EXPECT_EQ(countOf(requests, kAskState), c.stateRequests);
    ASSERT_FALSE(requests.empty());
    EXPECT_EQ(requests.front(), kExit);
    EXPECT_EQ(requests.back(), c.lastRequest);
    EXPECT_FALSE(timersRunning());
}

constexpr int kNever = SimulatedReceiver::kNever;
INSTANTIATE_TEST_SUITE_P(
    Cases, MatchCodeAttemptTest,
    ::testing::Values(
        AttemptCase{"PairingModeAtTenthAttempt", 10, 1, {true}, {true}, 10, 1, kExit},
        // Never in pairing mode: the exit report is not sent again and no pair result comes.
        AttemptCase{"NeverInPairingMode", kNever, 1, {false}, {}, 10, 0, kRead},
        AttemptCase{"PairedAtTwentiethPoll", 1, 20, {true}, {true}, 1, 20, kExit},
        AttemptCase{"NeverPaired", 1, kNever, {true}, {false}, 1, 20, kExit}),
    [](const auto &info) { return std::string(info.param.name); });

// A receiver slow to answer keeps the window responsive: the transfers wait off the main
// thread while its event loop goes on, and the pairing goes on when the answers come.
TEST_F(MatchCodeTest, EventLoopKeepsTurningWhileATransferWaits)
{
    ASSERT_TRUE(receiver.plugIn(VX_VENDOR_ID, kPid));
    receiver.setHoldReplies(true);
    begin();
    // The exit report that starts every run is the first transfer; it waits for its answer.
    ASSERT_TRUE(vxtest::waitUntil([&] { return !receiver.requests().empty(); }, 5000)) << "no transfer came";

    int ticks = 0;
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, [&] { ++ticks; });
    timer.start(10);
    vxtest::spin(300); // well below the transfers' one-second timeout
    EXPECT_GE(ticks, 10) << "the main thread was blocked by a waiting transfer";
    EXPECT_EQ(receiver.requests().size(), 1u) << "the next transfers wait their turn";
    EXPECT_TRUE(ready.empty());

    receiver.setHoldReplies(false);
    waitForEnd(true);
    EXPECT_EQ(ready, std::vector<bool>{true});
    EXPECT_EQ(pair, std::vector<bool>{true});
}

// Closing while the receiver does not answer: the leave report waits off the main thread behind
// the transfer under way, the window goes on meanwhile, and the receiver is still given back.
TEST_F(MatchCodeTest, EventLoopKeepsTurningWhileTheReceiverCloses)
{
    receiver.setPairedAtPoll(kNever);
    ASSERT_TRUE(receiver.plugIn(VX_VENDOR_ID, kPid));
    begin();
    ASSERT_TRUE(vxtest::waitUntil([&] { return receiver.stateRequests() >= 2; }));
    receiver.setHoldReplies(true);
    const size_t sent = receiver.requests().size();
    ASSERT_TRUE(vxtest::waitUntil([&] { return receiver.requests().size() > sent; })) << "no transfer came";

    bool closed = false;
    tool->exitMatchCodeAndCloseDevice([&] { closed = true; });
    EXPECT_EQ(tool->dev_handle(), nullptr);
    EXPECT_TRUE(tool->isClosing());
    int ticks = 0;
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, [&] { ++ticks; });
    timer.start(10);
    vxtest::spin(300); // well below the transfer's one-second timeout
    EXPECT_GE(ticks, 10) << "the main thread waited for the receiver";
    EXPECT_FALSE(closed);

    receiver.setHoldReplies(false);
    ASSERT_TRUE(vxtest::waitUntil([&] { return closed; }));
    EXPECT_FALSE(tool->isClosing());
    EXPECT_EQ(receiver.requests().back(), kExit);
    const auto events = receiver.events();
    ASSERT_GE(events.size(), 2u);
    EXPECT_EQ(std::vector<std::string>(events.end() - 2, events.end()), (std::vector<std::string>{"release 0", "attach 0"}));
    EXPECT_EQ(ready, std::vector<bool>{true});
    EXPECT_TRUE(pair.empty());
}

TEST_F(MatchCodeTest, FailingTransfersCountAsNotYet)
{
    receiver.setFailTransfers(true);
    ASSERT_TRUE(receiver.plugIn(VX_VENDOR_ID, kPid));
    VXLogSetMask(VXLogMatchCode);
    testing::internal::CaptureStdout();
    begin();
    waitForEnd(false);
    const std::string log = testing::internal::GetCapturedStdout();

    EXPECT_EQ(ready, std::vector<bool>{false});
    EXPECT_TRUE(pair.empty());
    EXPECT_EQ(countOf(receiver.requests(), kEnter), 10);
    EXPECT_THAT(log, testing::HasSubstr("startMatchCode ret -9")); // LIBUSB_ERROR_PIPE
    EXPECT_THAT(log, testing::HasSubstr("进入对码 getReport 0 0"));
    EXPECT_THAT(log, testing::HasSubstr("进入对码模式失败"));
}

TEST_F(MatchCodeTest, NoReceiverSeenSendsNothing)
{
    ASSERT_TRUE(receiver.plugIn(VX_VENDOR_ID, kPid));
    VXMouseListener::sharedVXMouseListener()->setPid(0);
    begin();
    EXPECT_EQ(ready, std::vector<bool>{false}); // at once
    vxtest::spin(5 * kTickMs);
    EXPECT_EQ(ready, std::vector<bool>{false});
    EXPECT_TRUE(pair.empty());
    EXPECT_TRUE(receiver.requests().empty());
    EXPECT_TRUE(receiver.events().empty());
    EXPECT_EQ(tool->dev_handle(), nullptr);
}

TEST_F(MatchCodeTest, AbsentReceiverFailsToOpen)
{
    VXLogSetMask(VXLogMatchCode);
    testing::internal::CaptureStdout();
    begin();
    vxtest::spin(5 * kTickMs);
    const std::string log = testing::internal::GetCapturedStdout();
    EXPECT_EQ(ready, std::vector<bool>{false});
    EXPECT_TRUE(pair.empty());
    EXPECT_EQ(tool->dev_handle(), nullptr);
    EXPECT_THAT(log, testing::HasSubstr("打开设备失败"));
    // Nothing to grant: the wizard must not point at the udev rule.
    EXPECT_FALSE(tool->openAccessDenied());
}

// A normal user without the udev rule: the node is there but may not be opened.
TEST_F(MatchCodeTest, ReceiverWithoutAccessRightsFailsToOpen)
{
    ASSERT_TRUE(receiver.plugIn(VX_VENDOR_ID, kPid));
    // Everything of the testbed is open to all (the simulated sysfs, udev's socket) except the
    // receiver's node, which stays root's alone.
    const std::string root = receiver.rootDir();
    ASSERT_EQ(nftw(root.c_str(), [](const char *path, const struct stat *, int, FTW *) { return chmod(path, 0777); }, 16, FTW_PHYS), 0);
    ASSERT_EQ(chmod(receiver.nodeFile().c_str(), 0600), 0);
    // The process drops root's rights (every thread: the receiver is opened off the main
    // thread) until the open has answered.
    const uid_t previous = geteuid();
    ASSERT_EQ(seteuid(65534), 0);
    begin();
    const bool answered = vxtest::waitUntil([&] { return !ready.empty(); }, 5000);
    ASSERT_EQ(seteuid(previous), 0);
    ASSERT_TRUE(answered);
    vxtest::spin(5 * kTickMs);

    EXPECT_EQ(ready, std::vector<bool>{false});
    EXPECT_TRUE(pair.empty());
    EXPECT_EQ(tool->dev_handle(), nullptr);
    EXPECT_TRUE(receiver.requests().empty());
    EXPECT_TRUE(receiver.events().empty());
    EXPECT_TRUE(receiver.kernelDriverAttached());
    EXPECT_TRUE(tool->openAccessDenied());

    // A run with the rights (root's again) opens it and forgets the refusal.
    begin();
    EXPECT_FALSE(tool->openAccessDenied());
    waitForEnd(true);
    EXPECT_EQ(ready, (std::vector<bool>{false, true}));
}

TEST_F(MatchCodeTest, UnconfiguredReceiverGetsItsOwnConfiguration)
{
    ASSERT_TRUE(receiver.plugIn(VX_VENDOR_ID, kPid, ""));
    begin();
    waitForEnd(true);
    EXPECT_EQ(ready, std::vector<bool>{true});
    EXPECT_EQ(pair, std::vector<bool>{true});
    EXPECT_EQ(receiver.events(), (std::vector<std::string>{"detach 0", "configure 1", "claim 0"}));
}

TEST_F(MatchCodeTest, RefusedConfigurationAndClaimAreLoggedAndPairingGoesOn)
{
    receiver.setRefuseConfigurationAndClaim(true);
    ASSERT_TRUE(receiver.plugIn(VX_VENDOR_ID, kPid, ""));
    VXLogSetMask(VXLogMatchCode);
    testing::internal::CaptureStdout();
    begin();
    waitForEnd(true);
    tool->exitMatchCodeAndCloseDevice();
    waitUntilClosed();
    const std::string log = testing::internal::GetCapturedStdout();

    EXPECT_EQ(ready, std::vector<bool>{true});
    EXPECT_EQ(pair, std::vector<bool>{true});
    EXPECT_THAT(log, testing::HasSubstr("libusb_set_configuration -6 LIBUSB_ERROR_BUSY"));
    EXPECT_THAT(log, testing::HasSubstr("Cannot Claim Interface  -6 LIBUSB_ERROR_BUSY"));
    EXPECT_THAT(log, testing::Not(testing::HasSubstr("打开设备成功")));
    // Nothing to release; the driver still gets its interface back.
    EXPECT_EQ(receiver.events(), (std::vector<std::string>{"detach 0", "configure 1", "claim 0", "attach 0"}));
}

// Closed before the receiver's configuration step has come back: the pending claim is dropped.
TEST_F(MatchCodeTest, ClosingWhileOpeningClaimsNothingAndCallsNothing)
{
    ASSERT_TRUE(receiver.plugIn(VX_VENDOR_ID, kPid));
    begin();
    tool->exitMatchCodeAndCloseDevice();
    waitUntilClosed();
    vxtest::spin(10 * kTickMs);

    EXPECT_TRUE(ready.empty());
    EXPECT_TRUE(pair.empty());
    EXPECT_EQ(tool->dev_handle(), nullptr);
    EXPECT_EQ(receiver.requests(), std::vector<UsbControlRequest>{kExit});
    EXPECT_EQ(receiver.events(), (std::vector<std::string>{"detach 0", "attach 0"}));
    EXPECT_TRUE(receiver.kernelDriverAttached());
}

class MatchCodeCloseTest : public MatchCodeTest, public ::testing::WithParamInterface<bool>
{
};

// Closing the wizard while the tool waits for pairing mode (false) or for the pairing (true).
TEST_P(MatchCodeCloseTest, ClosingStopsEverythingAndGivesTheReceiverBack)
{
    const bool waitingForPairing = GetParam();
    receiver.setPairingModeAtAttempt(waitingForPairing ? 1 : kNever);
    receiver.setPairedAtPoll(kNever);
    ASSERT_TRUE(receiver.plugIn(VX_VENDOR_ID, kPid));
    begin();
    ASSERT_TRUE(vxtest::waitUntil([&] { return (waitingForPairing ? receiver.stateRequests() : receiver.enterRequests()) >= 2; }));

    tool->exitMatchCodeAndCloseDevice();
    EXPECT_FALSE(timersRunning());
    EXPECT_EQ(tool->dev_handle(), nullptr);
    waitUntilClosed();
    const auto requests = receiver.requests();
    EXPECT_EQ(requests.back(), kExit);
    auto events = receiver.events();
    ASSERT_GE(events.size(), 2u);
    EXPECT_EQ(std::vector<std::string>(events.end() - 2, events.end()), (std::vector<std::string>{"release 0", "attach 0"}));
    EXPECT_TRUE(receiver.kernelDriverAttached());

    vxtest::spin(10 * kTickMs);
    EXPECT_EQ(receiver.requests().size(), requests.size());
    EXPECT_EQ(ready, waitingForPairing ? std::vector<bool>{true} : std::vector<bool>{});
    EXPECT_TRUE(pair.empty());
}

INSTANTIATE_TEST_SUITE_P(Timers, MatchCodeCloseTest, ::testing::Bool(),
                         [](const auto &info) { return std::string(info.param ? "WhilePolling" : "WhileEntering"); });

TEST_F(MatchCodeTest, SecondRunWhileTheFirstWaitsStartsWithTheExitReport)
{
    receiver.setPairedAtPoll(kNever);
    ASSERT_TRUE(receiver.plugIn(VX_VENDOR_ID, kPid));
    begin();
    ASSERT_TRUE(vxtest::waitUntil([&] { return receiver.stateRequests() >= 2; }));

    std::vector<bool> secondReady, secondPair;
    const size_t before = receiver.requests().size();
    const size_t eventsBefore = receiver.events().size();
    receiver.setPairedAtPoll(receiver.stateRequests() + 3);
    tool->beginMatchCodeReadyResult([&](bool ok) { secondReady.push_back(ok); },
                                    [&](bool ok) { secondPair.push_back(ok); });
    ASSERT_TRUE(vxtest::waitUntil([&] { return !secondPair.empty(); }, 10000));
    vxtest::spin(5 * kTickMs);

    const auto requests = receiver.requests();
    // A state poll the first run's worker had already begun finishes first (its question, its
    // answer's read); nothing else of the first run comes between.
    size_t first = before;
    const auto isPoll = [](const UsbControlRequest &r) {
        return r == kAskState || (r.requestType == 0xA1 && r.request == 0x01 && r.value == 0x01BA);
    };
    while (first < requests.size() && first < before + 2 && isPoll(requests[first]))
        ++first;
    ASSERT_GT(requests.size(), first);
    EXPECT_EQ(requests[first], kExit);
    EXPECT_EQ(secondReady, std::vector<bool>{true});
    EXPECT_EQ(secondPair, std::vector<bool>{true});
    // The first run's pair result never comes; its handle was given back before reopening.
    EXPECT_EQ(ready, std::vector<bool>{true});
    EXPECT_TRUE(pair.empty());
    const auto events = receiver.events();
    EXPECT_EQ(std::vector<std::string>(events.begin() + long(eventsBefore), events.end()),
              (std::vector<std::string>{"release 0", "attach 0", "detach 0", "claim 0"}));
}

} // namespace
