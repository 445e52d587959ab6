#pragma once
// Lends database connections to request threads: a fixed number at most, made when first
// needed, replaced when lost. While the server cannot be reached, new connections are tried
// with a growing pause in between, and borrowers are told at once instead of waiting. Thread-safe.
#include "SqlConnection.h"

#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

class ConnectionPool
{
public:
    using Factory = std::function<std::unique_ptr<SqlConnection>(std::string *error)>;
    ConnectionPool(Factory factory, size_t size);

    class Lease
    {
    public:
        Lease() = default;
        Lease(ConnectionPool *pool, std::unique_ptr<SqlConnection> connection);
        Lease(Lease &&other) noexcept;
        Lease &operator=(Lease &&other) noexcept;
        ~Lease();
        explicit operator bool() const { return m_connection != nullptr; }
        SqlConnection &operator*() const { return *m_connection; }
        SqlConnection *operator->() const { return m_connection.get(); }

    private:
        ConnectionPool *m_pool = nullptr;
        std::unique_ptr<SqlConnection> m_connection;
    };

    // A connection, or an empty lease with the reason when none can be had now (the server is
    // unreachable, or every connection stayed busy for the whole wait).
    Lease acquire(std::string *error);
    // Drops idle connections (after the server was found gone, they are all stale).
    void dropIdle();

private:
    void giveBack(std::unique_ptr<SqlConnection> connection);

    Factory m_factory;
    size_t m_size;
    std::mutex m_mutex;
    std::condition_variable m_returned;
    std::vector<std::unique_ptr<SqlConnection>> m_idle;
    size_t m_open = 0; // idle and lent out
    std::chrono::steady_clock::time_point m_nextAttempt{};
    std::chrono::milliseconds m_backoff{0};
    std::string m_lastError;
};
