// Parts of the reference service in process, where time or input has to be chosen freely: the
// attempt limits (their rules, and as the database keeps them for several nodes), the schema
// migration and the address rules.
#include "AttemptLimiter.h"
#include "EmailAddress.h"
#include "ServiceDatabase.h"
#include "cloud/ServiceBackends.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <atomic>
#include <thread>
#include <vector>

namespace {

TEST(AttemptLimiter, LocksOutAfterTheFailuresOfOneWindowAndDoublesEachTime)
{
    using namespace AttemptLimiter;
    const Rule rule{5, 60, 60, 600};
    State s;
    int64_t t = 1000;
    for (int i = 0; i < 4; ++i)
        s = afterFailure(s, rule, t);
    EXPECT_EQ(lockedFor(s, t), 0);
    s = afterFailure(s, rule, t);
    EXPECT_EQ(lockedFor(s, t), 60);
    EXPECT_EQ(lockedFor(s, t + 59), 1);
    EXPECT_EQ(lockedFor(s, t + 60), 0);

    // Each lock-out in a row lasts twice as long, up to the most.
    const int64_t expected[] = {120, 240, 480, 600, 600};
    for (const int64_t lock : expected) {
        t += 1000;
        for (int i = 0; i < 5; ++i)
            s = afterFailure(s, rule, t);
        EXPECT_EQ(lockedFor(s, t), lock);
    }

    // A day without failures starts over.
    t += 2 * 24 * 60 * 60;
    for (int i = 0; i < 5; ++i)
        s = afterFailure(s, rule, t);
    EXPECT_EQ(lockedFor(s, t), 60);
}

TEST(AttemptLimiter, FailuresSpreadOverWindowsDoNotAddUp)
{
    using namespace AttemptLimiter;
    const Rule rule{5, 60, 60, 600};
    State s;
    for (int i = 0; i < 20; ++i)
        s = afterFailure(s, rule, 1000 + i * 20); // three per window at most
    EXPECT_EQ(lockedFor(s, 1400), 0);
}

// The limits as the database keeps them, on each backend: what one node reserves, another sees.
class StoredLimits : public ::testing::TestWithParam<const char *>
{
protected:
    void SetUp() override
    {
        if (storage.postgres() && ServiceBackends::serverAddress().empty())
            GTEST_SKIP() << storage.unusable();
        ASSERT_EQ(storage.unusable(), "");
        ASSERT_TRUE(folder.isValid());
        for (auto *db : {&nodeA, &nodeB})
            db->setUp(storage.postgres() ? storage.address() : (folder.path() + "/service.sqlite").toStdString(), 4);
        int from = -1;
        std::string error;
        ASSERT_EQ(nodeA.migrate(&from, &error), DbStatus::Ok) << error;
    }

    // Reserves on the node; the reservation, or empty when refused.
    std::string reserve(ServiceDatabase &db, int64_t t, int64_t *wait = nullptr)
    {
        std::string reservation;
        int64_t w = 0;
        EXPECT_EQ(db.reserveAttempt({key}, t, &reservation, &w), DbStatus::Ok);
        if (wait)
            *wait = w;
        return reservation;
    }
    void settle(ServiceDatabase &db, const std::string &reservation, ServiceDatabase::Outcome outcome, int64_t t)
    {
        EXPECT_EQ(db.settleAttempt(reservation, {{key, outcome}}, t), DbStatus::Ok);
    }

    ServiceBackends::Storage storage{GetParam()};
    QTemporaryDir folder;
    ServiceDatabase nodeA, nodeB;
    const ServiceDatabase::AttemptKey key{"account:ann@example.com", {5, 60, 60, 600}};
};

TEST_P(StoredLimits, GuessesInFlightCountBeforeTheyAreEvaluated)
{
    using Outcome = ServiceDatabase::Outcome;
    const int64_t t = 1000000;
    std::vector<std::string> held;
    for (int i = 0; i < 5; ++i)
        held.push_back(reserve(i % 2 ? nodeB : nodeA, t));
    for (const std::string &r : held)
        ASSERT_FALSE(r.empty());
    // Five guesses are being evaluated: a sixth waits, on either node.
    int64_t wait = 0;
    EXPECT_TRUE(reserve(nodeB, t, &wait).empty());
    EXPECT_GT(wait, 0);

    // Two turn out right or unknown (released), three wrong: two more may try.
    settle(nodeA, held[0], Outcome::Released, t);
    settle(nodeB, held[1], Outcome::Released, t);
    for (int i = 2; i < 5; ++i)
        settle(i % 2 ? nodeA : nodeB, held[i], Outcome::Failed, t);
    const std::string fourth = reserve(nodeA, t);
    const std::string fifth = reserve(nodeB, t);
    ASSERT_FALSE(fourth.empty());
    ASSERT_FALSE(fifth.empty());
    EXPECT_TRUE(reserve(nodeA, t).empty());
    settle(nodeA, fourth, Outcome::Failed, t);
    settle(nodeB, fifth, Outcome::Failed, t);
    // Five failures lock the key for a minute on both nodes.
    EXPECT_TRUE(reserve(nodeA, t + 30, &wait).empty());
    EXPECT_EQ(wait, 30);
    EXPECT_TRUE(reserve(nodeB, t + 59, &wait).empty());
    EXPECT_EQ(wait, 1);
    // A proven account starts over.
    const std::string proof = reserve(nodeB, t + 60);
    ASSERT_FALSE(proof.empty());
    settle(nodeB, proof, Outcome::Forget, t + 60);
    AttemptLimiter::State state;
    ASSERT_EQ(nodeA.attemptState(key.key, &state), DbStatus::Ok);
    EXPECT_EQ(state.lockouts, 0);
}

TEST_P(StoredLimits, AReservationNobodySettlesLapses)
{
    const int64_t t = 2000000;
    for (int i = 0; i < 5; ++i)
        ASSERT_FALSE(reserve(nodeA, t).empty()); // the node died before settling
    EXPECT_TRUE(reserve(nodeB, t + ServiceDatabase::kReservationLifetime - 1).empty());
    EXPECT_FALSE(reserve(nodeB, t + ServiceDatabase::kReservationLifetime).empty());
}

TEST_P(StoredLimits, AtMostTheLimitIsReservedWhateverTheConcurrency)
{
    const int64_t t = 3000000;
    std::atomic<int> granted{0};
    std::vector<std::thread> threads;
    for (int i = 0; i < 24; ++i)
        threads.emplace_back([&, i] {
            std::string r;
            int64_t wait = 0;
            if ((i % 2 ? nodeA : nodeB).reserveAttempt({key}, t, &r, &wait) == DbStatus::Ok && !r.empty())
                ++granted;
        });
    for (std::thread &th : threads)
        th.join();
    EXPECT_EQ(granted, 5);
}

TEST_P(StoredLimits, NodesStartingTogetherMigrateOnce)
{
    // A fresh database for this test: the fixture migrated its own already.
    ServiceBackends::Storage fresh(GetParam());
    QTemporaryDir dir;
    const std::string address = fresh.postgres() ? fresh.address() : (dir.path() + "/service.sqlite").toStdString();
    ServiceDatabase first, second;
    first.setUp(address, 1);
    second.setUp(address, 1);
    // The first holds the lock a while, so that the second surely asks meanwhile.
    std::atomic<bool> holding{false};
    first.setMigrationProbe([&] {
        holding = true;
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
    });
    int fromFirst = -2, fromSecond = -2;
    std::string e1, e2;
    std::thread a([&] { EXPECT_EQ(first.migrate(&fromFirst, &e1), DbStatus::Ok) << e1; });
    while (!holding)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_EQ(second.migrate(&fromSecond, &e2), DbStatus::Ok) << e2;
    a.join();
    EXPECT_EQ(fromFirst, 0);
    EXPECT_EQ(fromSecond, -1); // found it done
}

INSTANTIATE_TEST_SUITE_P(Storage, StoredLimits, ::testing::Values("sqlite", "postgresql"),
                         [](const auto &info) { return std::string(info.param); });

TEST(EmailAddress, NormalFormAndRules)
{
    struct Case {
        QString raw;
        EmailAddress::Check check;
        std::string key;
    };
    const Case cases[] = {
        {"Ann@Example.COM", EmailAddress::Check::Ok, "ann@example.com"},
        {"  ann@example.com  ", EmailAddress::Check::Ok, "ann@example.com"},
        {QStringLiteral("\uFF41nn@example.com"), EmailAddress::Check::Ok, "ann@example.com"}, // full-width a
        {QStringLiteral("J\u00F6rg@example.com"), EmailAddress::Check::Ok, "j\xC3\xB6rg@example.com"},
        {QStringLiteral("Jo\u0308rg@example.com"), EmailAddress::Check::Ok, "j\xC3\xB6rg@example.com"}, // o + combining diaeresis
        // Full case folding: one character may fold to several.
        {QStringLiteral("\u00DF@y.co"), EmailAddress::Check::Ok, "ss@y.co"},       // ß
        {QStringLiteral("\u1E9E@y.co"), EmailAddress::Check::Ok, "ss@y.co"},       // capital ẞ
        {QStringLiteral("\u0130@y.co"), EmailAddress::Check::Ok, "i\xCC\x87@y.co"}, // İ
        {QStringLiteral("i\u0307@y.co"), EmailAddress::Check::Ok, "i\xCC\x87@y.co"},
        {QStringLiteral("\uFB03@y.co"), EmailAddress::Check::Ok, "ffi@y.co"},      // ligature ﬃ
        {"   ", EmailAddress::Check::Empty, ""},
        {"ann.example.com", EmailAddress::Check::Invalid, ""},
        {"@example.com", EmailAddress::Check::Invalid, ""},
        {"ann@example", EmailAddress::Check::Invalid, ""},
        {QStringLiteral("ann@example.com\u200D"), EmailAddress::Check::Invalid, ""},
        {QStringLiteral("ann\u2028@example.com"), EmailAddress::Check::Invalid, ""},
        {QStringLiteral("ann\uFE0F@example.com"), EmailAddress::Check::Invalid, ""},
        {QStringLiteral("ann@example.com") + QChar(0xD800), EmailAddress::Check::Invalid, ""},
        {"ann\t@example.com", EmailAddress::Check::Invalid, ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.raw.toUtf8().toHex().constData());
        std::string key;
        EXPECT_EQ(EmailAddress::normalise(c.raw, &key), c.check);
        if (c.check == EmailAddress::Check::Ok) {
            EXPECT_EQ(key, c.key);
        }
    }
}

} // namespace
