/*
 * Checks that a lock file admits one holder at a time, that destroying the holder frees it, and
 * that a failed acquire leaves its reason in error().
 */
#include "platform/linux/VXAgentLock.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

TEST(AgentLock, OneHolderAtATimeAndReleasedWithTheHolder)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("agent.lock"));
    EXPECT_FALSE(VXAgentLock::isHeldElsewhere(path)) << "no file yet";
    {
        VXAgentLock first;
        ASSERT_TRUE(first.acquire(path)) << qPrintable(first.error());
        EXPECT_TRUE(VXAgentLock::isHeldElsewhere(path));

        // Both objects live in one process, so the lock has to conflict between holders, which
        // per-process fcntl record locks would not do.
        VXAgentLock second;
        EXPECT_FALSE(second.acquire(path));
        EXPECT_TRUE(second.error().contains(QStringLiteral("already running")));
    }
    EXPECT_FALSE(VXAgentLock::isHeldElsewhere(path)) << "left behind by a holder that ended";
    VXAgentLock again;
    EXPECT_TRUE(again.acquire(path));
}

TEST(AgentLock, UnopenableFolderIsReported)
{
    VXAgentLock lock;
    EXPECT_FALSE(lock.acquire(QStringLiteral("/nonexistent-folder/agent.lock")));
    EXPECT_TRUE(lock.error().contains(QStringLiteral("cannot open")));
}
