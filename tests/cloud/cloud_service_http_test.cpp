// The reference service's HTTP layer probed over raw sockets: requests whose framing a proxy and
// the service could read differently are refused and their connection closed, the bodies in
// flight share one memory budget, and a burst of connections below the cap is answered in full.
#include "cloud/RawHttp.h"
#include "cloud/ReferenceService.h"

#include "ServiceRequestFuzz.h"

#include <gtest/gtest.h>

#include <QJsonDocument>
#include <QJsonObject>

#include <atomic>
#include <memory>
#include <thread>
#include <vector>

namespace {

constexpr int kDriverVersionOk = 0;

QByteArray versionBody()
{
    return R"({"versionType":"mac_zr420s"})";
}

// The head of a request for driver/version, with the given framing header lines.
QByteArray head(const QByteArray &fields, const QByteArray &requestLine = "POST /v1/driver/version HTTP/1.1")
{
    return requestLine + "\r\nHost: s\r\n" + fields + "\r\n";
}

QByteArray chunked(const QByteArray &chunks)
{
    return head("Transfer-Encoding: chunked\r\n") + chunks;
}

// A request smuggled inside another's body: answered only if the framing was misread.
const QByteArray kSmuggled = "POST /v1/driver/version HTTP/1.1\r\nHost: s\r\nContent-Length: 2\r\n\r\n{}";

struct FramingCase {
    const char *name;
    QByteArray bytes;
    int status;
};

std::vector<FramingCase> refusedFraming()
{
    const QByteArray body = versionBody();
    const QByteArray length = QByteArray::number(body.size());
    return {
        {"two different Content-Length", head("Content-Length: " + length + "\r\nContent-Length: 3\r\n") + body, 400},
        {"two equal Content-Length", head("Content-Length: " + length + "\r\nContent-Length: " + length + "\r\n") + body, 400},
        {"Content-Length as a list", head("Content-Length: " + length + ", " + length + "\r\n") + body, 400},
        {"signed Content-Length", head("Content-Length: +" + length + "\r\n") + body, 400},
        {"bare CR in a header value", head("X-Note: a\rb\r\nContent-Length: " + length + "\r\n") + body, 400},
        {"NUL in a header value", head(QByteArray("X-Note: a\0b\r\n", sizeof "X-Note: a\0b\r\n" - 1) + "Content-Length: " + length + "\r\n") + body, 400},
        {"bare LF ending a header line", head("X-Note: a\nContent-Length: " + length + "\r\n") + body, 400},
        {"Content-Length and Transfer-Encoding", head("Content-Length: 4\r\nTransfer-Encoding: chunked\r\n") + "0\r\n\r\n" + kSmuggled, 400},
        {"folded header line", head("X-Note: a\r\n b\r\nContent-Length: " + length + "\r\n") + body, 400},
        {"whitespace before the colon", head("Content-Length : " + length + "\r\n") + body, 400},
        {"whitespace before the first header", "POST /v1/driver/version HTTP/1.1\r\n Host: s\r\nContent-Length: " + length + "\r\n\r\n" + body, 400},
        {"chunked not last", head("Transfer-Encoding: chunked, identity\r\n") + "0\r\n\r\n", 400},
        {"chunked twice", head("Transfer-Encoding: chunked\r\nTransfer-Encoding: chunked\r\n") + "0\r\n\r\n", 400},
        {"chunked with padding", head("Transfer-Encoding: ,chunked\r\n") + "0\r\n\r\n" + kSmuggled, 400},
        {"an unknown coding before chunked", head("Transfer-Encoding: gzip, chunked\r\n") + "0\r\n\r\n", 501},
        {"Transfer-Encoding in HTTP/1.0", head("Transfer-Encoding: chunked\r\n", "POST /v1/driver/version HTTP/1.0") + "0\r\n\r\n", 400},
        {"chunk size with 0x", chunked("0x2\r\n{}\r\n0\r\n\r\n"), 400},
        {"chunk size with a sign", chunked("+2\r\n{}\r\n0\r\n\r\n"), 400},
        {"chunk size after a space", chunked(" 2\r\n{}\r\n0\r\n\r\n"), 400},
        {"chunk size with trailing text", chunked("2 zz\r\n{}\r\n0\r\n\r\n"), 400},
        {"chunk size too large", chunked("10000000000000000\r\n{}\r\n0\r\n\r\n"), 400},
        {"chunk size line with a bare LF", chunked("2\n{}\r\n0\r\n\r\n"), 400},
        {"chunk data longer than its size", chunked("2\r\n{}XX\r\n0\r\n\r\n") + kSmuggled, 400},
        {"chunk extension with a bare LF", chunked("2;a\nb\r\n{}\r\n0\r\n\r\n"), 400},
        {"two spaces in the request line", head("Content-Length: 0\r\n", "POST  /v1/driver/version HTTP/1.1"), 400},
        {"unknown method", head("Content-Length: 0\r\n", "BREW /v1/driver/version HTTP/1.1"), 501},
        {"unknown method with a body", head("Content-Length: " + QByteArray::number(kSmuggled.size()) + "\r\n",
                                            "BREW /v1/driver/version HTTP/1.1") + kSmuggled, 501},
        {"HTTP/2.0", head("Content-Length: 0\r\n", "POST /v1/driver/version HTTP/2.0"), 505},
        {"request line too long", head("Content-Length: 0\r\n", "POST /v1/" + QByteArray(9000, 'a') + " HTTP/1.1"), 414},
        {"header line too long", head("X-Note: " + QByteArray(9000, 'a') + "\r\nContent-Length: 0\r\n"), 431},
    };
}

class ServiceHttp : public ::testing::Test
{
protected:
    void start(const QStringList &arguments = {})
    {
        service = std::make_unique<ReferenceService>(arguments);
        ASSERT_TRUE(service->isRunning()) << "the reference service did not start";
    }

    int versionCode(const QByteArray &response)
    {
        return QJsonDocument::fromJson(RawConnection::body(response)).object().value("code").toInt(-1);
    }

    std::unique_ptr<ReferenceService> service;
};

TEST_F(ServiceHttp, AmbiguousFramingIsRefusedAndTheConnectionClosed)
{
    start();
    for (const FramingCase &c : refusedFraming()) {
        SCOPED_TRACE(c.name);
        RawConnection connection(service->port());
        ASSERT_TRUE(connection.connected());
        connection.send(c.bytes);
        const QByteArray response = connection.readResponse();
        EXPECT_EQ(RawConnection::status(response), c.status) << response.left(200).constData();
        // One answer and the end of the connection: nothing after the refused request is served.
        EXPECT_TRUE(connection.closedByPeer(3000));
        EXPECT_EQ(response.count("HTTP/1.1 "), 1);
    }
}

TEST_F(ServiceHttp, WellFramedRequestsAreServedOnOneConnection)
{
    start();
    const QByteArray body = versionBody();
    // Chunked with an extension and in pieces; with a length; with an empty line before it (which
    // HTTP/1.1 asks servers to skip); pipelined in one send on one connection.
    const QByteArray requests = chunked("5;piece=1\r\n" + body.left(5) + "\r\n" + QByteArray::number(body.size() - 5, 16)
                                        + "\r\n" + body.mid(5) + "\r\n0\r\n\r\n")
        + "\r\n" + RawConnection::post("/v1/driver/version", body)
        + head("Transfer-Encoding: CHUNKED\r\nX-Obs-Text: caf\xc3\xa9\t\r\n") + QByteArray::number(body.size(), 16) + "\r\n"
        + body + "\r\n0\r\n\r\n";
    RawConnection connection(service->port());
    ASSERT_TRUE(connection.send(requests));
    QByteArray answers;
    for (int i = 0; i < 10 && answers.count("HTTP/1.1 ") < 3; ++i)
        answers += connection.readResponse(1000);
    EXPECT_EQ(answers.count("HTTP/1.1 200 OK"), 3) << answers.constData();
    EXPECT_EQ(answers.count(R"({"code":0,)"), 3);
    EXPECT_FALSE(connection.closedByPeer(200));
}

TEST_F(ServiceHttp, FramingChecksHoldForTheFuzzEntryOnKnownInputs)
{
    // The checks agree with themselves on every request above, byte by byte and whole.
    for (const FramingCase &c : refusedFraming())
        EXPECT_EQ(vxFuzzServiceRequest(reinterpret_cast<const uint8_t *>(c.bytes.constData()), c.bytes.size()), 0);
    const QByteArray good = chunked("2\r\n{}\r\n0\r\nX-Trailer: t\r\n\r\n") + kSmuggled;
    EXPECT_EQ(vxFuzzServiceRequest(reinterpret_cast<const uint8_t *>(good.constData()), good.size()), 0);
}

// ---- Memory of bodies in flight -----------------------------------------------------------

// A save of `bytes` whose head and first part are sent; the rest waits for finish().
class HeldSave
{
public:
    HeldSave(quint16 port, int bytes)
        : m_connection(port),
          m_request(RawConnection::post("/v1/driver/config2/save",
                                        R"({"configType":"mac_zr420s","filePath":"","configContent":")"
                                            + QByteArray(bytes - 64, 'x') + R"("})"))
    {
        m_connection.send(m_request.left(m_request.indexOf("\r\n\r\n") + 4 + 1024));
    }
    QByteArray finish()
    {
        m_connection.send(m_request.mid(m_request.indexOf("\r\n\r\n") + 4 + 1024));
        return m_connection.readResponse(20000);
    }
    QByteArray answerSoFar() { return m_connection.readResponse(3000); }

private:
    RawConnection m_connection;
    QByteArray m_request;
};

TEST_F(ServiceHttp, BodiesBeyondTheMemoryBudgetAreRefusedUntilThereIsRoom)
{
    // Each body is charged with the copies its handling makes: two of these fit, three do not.
    start({"--body-memory-budget", "40"});
    constexpr int kBody = 4 * 1024 * 1024;
    auto first = std::make_unique<HeldSave>(service->port(), kBody);
    auto second = std::make_unique<HeldSave>(service->port(), kBody);
    std::this_thread::sleep_for(std::chrono::milliseconds(300)); // both are being read

    // A third body does not fit beside them: refused before it is read, with a hint to retry.
    HeldSave third(service->port(), kBody);
    const QByteArray refused = third.answerSoFar();
    EXPECT_EQ(RawConnection::status(refused), 503) << refused.left(200).constData();
    EXPECT_TRUE(refused.contains("Retry-After: 1"));
    // Small requests go on meanwhile.
    RawConnection small(service->port());
    small.send(RawConnection::post("/v1/driver/version", versionBody()));
    EXPECT_EQ(versionCode(small.readResponse()), kDriverVersionOk);

    // The bodies within the budget are read and answered in full.
    for (auto *held : {first.get(), second.get()}) {
        const QByteArray answer = held->finish();
        EXPECT_EQ(RawConnection::status(answer), 200) << answer.left(200).constData();
        EXPECT_GT(versionCode(answer), 0); // refused by the service itself: nobody signed in
    }
    first.reset();
    second.reset();
    // Their part of the budget came back.
    HeldSave again(service->port(), kBody);
    EXPECT_EQ(RawConnection::status(again.finish()), 200);
}

// ---- Bursts of connections ----------------------------------------------------------------

// What matters is how connections are accepted, so the requests are cheap ones: a burst of
// sign-ins meets the same queue, only slower to answer.
TEST_F(ServiceHttp, ABurstOfConnectionsBelowTheCapIsAcceptedAndAnsweredInFull)
{
    start();
    constexpr int kClients = 60; // the cap is 64 per address
    for (int round = 0; round < 5; ++round) {
        SCOPED_TRACE(round);
        std::atomic<int> ready{0}, answered{0}, retransmitted{0};
        std::atomic<bool> go{false};
        std::vector<std::thread> clients;
        for (int i = 0; i < kClients; ++i) {
            clients.emplace_back([&] {
                ++ready;
                while (!go)
                    std::this_thread::yield();
                RawConnection c(service->port());
                if (c.connected() && c.send(RawConnection::post("/v1/driver/version", versionBody()))
                    && versionCode(c.readResponse(20000)) == kDriverVersionOk)
                    ++answered;
                // A connection the service's queue had no room for is dropped or reset.
                if (c.retransmissions() != 0)
                    ++retransmitted;
            });
        }
        while (ready < kClients)
            std::this_thread::yield();
        go = true;
        for (std::thread &t : clients)
            t.join();
        EXPECT_EQ(answered.load(), kClients);
        EXPECT_EQ(retransmitted.load(), 0);
        // The connections of this round are let go before the next.
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
    }
}

} // namespace
