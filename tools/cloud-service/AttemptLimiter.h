#pragma once
// Counts failed sign-in and recovery attempts per key (an account or a client address) and
// locks a key out for a while once it fails too often; each lock-out in a row lasts twice as
// long as the one before. Thread-safe.
#include <cstdint>
#include <mutex>
#include <string>
#include <unordered_map>

class AttemptLimiter
{
public:
    struct Rule {
        int maxFailures;      // failures within the window that start a lock-out
        int64_t window;       // seconds
        int64_t firstLockout; // seconds; doubles with each further lock-out
        int64_t maxLockout;   // seconds
    };
    explicit AttemptLimiter(Rule rule, size_t maxKeys = 100000);

    // Seconds the key must still wait before it may try again; 0 when it may try now.
    int64_t wait(const std::string &key, int64_t now);
    void failed(const std::string &key, int64_t now);
    // The key proved itself (an account signed in): its failures are forgotten.
    void succeeded(const std::string &key);

private:
    struct Entry {
        int failures = 0;
        int64_t windowStart = 0;
        int64_t lockedUntil = 0;
        int lockouts = 0;
        int64_t lastFailure = 0;
    };
    void prune(int64_t now);

    Rule m_rule;
    size_t m_maxKeys;
    std::mutex m_mutex;
    std::unordered_map<std::string, Entry> m_entries;
};
