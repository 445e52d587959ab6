#pragma once
// An httplib server that serves each connection through its own loop so that no client can hold
// the service: every read and write has a time-out, a request must arrive whole within a
// deadline and a byte budget, idle kept-alive connections are closed, one address may hold only
// so many connections at once, and answers leave at once (TCP_NODELAY).
#include <httplib.h>

#include <chrono>
#include <map>
#include <mutex>
#include <string>

struct ConnectionLimits {
    size_t workers = 128;                 // connections served at once (a thread each)
    int perAddress = 64;                  // connections one address may hold
    std::chrono::milliseconds readTimeout{5000};
    std::chrono::milliseconds writeTimeout{5000};
    std::chrono::milliseconds idleTimeout{5000};    // between requests on a kept-alive connection
    std::chrono::milliseconds requestDeadline{30000}; // first byte to last byte of one request
    size_t headerBudget = 64 * 1024;      // request line and headers
    size_t bodyLimit = 16 * 1024 * 1024;  // decoded body, whatever the transfer or content encoding
    size_t keepAliveMaxCount = 100;
};

// Sizes the worker pool from the machine: threads mostly wait on slow networks, so many per core.
size_t defaultWorkerCount();

class GuardedServer : public httplib::Server
{
public:
    explicit GuardedServer(const ConnectionLimits &limits);

    const ConnectionLimits &limits() const { return m_limits; }

    // For handlers: the request's body may no longer be read in step with the next request (it
    // was refused before or while reading), so the connection ends after this answer.
    static void closeAfterResponse();
    // For handlers: the request line and headers are in; the body may now use its own budget.
    static void headersComplete();

private:
    bool process_and_close_socket(socket_t sock) override;
    bool acquireAddress(const std::string &address);
    void releaseAddress(const std::string &address);

    ConnectionLimits m_limits;
    std::mutex m_addressMutex;
    std::map<std::string, int> m_connectionsPerAddress;
};
