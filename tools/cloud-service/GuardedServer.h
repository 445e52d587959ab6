#pragma once
// An httplib server that serves each connection through its own loop so that no client can hold
// the service: every read and write has a time-out, a request must arrive whole within a
// deadline and a byte budget, idle kept-alive connections are closed, one address may hold only
// so many connections at once, and answers leave at once (TCP_NODELAY). Each request's framing is
// checked before the HTTP library reads it (RequestFraming.h), and the bodies of all requests in
// flight share one memory budget.
#include "BodyBudget.h"

#include <httplib.h>

#include <atomic>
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
    size_t bodyMemoryBudget = 256 * 1024 * 1024; // bodies of all requests in flight together
};

// Sizes the worker pool from the machine: threads mostly wait on slow networks, so many per core.
size_t defaultWorkerCount();

class GuardedServer : public httplib::Server
{
public:
    explicit GuardedServer(const ConnectionLimits &limits);

    const ConnectionLimits &limits() const { return m_limits; }
    BodyBudget &bodyBudget() { return m_bodyBudget; }

    // Accepts and serves connections on the bound socket until stop(); false when accepting fails
    // for good. Replaces listen_after_bind(): the library's loop keeps a backlog of 5 connections
    // (a burst of clients is reset) and stops serving at the first failed accept.
    bool serve();
    // From any thread: ends serve() and the connections waiting for a next request.
    void stop();

    // For handlers: the request's body may no longer be read in step with the next request (it
    // was refused before or while reading), so the connection ends after this answer.
    static void closeAfterResponse();

private:
    bool process_and_close_socket(socket_t sock) override;
    bool acquireAddress(const std::string &address);
    void releaseAddress(const std::string &address);

    ConnectionLimits m_limits;
    BodyBudget m_bodyBudget;
    std::atomic<bool> m_stopping{false};
    std::mutex m_listenMutex;
    socket_t m_listening = INVALID_SOCKET; // while serve() runs
    std::mutex m_addressMutex;
    std::map<std::string, int> m_connectionsPerAddress;
};
