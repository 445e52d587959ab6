/*
 * Checks timers and delays that belong to an owner object: a repeating timer, a covered delay that
 * a newer one replaces, uncovered delays that run side by side, rate sources, and actions run at
 * the owner's destruction. Checks that something happens wait for it with a generous limit, while
 * checks that nothing more happens let time pass and then compare the counts.
 */
#include "support/TestSupport.h"
#include "util/TKTimerTool.h"

#include "support/QtPrinters.h"

#include <gtest/gtest.h>

#include <QObject>

#include <atomic>
#include <memory>

namespace {

using vxtest::spin;
using vxtest::waitUntil;

TEST(TimerTool, RepeatingTimerIsReplacedAndImmediateRunsOnce)
{
    QObject owner;
    int first = 0, second = 0;
    TKTimerTool::startTimer(&owner, 0.02, false, [&] { ++first; });
    TKTimerTool::startTimer(&owner, 0.02, true, [&] { ++second; });
    EXPECT_EQ(second, 1); // the immediate run happens inside the call
    ASSERT_TRUE(waitUntil([&] { return second >= 3; }, 2000));
    // The first timer had no immediate run and was replaced before it could fire.
    EXPECT_EQ(first, 0);
    TKTimerTool::stopTimer(&owner);
    EXPECT_FALSE(TKTimerTool::hasRepeatingTimer(&owner));
    const int stopped = second;
    spin(80);
    EXPECT_EQ(second, stopped);
}

// An immediate run without an action must be skipped, and stopping an owner or a key that has no
// timer must do nothing.
TEST(TimerTool, ImmediateWithoutActionAndStoppingNothing)
{
    QObject owner;
    TKTimerTool::stopTimer(&owner); // nothing started: nothing happens
    TKTimerTool::startTimer(&owner, 0.01, true, nullptr);
    spin(30);
    TKTimerTool::stopTimer(&owner);
    TKTimerTool::stopTimerWithKey("0xdeadbeef");
    SUCCEED();
}

// The later delay is requested first, so the result shows that the due time decides and not the
// order of the calls.
TEST(TimerTool, UncoveredDelaysAllFireOnceInTimeOrder)
{
    QObject owner;
    QStringList order;
    TKTimerTool::dealyNoCover(&owner, 0.06, [&] { order << "late"; });
    TKTimerTool::dealyNoCover(&owner, 0.02, [&] { order << "early"; });
    EXPECT_EQ(TKTimerTool::pendingUncoveredDelays(&owner), 2);
    ASSERT_TRUE(waitUntil([&] { return order.size() == 2; }, 2000));
    // Leaves time for a delay that wrongly fires twice to show itself.
    spin(60);
    EXPECT_EQ(order, QStringList({"early", "late"}));
    EXPECT_EQ(TKTimerTool::pendingUncoveredDelays(&owner), 0);
}

// The old delay would be due first, 0.02 against 0.03, so its absence shows that it was replaced
// and not merely overtaken.
TEST(TimerTool, CoveredDelayRunsOnlyTheNewest)
{
    QObject owner;
    QStringList ran;
    TKTimerTool::dealyWithCover(&owner, 0.02, [&] { ran << "old"; });
    TKTimerTool::dealyWithCover(&owner, 0.03, [&] { ran << "new"; });
    ASSERT_TRUE(waitUntil([&] { return !ran.isEmpty(); }, 2000));
    spin(50);
    EXPECT_EQ(ran, QStringList({"new"}));
    EXPECT_FALSE(TKTimerTool::hasCoveredDelay(&owner));

    TKTimerTool::dealyWithCover(&owner, 0.02, [&] { ran << "cancelled"; });
    TKTimerTool::cancelDealyWithCover(&owner);
    spin(60);
    EXPECT_EQ(ran, QStringList({"new"}));
}

// A covered delay requested from inside the running one's action does not fire, and none stays
// pending, so covered delays cannot be chained this way.
TEST(TimerTool, CoveredDelayScheduledFromItsOwnActionIsLost)
{
    QObject owner;
    int inner = 0;
    TKTimerTool::dealyWithCover(&owner, 0.01, [&] { TKTimerTool::dealyWithCover(&owner, 0.01, [&] { ++inner; }); });
    spin(120);
    EXPECT_EQ(inner, 0);
    EXPECT_FALSE(TKTimerTool::hasCoveredDelay(&owner));
}

TEST(TimerTool, DestroyingTheOwnerCancelsEverything)
{
    int ran = 0;
    auto owner = std::make_unique<QObject>();
    TKTimerTool::startTimer(owner.get(), 0.01, false, [&] { ++ran; });
    TKTimerTool::dealyNoCover(owner.get(), 0.02, [&] { ++ran; });
    TKTimerTool::dealyWithCover(owner.get(), 0.02, [&] { ++ran; });
    // Serves only as a key for the queries below; the object behind it is gone by then.
    const QObject *address = owner.get();
    owner.reset();
    spin(100);
    EXPECT_EQ(ran, 0);
    EXPECT_FALSE(TKTimerTool::hasRepeatingTimer(address));
    EXPECT_FALSE(TKTimerTool::hasCoveredDelay(address));
    EXPECT_EQ(TKTimerTool::pendingUncoveredDelays(address), 0);
}

// The first block under a key stays and later ones are dropped: 1 + 100 = 101. Replacing it would
// give 110, running all of them 111.
TEST(TimerTool, OnDeallocRegistersOncePerKey)
{
    int calls = 0;
    {
        QObject owner;
        TKTimerTool::addBlockOnDealloc(&owner, "k", [&] { calls += 1; });
        TKTimerTool::addBlockOnDealloc(&owner, "k", [&] { calls += 10; });
        TKTimerTool::addBlockOnDealloc(&owner, "other", [&] { calls += 100; });
    }
    EXPECT_EQ(calls, 101);
}

TEST(TimerTool, RateSourceRunsOffTheMainThreadUntilTheOwnerGoes)
{
    // A second has 1,000,000,000 nanoseconds, and divided by 50 that is 20,000,000.
    EXPECT_EQ(TKTimerTool::hzIntervalNanoseconds(50.0f), 20000000u);
    EXPECT_EQ(TKTimerTool::hzIntervalNanoseconds(1000.0f), 1000000u);
    // Atomic, because the source counts on another thread while this one reads.
    std::atomic<int> ticks{0};
    auto owner = std::make_unique<QObject>();
    TKTimerTool::runWithHz(owner.get(), 200.0f, [&] { ++ticks; });
    EXPECT_EQ(TKTimerTool::rateSourceCount(owner.get()), 1);
    ASSERT_TRUE(waitUntil([&] { return ticks.load() >= 3; }, 2000));
    owner.reset();
    const int after = ticks.load();
    spin(50);
    // One tick may already be under way when the owner goes, so one more is allowed.
    EXPECT_LE(ticks.load(), after + 1);
}

} // namespace
