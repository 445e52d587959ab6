/*
 * Works out lock-outs as plain arithmetic on values: the caller passes the time in and stores the
 * State that comes back.
 */
#include "AttemptLimiter.h"

#include <algorithm>

namespace AttemptLimiter {

State current(State e, const Rule &rule, int64_t now)
{
    // A lock-out still running is never forgotten, however old the last failure is.
    if (now - e.lastFailure > kForgetAfter && e.lockedUntil <= now)
        e = State{};
    if (now - e.windowStart >= rule.window) {
        e.failures = 0;
        e.windowStart = now;
    }
    return e;
}

int64_t lockedFor(const State &e, int64_t now)
{
    return std::max<int64_t>(0, e.lockedUntil - now);
}

State afterFailure(State e, const Rule &rule, int64_t now)
{
    e = current(e, rule, now);
    e.lastFailure = now;
    if (++e.failures < rule.maxFailures)
        return e;
    // The shift uses the count before it goes up: with a first lock-out of 60 seconds, the third
    // in a row lasts 60 << 2 = 240. The cap at 30 keeps the shift in range.
    const int doublings = std::min(e.lockouts++, 30);
    e.lockedUntil = now + std::min(rule.firstLockout << doublings, rule.maxLockout);
    e.failures = 0;
    e.windowStart = now;
    return e;
}

} // namespace AttemptLimiter
