#include "GuardedServer.h"

#include "RequestFraming.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <thread>

namespace {
using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

struct ConnectionState {
    bool closeAfterResponse = false;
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

// The socket of one connection, read through a buffer. Each request has a byte budget (small
// until its head is in) and a deadline for the whole exchange; each wait for the peer is bounded
// by the read or write time-out as well. The stream reads a request's head itself, so that its
// framing is checked before the HTTP library parses it, and hands the library the head and then
// exactly the body that framing gives: never a byte of the next request.
class ConnectionStream : public httplib::Stream
{
public:
    enum class Head { Ready, Closed, Incomplete, TooLarge, Malformed };

    ConnectionStream(int fd, const ConnectionLimits &limits) : m_fd(fd), m_limits(limits)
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
        m_headLeft = 0;
        m_inBody = false;
        m_body = RequestHead::Body::None;
        m_bodyLeft = 0;
        m_chunked = ChunkedFraming();
    }

    // Waits for the first byte of the next request, giving up when the server stops.
    bool waitForRequest(const std::atomic<bool> &stopping)
    {
        if (m_pos < m_in.size())
            return true;
        const Clock::time_point end = Clock::now() + m_limits.idleTimeout;
        while (!stopping) {
            const milliseconds left = until(end);
            if (left.count() <= 0)
                return false;
            if (waitFor(m_fd, POLLIN, std::min(left, milliseconds(100))))
                return true;
        }
        return false;
    }

    // Receives the request line and header section (empty lines before it are skipped, as
    // HTTP/1.1 asks); *head stays valid until the next read.
    Head readHead(std::string_view *head)
    {
        size_t scanned = 0;
        for (;;) {
            while (m_in.size() - m_pos >= 2 && m_in[m_pos] == '\r' && m_in[m_pos + 1] == '\n') {
                m_pos += 2;
                scanned = 0;
            }
            const std::string_view received(m_in.data() + m_pos, m_in.size() - m_pos);
            // A CR at the end of what was scanned is judged once the next byte is in.
            const long end = findHeadEnd(received, scanned >= 3 ? scanned - 3 : 0);
            if (end < 0)
                return Head::Malformed;
            if (end > 0) {
                *head = received.substr(0, static_cast<size_t>(end));
                m_headLeft = static_cast<size_t>(end);
                return Head::Ready;
            }
            scanned = received.size();
            if (m_read >= m_limits.headerBudget)
                return Head::TooLarge;
            const ssize_t n = receive();
            if (n == 0 || (n < 0 && received.empty()))
                return Head::Closed;
            if (n < 0)
                return Head::Incomplete;
        }
    }

    // The head was accepted: the body that follows it is the one its framing gives.
    void startBody(const RequestHead &head)
    {
        m_body = head.body;
        m_bodyLeft = head.length;
    }

    // False when part of the body is still unread (the handler did not read it, or its framing
    // broke): what follows on the connection is not the start of a request.
    bool bodyConsumed() const
    {
        switch (m_body) {
        case RequestHead::Body::None:
            return true;
        case RequestHead::Body::Length:
            return m_bodyLeft == 0;
        case RequestHead::Body::Chunked:
            return m_chunked.complete();
        }
        return false;
    }

    bool is_readable() const override { return m_pos < m_in.size() || waitFor(m_fd, POLLIN, readWait()); }
    bool is_writable() const override { return waitFor(m_fd, POLLOUT, writeWait()); }

    ssize_t read(char *ptr, size_t size) override
    {
        if (size == 0)
            return 0;
        // Past the head: the end of the body is the end of this request's input.
        if (m_headLeft == 0) {
            if (!m_inBody) {
                m_inBody = true;
                m_read = 0;
            }
            if (bodyConsumed() || m_chunked.failed())
                return m_chunked.failed() ? -1 : 0;
        }
        if (m_pos == m_in.size()) {
            const ssize_t n = receive();
            if (n <= 0)
                return n == 0 ? 0 : -1;
        }
        size_t n = std::min(size, m_in.size() - m_pos);
        if (m_headLeft > 0) {
            n = std::min(n, m_headLeft);
            m_headLeft -= n;
        } else if (m_body == RequestHead::Body::Length) {
            n = static_cast<size_t>(std::min<uint64_t>(n, m_bodyLeft));
            m_bodyLeft -= n;
        } else {
            const long k = m_chunked.feed(m_in.data() + m_pos, n);
            if (k < 0)
                return -1;
            n = static_cast<size_t>(k);
        }
        std::memcpy(ptr, m_in.data() + m_pos, n);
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

    // Appends what the peer sent next to the unread bytes, within the request's byte budget: -1
    // on time-out, error or an exhausted budget, 0 when the peer closed.
    ssize_t receive()
    {
        // The body's budget leaves room for the chunk framing around the data.
        const size_t budget = m_inBody ? 2 * m_limits.bodyLimit + 64 * 1024 : m_limits.headerBudget;
        if (m_read >= budget || !waitFor(m_fd, POLLIN, readWait()))
            return -1;
        if (m_pos > 0) {
            m_in.erase(0, m_pos);
            m_pos = 0;
        }
        const size_t kept = m_in.size();
        m_in.resize(kept + std::min(kChunk, budget - m_read));
        ssize_t n;
        do {
            n = ::recv(m_fd, m_in.data() + kept, m_in.size() - kept, 0);
        } while (n < 0 && errno == EINTR);
        m_in.resize(kept + static_cast<size_t>(std::max<ssize_t>(n, 0)));
        if (n > 0)
            m_read += static_cast<size_t>(n);
        return n;
    }

    static constexpr size_t kChunk = 16 * 1024;

    int m_fd;
    const ConnectionLimits &m_limits;
    std::string m_remote, m_local;
    int m_remotePort = -1, m_localPort = -1;
    Clock::time_point m_deadline = Clock::now();
    size_t m_read = 0;         // bytes received for the head, then for the body, of this request
    std::string m_in;          // received, from m_pos on not yet read
    size_t m_pos = 0;
    size_t m_headLeft = 0;     // bytes of the checked head not yet read
    bool m_inBody = false;
    RequestHead::Body m_body = RequestHead::Body::None;
    uint64_t m_bodyLeft = 0;   // of a body of known length
    ChunkedFraming m_chunked;
};

const char *reasonPhrase(int status)
{
    switch (status) {
    case 400: return "Bad Request";
    case 408: return "Request Timeout";
    case 414: return "URI Too Long";
    case 431: return "Request Header Fields Too Large";
    case 501: return "Not Implemented";
    case 503: return "Service Unavailable";
    case 505: return "HTTP Version Not Supported";
    }
    return "Error";
}

// An answer without a body that ends the connection, for requests refused before the HTTP
// library sees them.
void sendRefusal(int fd, int status)
{
    char answer[160];
    const int n = std::snprintf(answer, sizeof answer,
                                "HTTP/1.1 %d %s\r\nContent-Length: 0\r\nConnection: close\r\n\r\n", status,
                                reasonPhrase(status));
    ::send(fd, answer, static_cast<size_t>(n), MSG_NOSIGNAL | MSG_DONTWAIT);
}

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

GuardedServer::GuardedServer(const ConnectionLimits &limits)
    : m_limits(limits), m_bodyBudget(limits.bodyMemoryBudget)
{
    const size_t workers = std::max<size_t>(limits.workers, 1);
    new_task_queue = [workers] { return new httplib::ThreadPool(workers); };
    set_payload_max_length(limits.bodyLimit);
    set_tcp_nodelay(true);
    // Only for the "Keep-Alive" header of answers; the loop below applies them.
    set_keep_alive_max_count(limits.keepAliveMaxCount);
    set_keep_alive_timeout(std::chrono::duration_cast<std::chrono::seconds>(limits.idleTimeout).count());
}

bool GuardedServer::serve()
{
    {
        std::lock_guard<std::mutex> lock(m_listenMutex);
        if (m_stopping || svr_sock_ == INVALID_SOCKET)
            return true;
        m_listening = svr_sock_;
    }
    // Room for a burst of clients connecting at once: the kernel caps it at net.core.somaxconn.
    ::listen(m_listening, SOMAXCONN);
    returnLargeBlocksOnFree();

    bool ok = true;
    {
        const std::unique_ptr<httplib::TaskQueue> pool(new_task_queue());
        while (!m_stopping) {
            const int sock = ::accept4(m_listening, nullptr, nullptr, SOCK_CLOEXEC);
            if (sock >= 0) {
                pool->enqueue([this, sock] { process_and_close_socket(sock); });
                continue;
            }
            if (m_stopping)
                break;
            switch (errno) {
            case EINTR:
            case ECONNABORTED: // the client gave up before it was accepted
            case EPROTO:
            case EPERM:        // refused by a firewall rule
                break;
            case EMFILE:
            case ENFILE:
            case ENOBUFS:
            case ENOMEM:
                // Out of descriptors or memory for now: the connection waits in the queue until
                // a finished one gives some back.
                std::this_thread::sleep_for(milliseconds(10));
                break;
            default:
                std::fprintf(stderr, "vexlo-cloud-service: accepting connections failed: %s\n", std::strerror(errno));
                ok = false;
                m_stopping = true;
                break;
            }
        }
        pool->shutdown();
    }
    std::lock_guard<std::mutex> lock(m_listenMutex);
    ::close(m_listening);
    m_listening = INVALID_SOCKET;
    svr_sock_ = INVALID_SOCKET;
    return ok;
}

void GuardedServer::stop()
{
    std::lock_guard<std::mutex> lock(m_listenMutex);
    m_stopping = true;
    // Wakes the accept() of serve(), which closes the socket.
    if (m_listening != INVALID_SOCKET)
        ::shutdown(m_listening, SHUT_RDWR);
}

void GuardedServer::closeAfterResponse()
{
    if (t_connection)
        t_connection->closeAfterResponse = true;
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
    // A blocking send of a large answer waits for the peer to read; bound that wait too.
    const auto timeval_of = [](milliseconds t) {
        return timeval{static_cast<time_t>(t.count() / 1000), static_cast<suseconds_t>(t.count() % 1000 * 1000)};
    };
    const timeval sendTimeout = timeval_of(m_limits.writeTimeout);
    const timeval receiveTimeout = timeval_of(m_limits.readTimeout);
    ::setsockopt(sock, SOL_SOCKET, SO_SNDTIMEO, &sendTimeout, sizeof sendTimeout);
    ::setsockopt(sock, SOL_SOCKET, SO_RCVTIMEO, &receiveTimeout, sizeof receiveTimeout);

    ConnectionState state;
    ConnectionStream stream(sock, m_limits);
    const std::string address = stream.remoteAddress();
    bool ok = false;
    // A refused peer gets a moment to read the refusal; one whose body was cut off a little longer.
    milliseconds linger(200);
    if (!acquireAddress(address)) {
        sendRefusal(sock, 503);
    } else {
        t_connection = &state;
        bool cutOff = false; // the peer may still be sending what was not read
        for (size_t left = m_limits.keepAliveMaxCount; left > 0; --left) {
            if (!stream.waitForRequest(m_stopping))
                break;
            state = {};
            stream.beginRequest();
            std::string_view head;
            const ConnectionStream::Head got = stream.readHead(&head);
            if (got == ConnectionStream::Head::Closed)
                break;
            RequestHead checked;
            if (got == ConnectionStream::Head::Ready) {
                checked = checkRequestHead(head);
            } else {
                checked.status = got == ConnectionStream::Head::TooLarge ? 431 : got == ConnectionStream::Head::Malformed ? 400 : 408;
                checked.reason = got == ConnectionStream::Head::TooLarge ? "header section too large"
                    : got == ConnectionStream::Head::Malformed           ? "bare CR or LF"
                                                                         : "request head incomplete";
            }
            if (checked.status != 0) {
                sendRefusal(sock, checked.status);
                // The reason only: the request's bytes may hold secrets.
                std::printf("%s -> %d %s\n", address.c_str(), checked.status, checked.reason.c_str());
                std::fflush(stdout);
                cutOff = true;
                break;
            }
            stream.startBody(checked);
            bool closed = false;
            ok = process_request(stream, left == 1, closed, nullptr);
            if (!stream.bodyConsumed())
                cutOff = true;
            if (!ok || closed || state.closeAfterResponse || cutOff)
                break;
        }
        linger = milliseconds(state.closeAfterResponse || cutOff ? 2000 : 0);
        t_connection = nullptr;
        releaseAddress(address);
    }
    if (linger.count() > 0)
        lingeringClose(sock, linger);
    ::shutdown(sock, SHUT_RDWR);
    ::close(sock);
    return ok;
}
