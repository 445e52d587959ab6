/*
 * Runs in the test's own event loop: bytes from a socket collect in one buffer per connection
 * until parse() finds a whole request, which is recorded in requests and passed to answer(). That
 * takes the front entry of m_script, so replies match requests by order of arrival across
 * connections, not by path, and have to be queued beforehand. An entry is a finished reply, an
 * empty array for silence, or the kHold marker, which parks the socket in m_held until release()
 * answers it.
 */
#pragma once
// A loopback HTTP server for the request layer's tests: records each request and answers
// with the next scripted reply (raw bytes), holds the connection without answering, or holds
// it until the test releases the answer.
#include <QByteArray>
#include <QList>
#include <QPair>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>

#include <deque>

struct RecordedRequest {
    QByteArray method;
    QByteArray path;
    QList<QPair<QByteArray, QByteArray>> headers; // names as sent
    QByteArray body;

    // Tells a header sent with an empty value from one that was not sent; header() gives an empty
    // array for both.
    bool hasHeader(const QByteArray &name) const
    {
        for (const auto &h : headers)
            if (h.first.compare(name, Qt::CaseInsensitive) == 0)
                return true;
        return false;
    }
    // The first match wins when a name was sent twice; the later values remain in headers.
    QByteArray header(const QByteArray &name) const
    {
        for (const auto &h : headers)
            if (h.first.compare(name, Qt::CaseInsensitive) == 0)
                return h.second;
        return {};
    }
};

class ScriptedHttpServer
{
public:
    ScriptedHttpServer()
    {
        // Port 0 lets the system pick a free port, which baseURL() reads back.
        m_server.listen(QHostAddress::LocalHost, 0);
        QObject::connect(&m_server, &QTcpServer::newConnection, &m_server, [this] {
            while (QTcpSocket *socket = m_server.nextPendingConnection()) {
                // The lambda shares ownership of the buffer, so a partial request survives from
                // one readyRead to the next.
                auto buffer = std::make_shared<QByteArray>();
                QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket, buffer] {
                    buffer->append(socket->readAll());
                    RecordedRequest request;
                    if (!parse(*buffer, &request))
                        return;
                    buffer->clear();
                    // Recorded before answering, so a test can inspect requests that are held or
                    // left in silence too.
                    requests.append(request);
                    answer(socket);
                });
                QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            }
        });
    }

    // The base URL of this server, like the service's: "http://127.0.0.1:<port>/v1".
    QString baseURL() const { return QStringLiteral("http://127.0.0.1:%1/v1").arg(m_server.serverPort()); }

    // Queues a reply: status, extra header lines ("Name: value"), body.
    void reply(int status, const QByteArray &body, const QList<QByteArray> &headerLines = {})
    {
        m_script.push_back(build(status, body, headerLines));
    }
    void replyJson(const QByteArray &body, const QList<QByteArray> &headerLines = {}) { reply(200, body, headerLines); }
    // Queues "no answer": the connection stays open and silent.
    void silence() { m_script.push_back(QByteArray()); }
    // Queues "answer later": the connection stays open until release() answers it.
    void hold() { m_script.push_back(kHold); }
    // Answers the oldest held connection that is still open; false when there is none.
    bool release(int status, const QByteArray &body, const QList<QByteArray> &headerLines = {})
    {
        while (!m_held.empty()) {
            QPointer<QTcpSocket> socket = m_held.front();
            m_held.pop_front();
            // A socket that closed meanwhile was deleted, which nulls its QPointer; it is skipped
            // without using up the answer.
            if (!socket)
                continue;
            socket->write(build(status, body, headerLines));
            // Pending bytes are still written before the connection closes.
            socket->disconnectFromHost();
            return true;
        }
        return false;
    }

    QList<RecordedRequest> requests;

private:
    // Cannot be confused with a reply, since build() starts each of them with "HTTP/1.1 ".
    static constexpr const char *kHold = "hold";

    static QByteArray build(int status, const QByteArray &body, const QList<QByteArray> &headerLines)
    {
        QByteArray raw = "HTTP/1.1 " + QByteArray::number(status) + " X\r\n";
        for (const QByteArray &line : headerLines)
            raw += line + "\r\n";
        raw += "Content-Type: application/json\r\nContent-Length: " + QByteArray::number(body.size())
            + "\r\nConnection: close\r\n\r\n" + body;
        return raw;
    }

    // False means more bytes are needed; out may be partly filled by then, so the caller passes a
    // fresh record each time. Without a Content-Length the body counts as empty.
    static bool parse(const QByteArray &buffer, RecordedRequest *out)
    {
        const qsizetype end = buffer.indexOf("\r\n\r\n");
        if (end < 0)
            return false;
        const QList<QByteArray> lines = buffer.left(end).split('\n');
        const QList<QByteArray> first = lines.value(0).trimmed().split(' ');
        out->method = first.value(0);
        out->path = first.value(1);
        qsizetype length = 0;
        for (qsizetype i = 1; i < lines.size(); ++i) {
            const QByteArray line = lines[i].trimmed();
            const qsizetype colon = line.indexOf(':');
            if (colon <= 0)
                continue;
            const QByteArray name = line.left(colon);
            const QByteArray value = line.mid(colon + 1).trimmed();
            out->headers.append({name, value});
            if (name.compare("content-length", Qt::CaseInsensitive) == 0)
                length = value.toLongLong();
        }
        // With the blank line's CRLFs starting at offset 80 and a length of 5, the request is
        // complete at 80 + 4 + 5 = 89 bytes.
        if (buffer.size() < end + 4 + length)
            return false;
        out->body = buffer.mid(end + 4, length);
        return true;
    }

    void answer(QTcpSocket *socket)
    {
        // The fallback goes into the empty queue and is taken out again just below, so an
        // unscripted request fails at once instead of hanging.
        if (m_script.empty())
            reply(500, "no scripted reply");
        const QByteArray raw = m_script.front();
        m_script.pop_front();
        if (raw.isEmpty())
            return; // silence
        if (raw == kHold) {
            m_held.push_back(socket);
            return;
        }
        socket->write(raw);
        socket->disconnectFromHost();
    }

    QTcpServer m_server;
    std::deque<QByteArray> m_script;
    std::deque<QPointer<QTcpSocket>> m_held;
};
