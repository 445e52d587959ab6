// Parts of the reference service in process, where time or input has to be chosen freely: the
// attempt limiter's lock-outs and the address rules.
#include "AttemptLimiter.h"
#include "EmailAddress.h"

#include <gtest/gtest.h>

namespace {

TEST(AttemptLimiter, LocksOutAfterTheFailuresOfOneWindowAndDoublesEachTime)
{
    AttemptLimiter limiter({5, 60, 60, 600});
    const std::string key = "ann@example.com";
    int64_t t = 1000;
    for (int i = 0; i < 4; ++i)
        limiter.failed(key, t);
    EXPECT_EQ(limiter.wait(key, t), 0);
    limiter.failed(key, t);
    EXPECT_EQ(limiter.wait(key, t), 60);
    EXPECT_EQ(limiter.wait(key, t + 59), 1);
    EXPECT_EQ(limiter.wait(key, t + 60), 0);
    EXPECT_EQ(limiter.wait("bob@example.com", t), 0);

    // Each lock-out in a row lasts twice as long, up to the most.
    const int64_t expected[] = {120, 240, 480, 600, 600};
    for (const int64_t lock : expected) {
        t += 1000;
        for (int i = 0; i < 5; ++i)
            limiter.failed(key, t);
        EXPECT_EQ(limiter.wait(key, t), lock);
    }

    // A day without failures starts over, and so does a proven sign-in.
    t += 2 * 24 * 60 * 60;
    for (int i = 0; i < 5; ++i)
        limiter.failed(key, t);
    EXPECT_EQ(limiter.wait(key, t), 60);
    limiter.succeeded(key);
    EXPECT_EQ(limiter.wait(key, t), 0);
}

TEST(AttemptLimiter, FailuresSpreadOverWindowsDoNotAddUp)
{
    AttemptLimiter limiter({5, 60, 60, 600});
    for (int i = 0; i < 20; ++i)
        limiter.failed("k", 1000 + i * 20); // three per window at most
    EXPECT_EQ(limiter.wait("k", 1400), 0);
}

TEST(AttemptLimiter, AFloodOfKeysDoesNotWashOutALockOut)
{
    AttemptLimiter limiter({2, 60, 60, 600}, 100);
    limiter.failed("locked", 1000);
    limiter.failed("locked", 1000);
    // Ten times the table's size of keys that failed once each: forgotten first.
    for (int i = 0; i < 1000; ++i)
        limiter.failed("k" + std::to_string(i), 1001);
    EXPECT_EQ(limiter.wait("locked", 1030), 30);
}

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
