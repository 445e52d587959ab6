#pragma once
// The rules of the attempt limits: failed sign-in and recovery attempts are counted per key (an
// account or a client address), and a key that fails too often within a window is locked out
// for a while; each lock-out in a row lasts twice as long as the one before. The counts live in
// the database (ServiceDatabase::reserveAttempt), so that every service node sees the same; these
// are the pure steps they go through.
#include <cstdint>

namespace AttemptLimiter {

struct Rule {
    int maxFailures;      // failures within the window that start a lock-out
    int64_t window;       // seconds
    int64_t firstLockout; // seconds; doubles with each further lock-out
    int64_t maxLockout;   // seconds
};

struct State {
    int failures = 0;
    int64_t windowStart = 0;
    int64_t lockedUntil = 0;
    int lockouts = 0;
    int64_t lastFailure = 0;
};

// A key that has not failed for a day starts again from the first lock-out.
constexpr int64_t kForgetAfter = 24 * 60 * 60;

// The state as of now: forgotten after a quiet day, its count restarted in a new window.
State current(State state, const Rule &rule, int64_t now);
// Seconds the key must still wait because it is locked out; 0 when it is not.
int64_t lockedFor(const State &state, int64_t now);
// The state after one more failure at now (which may start a lock-out).
State afterFailure(State state, const Rule &rule, int64_t now);

} // namespace AttemptLimiter
