// Requests sent by a child process (the built vexlo in its helper role): what reaches the server
// and what comes back are the bytes of an in-process request; a child that cannot start, dies or
// answers nonsense; and the update check going through it as the window does.
#include "cloud/OutputCapture.h"
#include "cloud/ReferenceService.h"
#include "cloud/ScriptedHttpServer.h"

#include "cloud/VXHttpChildTransport.h"
#include "cloud/VXServiceURL.h"
#include "cloud/VXUpdateTool.h"
#include "fakes/FakeUserNotifier.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <QSettings>

#include <optional>

namespace {

QString vexlo()
{
    return qEnvironmentVariable("VX_BINARY_DIR") + QStringLiteral("/src/vexlo");
}

// The helper argument is passed whatever the program is, so /bin/echo receives it as well.
VXHttpChildTransport childTransport(const QString &program = vexlo())
{
    return VXHttpChildTransport(program, {QString::fromLatin1(VXHttpChildTransport::kChildArgument)});
}

// An empty result means the callback never ran, which is different from an answer marked
// unanswered. The wait lasts 5 seconds longer than the request's own limit, so a timeout of 500 ms
// is given 5500 ms to be reported.
std::optional<VXHttpAnswer> post(VXHttpTransport &transport, const QUrl &url, const VXHttpHeaders &headers,
                                 const QByteArray &body, int timeoutMs = 5000)
{
    std::optional<VXHttpAnswer> result;
    transport.post(url, headers, body, timeoutMs, [&](const VXHttpAnswer &answer) { result = answer; });
    vxtest::waitUntil([&] { return result.has_value(); }, timeoutMs + 5000);
    return result;
}

TEST(VXHttpChildTransport, CarriesTheRequestAndTheAnswerByteForByte)
{
    ScriptedHttpServer server;
    static const char rawAnswer[] = "{\"code\":0,\"data\":\"\xe4\xbd\xa0\\u0000\"}\x01";
    // The explicit size drops only the terminating zero of the literal.
    const QByteArray answerBody(rawAnswer, sizeof rawAnswer - 1);
    server.reply(201, answerBody, {"Authorization: abc", "Authorization: def", "X-Extra: one two"});
    auto transport = childTransport();
    static const char rawBody[] = "{\"email\":\"a@b.c\"}\n\x00\xff";
    // Here the size is essential: the body contains a zero byte, and a QByteArray built from the
    // bare pointer would end there and lose the last byte.
    const QByteArray body(rawBody, sizeof rawBody - 1);
    const auto answer = post(transport, QUrl(server.baseURL() + "/user/login"),
                             {{"lang", "en"}, {"authorization", "token with spaces"}, {"Content-Type", "application/json"}},
                             body);
    ASSERT_TRUE(answer);
    // Exactly one request also rules out that the child and this process both sent it.
    ASSERT_EQ(server.requests.size(), 1);
    const RecordedRequest &request = server.requests[0];
    EXPECT_EQ(request.method, "POST");
    EXPECT_EQ(request.path, "/v1/user/login");
    EXPECT_EQ(request.header("lang"), "en");
    EXPECT_EQ(request.header("authorization"), "token with spaces");
    EXPECT_EQ(request.body, body);

    EXPECT_TRUE(answer->answered);
    EXPECT_TRUE(answer->complete);
    EXPECT_EQ(answer->status, 201);
    EXPECT_EQ(answer->body, answerBody);
    bool sawJoined = false;
    for (const auto &[name, value] : answer->headers) {
        // Field names are compared without regard to case, as HTTP defines them. Two separate
        // fields would fail, since the last value seen decides and neither abc nor def equals the
        // joined text.
        if (name.compare("authorization", Qt::CaseInsensitive) == 0)
            sawJoined = value == "abc, def";
    }
    EXPECT_TRUE(sawJoined) << "a repeated field comes joined, as in this process";
}

TEST(VXHttpChildTransport, NoAnswerInTimeIsUnanswered)
{
    ScriptedHttpServer server;
    server.silence();
    auto transport = childTransport();
    // The callback still has to come after the 500 ms; only the answer inside it is empty, with
    // status 0.
    const auto answer = post(transport, QUrl(server.baseURL() + "/driver/version"), {}, "{}", 500);
    ASSERT_TRUE(answer);
    EXPECT_FALSE(answer->answered);
    EXPECT_EQ(answer->status, 0);
}

TEST(VXHttpChildTransport, AChildThatCannotStartSendsInThisProcessOneThatFailsIsUnanswered)
{
    struct Case {
        const char *program;
        bool reachesServer;
    };
    // A child that never started cannot have sent anything, so sending from this process cannot
    // duplicate the request. Once a program has run, its failure is reported and nothing is sent
    // again.
    const Case cases[] = {
        {"/nonexistent/vexlo", true}, // in this process instead
        {"/bin/echo", false},         // exits 0 with no answer of ours
        {"/bin/false", false},        // fails
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.program);
        ScriptedHttpServer server;
        server.replyJson("{\"code\":0}");
        auto transport = childTransport(QString::fromLatin1(c.program));
        const auto answer = post(transport, QUrl(server.baseURL() + "/driver/version"), {}, "{}");
        ASSERT_TRUE(answer);
        EXPECT_EQ(answer->answered, c.reachesServer);
        // The server would answer in each case, so a count of 0 shows that no fallback request was
        // made.
        EXPECT_EQ(server.requests.size(), c.reachesServer ? 1 : 0);
    }
}

TEST(VXHttpChildTransport, TheUpdateCheckThroughAChildLogsAndAnnounces)
{
    QSettings().setValue(QStringLiteral("AppleLanguages"), QStringList{QStringLiteral("en-GB")});
    FakeUserNotifier notifier;
    // Declared after the notifier it refers to, so it is destroyed first.
    VXScopedBackend<VXUserNotifier> notifierBackend{notifier};
    ReferenceService service({"--driver-version", "1.0.10", "--download-url", "https://dl.example.com/vexlo"});
    ASSERT_TRUE(service.isRunning());
    ASSERT_TRUE(VXServiceURL::configure({"vexlo", "--service-url", service.baseURL()}));
    auto transport = childTransport();
    // The shared pointer refers to a local object. It is cleared again before the first ASSERT
    // that follows, which could otherwise leave the test with the pointer dangling.
    VXHttpTransport::setShared(&transport);
    // The tool is one shared instance, so state from an earlier check has to go first.
    VXUpdateTool::sharedVXUpdateTool()->resetForTesting();
    OutputCapture capture;
    VXUpdateTool::sharedVXUpdateTool()->checkForUpdates();
    vxtest::waitUntil([&] { return !notifier.delivered.isEmpty(); }, 10000);
    VXHttpTransport::setShared(nullptr);
    // Splitting into lines demands a line that is exactly 1111, not one that merely contains it.
    EXPECT_TRUE(capture.text().split('\n').contains("1111"));
    ASSERT_EQ(notifier.delivered.size(), 1);
    EXPECT_EQ(notifier.delivered[0].informativeText, "An updated version is available. Please click and download.");
    EXPECT_EQ(VXUpdateTool::sharedVXUpdateTool()->url(), QUrl("https://dl.example.com/vexlo"));
}

} // namespace
