#include "GuardedServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <thread>

namespace {
using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

struct ConnectionState {
    bool closeAfterResponse = false;
    bool headersComplete = false;
};
// The connection the current worker thread serves; handlers reach it through the statics.
thread_local ConnectionState *t_connection = nullptr;

// True when fd is ready for events within the time (errors and hang-ups count as ready: the next
// read or write reports them).
bool waitFor(int fd, short events, milliseconds timeout)
{
    if (timeout.count() <= 0)
        return false;
    pollfd p{fd, events, 0};
    const int r = ::poll(&p, 1, static_cast<int>(timeout.count()));
    return r > 0 && (p.revents & (events | POLLHUP | POLLERR)) != 0;
}

milliseconds until(Clock::time_point t)
{
    return std::chrono::duration_cast<milliseconds>(t - Clock::now());
}

std::string addressText(const sockaddr_storage &a, int *port)
{
    char text[INET6_ADDRSTRLEN] = {};
    if (a.ss_family == AF_INET) {
        const auto *in = reinterpret_cast<const sockaddr_in *>(&a);
        inet_ntop(AF_INET, &in->sin_addr, text, sizeof text);
        *port = ntohs(in->sin_port);
    } else if (a.ss_family == AF_INET6) {
        const auto *in6 = reinterpret_cast<const sockaddr_in6 *>(&a);
        inet_ntop(AF_INET6, &in6->sin6_addr, text, sizeof text);
        *port = ntohs(in6->sin6_port);
    }
    std::string s = text;
    // An IPv4 client of a dual-stack socket is the same client as over IPv4.
    if (s.rfind("::ffff:", 0) == 0 && s.find('.') != std::string::npos)
        s.erase(0, 7);
    return s;
}

// The socket of one connection, read through a small buffer. Each request has a byte budget
// (small until its headers are in) and a deadline for the whole exchange; each wait for the
// peer is bounded by the read or write time-out as well.
class ConnectionStream : public httplib::Stream
{
public:
    ConnectionStream(int fd, const ConnectionLimits &limits, ConnectionState &state)
        : m_fd(fd), m_limits(limits), m_state(state)
    {
        sockaddr_storage a{};
        socklen_t len = sizeof a;
        if (getpeername(fd, reinterpret_cast<sockaddr *>(&a), &len) == 0)
            m_remote = addressText(a, &m_remotePort);
        len = sizeof a;
        if (getsockname(fd, reinterpret_cast<sockaddr *>(&a), &len) == 0)
            m_local = addressText(a, &m_localPort);
    }

    const std::string &remoteAddress() const { return m_remote; }

    void beginRequest()
    {
        m_deadline = Clock::now() + m_limits.requestDeadline;
        m_read = 0;
    }

    // Waits for the first byte of the next request, giving up when the server stops.
    bool waitForRequest(const std::atomic<socket_t> &listening)
    {
        if (m_pos < m_len)
            return true;
        const Clock::time_point end = Clock::now() + m_limits.idleTimeout;
        while (listening != INVALID_SOCKET) {
            const milliseconds left = until(end);
            if (left.count() <= 0)
                return false;
            if (waitFor(m_fd, POLLIN, std::min(left, milliseconds(100))))
                return true;
        }
        return false;
    }

    bool is_readable() const override { return m_pos < m_len || waitFor(m_fd, POLLIN, readWait()); }
    bool is_writable() const override { return waitFor(m_fd, POLLOUT, writeWait()); }

    ssize_t read(char *ptr, size_t size) override
    {
        if (m_pos == m_len) {
            const size_t budget = m_limits.headerBudget
                + (m_state.headersComplete ? 2 * m_limits.bodyLimit + 64 * 1024 : 0);
            if (m_read >= budget || !waitFor(m_fd, POLLIN, readWait()))
                return -1;
            ssize_t n;
            do {
                n = ::recv(m_fd, m_buffer, std::min(sizeof m_buffer, budget - m_read), 0);
            } while (n < 0 && errno == EINTR);
            if (n <= 0)
                return n;
            m_pos = 0;
            m_len = static_cast<size_t>(n);
            m_read += m_len;
        }
        const size_t n = std::min(size, m_len - m_pos);
        std::memcpy(ptr, m_buffer + m_pos, n);
        m_pos += n;
        return static_cast<ssize_t>(n);
    }

    ssize_t write(const char *ptr, size_t size) override
    {
        if (!is_writable())
            return -1;
        ssize_t n;
        do {
            n = ::send(m_fd, ptr, size, MSG_NOSIGNAL);
        } while (n < 0 && errno == EINTR);
        return n;
    }

    void get_remote_ip_and_port(std::string &ip, int &port) const override
    {
        ip = m_remote;
        port = m_remotePort;
    }
    void get_local_ip_and_port(std::string &ip, int &port) const override
    {
        ip = m_local;
        port = m_localPort;
    }
    socket_t socket() const override { return m_fd; }

private:
    milliseconds readWait() const { return std::min(m_limits.readTimeout, until(m_deadline)); }
    milliseconds writeWait() const { return std::min(m_limits.writeTimeout, until(m_deadline)); }

    int m_fd;
    const ConnectionLimits &m_limits;
    ConnectionState &m_state;
    std::string m_remote, m_local;
    int m_remotePort = -1, m_localPort = -1;
    Clock::time_point m_deadline = Clock::now();
    size_t m_read = 0;
    char m_buffer[16 * 1024];
    size_t m_pos = 0, m_len = 0;
};

// Ends a connection whose peer may still be sending: closing with unread data would reset the
// connection and could destroy the answer before the peer reads it, so the rest is read and
// dropped for a short while first.
void lingeringClose(int fd, milliseconds atMost)
{
    ::shutdown(fd, SHUT_WR);
    const Clock::time_point end = Clock::now() + atMost;
    char sink[16 * 1024];
    while (waitFor(fd, POLLIN, std::min(until(end), milliseconds(500)))) {
        if (::recv(fd, sink, sizeof sink, 0) <= 0)
            break;
    }
}
} // namespace

size_t defaultWorkerCount()
{
    const size_t cores = std::max(1u, std::thread::hardware_concurrency());
    size_t workers = std::clamp<size_t>(64 * cores, 128, 1024);
    // Each connection holds a descriptor; leave room for the database and the listener.
    rlimit files{};
    if (getrlimit(RLIMIT_NOFILE, &files) == 0 && files.rlim_cur != RLIM_INFINITY)
        workers = std::min<size_t>(workers, std::max<rlim_t>(files.rlim_cur / 2, 8));
    return workers;
}

GuardedServer::GuardedServer(const ConnectionLimits &limits) : m_limits(limits)
{
    const size_t workers = std::max<size_t>(limits.workers, 1);
    new_task_queue = [workers] { return new httplib::ThreadPool(workers); };
    set_payload_max_length(limits.bodyLimit);
    set_tcp_nodelay(true);
    // Only for the "Keep-Alive" header of answers; the loop below applies them.
    set_keep_alive_max_count(limits.keepAliveMaxCount);
    set_keep_alive_timeout(std::chrono::duration_cast<std::chrono::seconds>(limits.idleTimeout).count());
}

void GuardedServer::closeAfterResponse()
{
    if (t_connection)
        t_connection->closeAfterResponse = true;
}

void GuardedServer::headersComplete()
{
    if (t_connection)
        t_connection->headersComplete = true;
}

bool GuardedServer::acquireAddress(const std::string &address)
{
    std::lock_guard<std::mutex> lock(m_addressMutex);
    int &count = m_connectionsPerAddress[address];
    if (count >= m_limits.perAddress)
        return false;
    ++count;
    return true;
}

void GuardedServer::releaseAddress(const std::string &address)
{
    std::lock_guard<std::mutex> lock(m_addressMutex);
    const auto it = m_connectionsPerAddress.find(address);
    if (it != m_connectionsPerAddress.end() && --it->second <= 0)
        m_connectionsPerAddress.erase(it);
}

bool GuardedServer::process_and_close_socket(socket_t sock)
{
    // Small answers leave at once instead of waiting for the peer's delayed acknowledgement.
    const int on = 1;
    ::setsockopt(sock, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);

    ConnectionState state;
    ConnectionStream stream(sock, m_limits, state);
    const std::string address = stream.remoteAddress();
    bool ok = false;
    // A refused peer gets a moment to read the refusal; one whose body was cut off a little longer.
    milliseconds linger(200);
    if (!acquireAddress(address)) {
        static const char refusal[] =
            "HTTP/1.1 503 Service Unavailable\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
        ::send(sock, refusal, sizeof refusal - 1, MSG_NOSIGNAL | MSG_DONTWAIT);
    } else {
        t_connection = &state;
        for (size_t left = m_limits.keepAliveMaxCount; left > 0; --left) {
            if (!stream.waitForRequest(svr_sock_))
                break;
            state = {};
            stream.beginRequest();
            bool closed = false;
            ok = process_request(stream, left == 1, closed, nullptr);
            if (!ok || closed || state.closeAfterResponse)
                break;
        }
        linger = milliseconds(state.closeAfterResponse ? 2000 : 0);
        t_connection = nullptr;
        releaseAddress(address);
    }
    if (linger.count() > 0)
        lingeringClose(sock, linger);
    ::shutdown(sock, SHUT_RDWR);
    ::close(sock);
    return ok;
}
