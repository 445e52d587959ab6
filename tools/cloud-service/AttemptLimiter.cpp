#include "AttemptLimiter.h"

#include <algorithm>

namespace {
// A key that has not failed for a day starts again from the first lock-out.
constexpr int64_t kForgetAfter = 24 * 60 * 60;
} // namespace

AttemptLimiter::AttemptLimiter(Rule rule, size_t maxKeys) : m_rule(rule), m_maxKeys(maxKeys) {}

int64_t AttemptLimiter::wait(const std::string &key, int64_t now)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    const auto it = m_entries.find(key);
    return it == m_entries.end() ? 0 : std::max<int64_t>(0, it->second.lockedUntil - now);
}

void AttemptLimiter::failed(const std::string &key, int64_t now)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_entries.size() >= m_maxKeys && !m_entries.count(key))
        prune(now);
    Entry &e = m_entries[key];
    if (now - e.lastFailure > kForgetAfter)
        e = Entry{};
    if (now - e.windowStart >= m_rule.window) {
        e.failures = 0;
        e.windowStart = now;
    }
    e.lastFailure = now;
    if (++e.failures < m_rule.maxFailures)
        return;
    const int doublings = std::min(e.lockouts++, 30);
    e.lockedUntil = now + std::min(m_rule.firstLockout << doublings, m_rule.maxLockout);
    e.failures = 0;
    e.windowStart = now;
}

void AttemptLimiter::succeeded(const std::string &key)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_entries.erase(key);
}

void AttemptLimiter::prune(int64_t now)
{
    // Keys that are not locked out lose least when forgotten; a flood of fresh keys must not
    // grow the table without end.
    for (auto it = m_entries.begin(); it != m_entries.end();)
        it = it->second.lockedUntil <= now ? m_entries.erase(it) : std::next(it);
    if (m_entries.size() >= m_maxKeys)
        m_entries.clear();
}
