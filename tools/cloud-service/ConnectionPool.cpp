/*
 * Lends out a bounded number of database connections, opened on demand and reused. acquire() takes
 * an idle connection or opens a new one, and the Lease it returns hands the connection to
 * giveBack() on destruction, which wakes a waiting thread. m_open counts idle, lent and still
 * connecting ones, guarded by m_mutex. After a failed connect, calls that find nothing idle get
 * the last error until a pause has passed.
 */
#include "ConnectionPool.h"

namespace {
constexpr std::chrono::milliseconds kFirstBackoff{250};
constexpr std::chrono::milliseconds kMaxBackoff{5000};
// A request waits this long for a busy pool before it is answered 503.
constexpr std::chrono::seconds kBorrowWait{10};
} // namespace

// A size of 0 becomes 1, as acquire() could otherwise only time out.
ConnectionPool::ConnectionPool(Factory factory, size_t size) : m_factory(std::move(factory)), m_size(size ? size : 1) {}

ConnectionPool::Lease::Lease(ConnectionPool *pool, std::unique_ptr<SqlConnection> connection)
    : m_pool(pool), m_connection(std::move(connection))
{
}

ConnectionPool::Lease::Lease(Lease &&other) noexcept
    : m_pool(other.m_pool), m_connection(std::move(other.m_connection))
{
}

ConnectionPool::Lease &ConnectionPool::Lease::operator=(Lease &&other) noexcept
{
    if (this != &other) {
        // The old connection must go back before m_pool is overwritten, since the two leases may
        // belong to different pools.
        if (m_connection)
            m_pool->giveBack(std::move(m_connection));
        m_pool = other.m_pool;
        m_connection = std::move(other.m_connection);
    }
    return *this;
}

ConnectionPool::Lease::~Lease()
{
    if (m_connection)
        m_pool->giveBack(std::move(m_connection));
}

ConnectionPool::Lease ConnectionPool::acquire(std::string *error)
{
    std::unique_lock<std::mutex> lock(m_mutex);
    const bool free = m_returned.wait_for(lock, kBorrowWait, [this] { return !m_idle.empty() || m_open < m_size; });
    if (!free) {
        *error = "every database connection stayed busy";
        return {};
    }
    if (!m_idle.empty()) {
        std::unique_ptr<SqlConnection> c = std::move(m_idle.back());
        m_idle.pop_back();
        return Lease(this, std::move(c));
    }
    const auto now = std::chrono::steady_clock::now();
    if (now < m_nextAttempt) {
        *error = m_lastError;
        return {};
    }
    // Reserving the slot before unlocking keeps simultaneous connects within m_size while a slow
    // one blocks nobody else.
    ++m_open;
    lock.unlock();
    std::string why;
    std::unique_ptr<SqlConnection> c = m_factory(&why);
    lock.lock();
    if (!c) {
        --m_open;
        // Failures in a row give 250, 500, 1000, 2000, 4000, then 5000 ms.
        m_backoff = m_backoff.count() ? std::min(m_backoff * 2, kMaxBackoff) : kFirstBackoff;
        m_nextAttempt = std::chrono::steady_clock::now() + m_backoff;
        m_lastError = why;
        *error = why;
        lock.unlock();
        m_returned.notify_one();
        return {};
    }
    m_backoff = std::chrono::milliseconds(0);
    m_nextAttempt = {};
    return Lease(this, std::move(c));
}

void ConnectionPool::giveBack(std::unique_ptr<SqlConnection> connection)
{
    // Outlives the locked block, so a broken connection is destroyed without holding the mutex.
    std::unique_ptr<SqlConnection> broken;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (connection->healthy()) {
            m_idle.push_back(std::move(connection));
        } else {
            --m_open;
            broken = std::move(connection);
        }
    }
    m_returned.notify_one();
}

void ConnectionPool::dropIdle()
{
    std::vector<std::unique_ptr<SqlConnection>> stale;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // Must precede the swap, which empties m_idle; lent connections stay counted.
        m_open -= m_idle.size();
        stale.swap(m_idle);
    }
    m_returned.notify_all();
}
