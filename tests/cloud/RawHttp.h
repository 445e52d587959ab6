#pragma once
// A plain TCP client for probing the reference service as any outside client could: raw request
// bytes, a chosen loopback source address, slow or partial sends.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QByteArray>
#include <QElapsedTimer>

#include <string>

class RawConnection
{
public:
    // Connects to 127.0.0.1:port from the loopback address `from` (127.0.0.0/8 all reach the
    // host, so tests can act as different clients).
    RawConnection(quint16 port, const char *from = "127.0.0.1")
    {
        m_fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in local{};
        local.sin_family = AF_INET;
        inet_pton(AF_INET, from, &local.sin_addr);
        ::bind(m_fd, reinterpret_cast<sockaddr *>(&local), sizeof local);
        sockaddr_in remote{};
        remote.sin_family = AF_INET;
        remote.sin_port = htons(port);
        inet_pton(AF_INET, "127.0.0.1", &remote.sin_addr);
        m_connected = ::connect(m_fd, reinterpret_cast<sockaddr *>(&remote), sizeof remote) == 0;
    }
    ~RawConnection()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    RawConnection(const RawConnection &) = delete;
    RawConnection &operator=(const RawConnection &) = delete;

    bool connected() const { return m_connected; }

    // False once the peer no longer takes data.
    bool send(const QByteArray &bytes)
    {
        qsizetype done = 0;
        while (done < bytes.size()) {
            const ssize_t n = ::send(m_fd, bytes.constData() + done, bytes.size() - done, MSG_NOSIGNAL);
            if (n <= 0)
                return false;
            done += n;
        }
        return true;
    }

    // Everything that arrives until the peer closes, the answer is complete (headers plus
    // Content-Length bytes) or the time runs out.
    QByteArray readResponse(int timeoutMs = 5000)
    {
        QByteArray in;
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < timeoutMs && !complete(in)) {
            pollfd p{m_fd, POLLIN, 0};
            if (::poll(&p, 1, static_cast<int>(timeoutMs - t.elapsed())) <= 0)
                break;
            char buf[65536];
            const ssize_t n = ::recv(m_fd, buf, sizeof buf, 0);
            if (n <= 0)
                break;
            in.append(buf, n);
        }
        return in;
    }

    // True when the peer closed the connection within the time.
    bool closedByPeer(int timeoutMs)
    {
        pollfd p{m_fd, POLLIN, 0};
        char c;
        return ::poll(&p, 1, timeoutMs) > 0 && ::recv(m_fd, &c, 1, MSG_PEEK) <= 0;
    }

    // Segments this side had to send again (a SYN included): on loopback only a peer that
    // dropped them, e.g. from a full accept queue, causes any.
    int retransmissions() const
    {
        tcp_info info{};
        socklen_t len = sizeof info;
        return ::getsockopt(m_fd, IPPROTO_TCP, TCP_INFO, &info, &len) == 0 ? static_cast<int>(info.tcpi_total_retrans) : -1;
    }

    static int status(const QByteArray &response)
    {
        return response.startsWith("HTTP/1.1 ") ? response.mid(9, 3).toInt() : 0;
    }
    static QByteArray body(const QByteArray &response)
    {
        const qsizetype end = response.indexOf("\r\n\r\n");
        return end < 0 ? QByteArray() : response.mid(end + 4);
    }

    static QByteArray post(const QByteArray &path, const QByteArray &body, const QByteArray &extraHeaders = {})
    {
        return "POST " + path + " HTTP/1.1\r\nHost: service\r\nContent-Type: application/json\r\nContent-Length: "
            + QByteArray::number(body.size()) + "\r\n" + extraHeaders + "\r\n" + body;
    }

private:
    static bool complete(const QByteArray &in)
    {
        const qsizetype end = in.indexOf("\r\n\r\n");
        if (end < 0)
            return false;
        const QByteArray head = in.left(end).toLower();
        const qsizetype at = head.indexOf("content-length: ");
        if (at < 0)
            return true;
        const qsizetype eol = head.indexOf("\r\n", at);
        const qsizetype length = head.mid(at + 16, eol < 0 ? -1 : eol - at - 16).trimmed().toLongLong();
        return in.size() - end - 4 >= length;
    }

    int m_fd = -1;
    bool m_connected = false;
};
