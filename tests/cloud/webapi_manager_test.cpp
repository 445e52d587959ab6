// The request layer against a scripted loopback server: the envelope and failure rules, the
// request it sends, the token pick-up, and exactly one callback in every case.
#include "cloud/CallbackRecorder.h"
#include "cloud/OutputCapture.h"
#include "cloud/ScriptedHttpServer.h"

#include "cloud/VXServiceURL.h"
#include "cloud/WebAPI.h"
#include "cloud/WebAPIManager.h"
#include "fakes/VXMemoryCredentialStore.h"
#include "store/VXUserInfoTool.h"
#include "util/VXLog.h"
#include "util/VXTexts.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonObject>
#include <QSettings>
#include <QThread>

namespace {

class WebAPIManagerTest : public ::testing::Test
{
protected:
    VXScopedBackend<VXCredentialStore> credentials{std::make_shared<VXMemoryCredentialStore>()};

    void SetUp() override
    {
        VXUserInfoTool::load();
        QSettings().setValue(QStringLiteral("AppleLanguages"), QStringList{QStringLiteral("en-US")});
        VXResetLanguageCacheForTesting();
        WebAPIManager::resetLanguageCodeForTesting();
        ASSERT_TRUE(VXServiceURL::configure({"vexlo", "--service-url", server.baseURL()}));
    }

    // The user store's token, handed over as the endpoints hand it.
    static WebAPIToken userToken() { return WebAPI::userToken(); }

    CallbackRecorder send(const QString &path, std::optional<WebAPIParams> params = WebAPIParams{},
                          bool auth = false)
    {
        CallbackRecorder r;
        WebAPIManager::sendRequestWithId(this, path, params, auth, r.onSuccess(), r.onFailure(), userToken());
        EXPECT_TRUE(r.waitForOne()) << qPrintable(path) << " calls: " << r.calls();
        return r;
    }

    void TearDown() override
    {
        VXLogSetMask(0);
    }

    ScriptedHttpServer server;
};

TEST_F(WebAPIManagerTest, EnvelopeAndStatusDecideTheOneCallback)
{
    struct Case {
        int status;
        QByteArray body;
        bool success;
        int code;
        QString message;
    };
    const QString failed = QStringLiteral("Request failed.");
    const Case cases[] = {
        {200, R"({"code":0,"msg":"ok","data":{"nickname":"n"}})", true, 0, {}},
        {200, R"({"code":0})", true, 0, {}},
        {200, R"({"code":"0","msg":"text code"})", false, 0, "text code"},
        {200, R"({"code":7,"msg":"bad"})", false, 7, "bad"},
        {200, R"({"code":-5,"msg":"negative"})", false, -5, "negative"},
        {200, R"({"code":7,"msg":5})", false, 7, ""},
        {200, R"({"msg":"no code","data":{}})", false, 0, "no code"},
        {200, R"({"code":true,"msg":"m"})", false, 0, "m"},
        // Codes that only truncate to 0 are no success.
        {200, R"({"code":4294967296,"msg":"wide"})", false, 0, "wide"},
        {200, R"({"code":0.5,"msg":"half"})", false, 0, "half"},
        {200, "<html><body>Bad gateway</body></html>", false, -1, failed},
        {200, "", false, -1, failed},
        {500, R"({"code":0,"data":{}})", false, 500, failed},
        {404, "not here", false, 404, failed},
        {204, "", false, -1, failed},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.body.toStdString() + " status " + std::to_string(c.status));
        server.reply(c.status, c.body);
        bool onMainThread = false;
        CallbackRecorder r;
        WebAPIManager::sendRequestWithId(
            this, QStringLiteral("user/login"), WebAPIParams{}, false,
            [&](const QJsonValue &d) {
                onMainThread = QThread::currentThread() == qApp->thread();
                r.onSuccess()(d);
            },
            [&](int code, const QString &m) {
                onMainThread = QThread::currentThread() == qApp->thread();
                r.onFailure()(code, m);
            });
        ASSERT_TRUE(r.waitForOne()) << "calls: " << r.calls();
        EXPECT_TRUE(onMainThread);
        EXPECT_EQ(r.successes, c.success ? 1 : 0);
        if (!c.success) {
            EXPECT_EQ(r.code, c.code);
            EXPECT_EQ(r.message, c.message);
        }
    }
}

TEST_F(WebAPIManagerTest, SuccessHandsOverDataAsParsedAndNothingWhenAbsent)
{
    server.replyJson(R"({"code":0,"data":{"nickname":"Ann"}})");
    EXPECT_EQ(send("user/login").data.toObject().value("nickname").toString(), "Ann");
    server.replyJson(R"({"code":0,"data":[1,2]})");
    EXPECT_EQ(send("user/login").data.toArray().size(), 2);
    server.replyJson(R"({"code":0,"data":null})");
    EXPECT_TRUE(send("user/login").data.isNull());
    server.replyJson(R"({"code":0})");
    EXPECT_TRUE(send("user/login").data.isUndefined());
}

TEST_F(WebAPIManagerTest, SendsPostWithOrderedJsonBodyAndLanguageHeader)
{
    server.replyJson(R"({"code":0,"data":{"nickname":"n"}})");
    CallbackRecorder r;
    WebAPI::user_login(this, "ann@example.com", QString(), [&](const Ret_user_login &) { ++r.successes; },
                       r.onFailure());
    ASSERT_TRUE(r.waitForOne());
    ASSERT_EQ(server.requests.size(), 1);
    const RecordedRequest &req = server.requests[0];
    EXPECT_EQ(req.method, "POST");
    EXPECT_EQ(req.path, "/v1/user/login");
    EXPECT_EQ(req.body, R"({"email":"ann@example.com","password":""})");
    EXPECT_EQ(req.header("content-type"), "application/json");
    EXPECT_EQ(req.header("lang"), "en");
    EXPECT_FALSE(req.hasHeader("authorization"));

    server.replyJson(R"({"code":0,"data":{}})");
    r = CallbackRecorder();
    WebAPI::user_register(this, "a\"b@example.com", "Nick \u00e9", "p", "q", nullptr, r.onFailure());
    vxtest::waitUntil([&] { return server.requests.size() == 2; });
    EXPECT_EQ(server.requests[1].body,
              QByteArray(R"({"email":"a\"b@example.com","nickname":"Nick )") + QString("\u00e9").toUtf8()
                  + R"(","password":"p","rePassword":"q"})");

    // An endpoint without parameters sends an empty body.
    server.replyJson(R"({"code":0,"data":{}})");
    WebAPI::driver_config_get(this, nullptr, nullptr);
    vxtest::waitUntil([&] { return server.requests.size() == 3; });
    EXPECT_EQ(server.requests[2].path, "/v1/driver/config/get");
    EXPECT_TRUE(server.requests[2].body.isEmpty());
}

TEST_F(WebAPIManagerTest, AuthorizationHeaderCarriesTheStoredTokenOnlyWhenAsked)
{
    // Never signed in: no header even though the endpoint needs one.
    server.replyJson(R"({"code":0})");
    send("driver/config2/get", WebAPIParams{}, true);
    EXPECT_FALSE(server.requests.last().hasHeader("authorization"));

    VXUserInfoTool::saveToken("tok-123");
    server.replyJson(R"({"code":0})");
    send("driver/config2/get", WebAPIParams{}, true);
    EXPECT_EQ(server.requests.last().header("authorization"), "tok-123");
    server.replyJson(R"({"code":0})");
    send("driver/version", WebAPIParams{}, false);
    EXPECT_FALSE(server.requests.last().hasHeader("authorization"));

    // Signed out: the empty token is still sent, as an empty value.
    VXUserInfoTool::saveToken("");
    server.replyJson(R"({"code":0})");
    send("driver/config2/get", WebAPIParams{}, true);
    EXPECT_TRUE(server.requests.last().hasHeader("authorization"));
    EXPECT_EQ(server.requests.last().header("authorization"), "");
}

TEST_F(WebAPIManagerTest, TokenIsPickedUpFromEvery2xxAnswerEvenAFailingOne)
{
    server.replyJson(R"({"code":3,"msg":"nope"})", {"authorization: from-failure"});
    EXPECT_EQ(send("user/login").failures, 1);
    EXPECT_EQ(VXUserInfoTool::token(), "from-failure");

    server.replyJson(R"({"code":0})", {"Authorization: capital"});
    send("user/login");
    EXPECT_EQ(VXUserInfoTool::token(), "capital");

    // An empty header value keeps the stored token; so does an HTTP failure.
    server.replyJson(R"({"code":0})", {"Authorization: "});
    send("user/login");
    server.reply(500, "{}", {"authorization: from-500"});
    send("user/login");
    EXPECT_EQ(VXUserInfoTool::token(), "capital");

    server.replyJson(R"({"code":0})", {"Authorization: upper", "authorization: lower"});
    send("user/login");
    EXPECT_EQ(VXUserInfoTool::token(), "lower");
}

// The token is the last non-empty field, whatever its case, stored as it was sent.
TEST_F(WebAPIManagerTest, TokenIsTheLastNonEmptyAuthorizationFieldTakenWhole)
{
    struct Case {
        QList<QByteArray> headers;
        QString token;
    };
    const Case cases[] = {
        {{"Authorization: Bearer a=1,b=2 c,d"}, "Bearer a=1,b=2 c,d"},
        {{"authorization: tok,,en with  blanks,"}, "tok,,en with  blanks,"},
        {{"Authorization: first,1", "authorization: second 2"}, "second 2"},
        {{"authorization: second 2", "Authorization: first,1"}, "first,1"},
        {{"Authorization: kept,x", "X-Other: y", "authorization: "}, "kept,x"},
        {{"authorization: ", "Authorization: after-empty"}, "after-empty"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.headers.join(" | ").toStdString());
        VXUserInfoTool::saveToken("old");
        server.replyJson(R"({"code":0})", c.headers);
        send("user/login");
        EXPECT_EQ(VXUserInfoTool::token(), c.token);
    }
}

TEST_F(WebAPIManagerTest, NoAnswerTimesOutWithCodeZero)
{
    WebAPIManager::setTimeoutMsForTesting(400);
    server.silence();
    const CallbackRecorder r = send("user/login");
    EXPECT_EQ(r.failures, 1);
    EXPECT_EQ(r.code, 0);
    EXPECT_EQ(r.message, "Request failed.");
}

TEST_F(WebAPIManagerTest, RefusedConnectionFailsWithCodeZero)
{
    quint16 port = 0;
    {
        QTcpServer probe;
        ASSERT_TRUE(probe.listen(QHostAddress::LocalHost, 0));
        port = probe.serverPort();
    }
    ASSERT_TRUE(VXServiceURL::configure({"vexlo", "--service-url", QString("http://127.0.0.1:%1/v1").arg(port)}));
    const CallbackRecorder r = send("user/login");
    EXPECT_EQ(r.failures, 1);
    EXPECT_EQ(r.code, 0);
    EXPECT_EQ(r.message, "Request failed.");
}

TEST_F(WebAPIManagerTest, LanguageIsDecidedOnceFromThePreferredLanguages)
{
    QSettings().setValue(QStringLiteral("AppleLanguages"), QStringList{QStringLiteral("zh-Hans-CN")});
    VXResetLanguageCacheForTesting();
    WebAPIManager::resetLanguageCodeForTesting();
    server.reply(502, "");
    const CallbackRecorder r = send("user/login");
    EXPECT_EQ(server.requests.last().header("lang"), "cn");
    EXPECT_EQ(r.message, QString::fromUtf8("请求失败"));

    QSettings().setValue(QStringLiteral("AppleLanguages"), QStringList{QStringLiteral("en-US")});
    server.replyJson(R"({"code":0})");
    send("user/login");
    EXPECT_EQ(server.requests.last().header("lang"), "cn");
}

TEST_F(WebAPIManagerTest, LatestVersionsComeAsAListWhateverDataHolds)
{
    struct Case {
        QByteArray body;
        QStringList versions;
    };
    const Case cases[] = {
        {R"({"code":0,"data":[{"version":"1.0.3","downloadUrl":"https://a"},"x",{"version":2}]})", {"1.0.3", "", ""}},
        {R"({"code":0,"data":{"version":"1.0.3"}})", {}},
        {R"({"code":0,"data":[]})", {}},
        {R"({"code":0})", {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.body.toStdString());
        server.replyJson(c.body);
        CallbackRecorder r;
        QStringList versions;
        WebAPI::driver_latest_version(
            this,
            [&](const QList<Ret_driver_latest_version> &list) {
                ++r.successes;
                for (const auto &record : list)
                    versions << record.version();
            },
            r.onFailure());
        ASSERT_TRUE(r.waitForOne());
        EXPECT_EQ(r.successes, 1);
        EXPECT_EQ(versions, c.versions);
        EXPECT_EQ(server.requests.last().path, "/v1/driver/latest/version");
        EXPECT_TRUE(server.requests.last().body.isEmpty());
    }
}

TEST_F(WebAPIManagerTest, SecretsNeverReachTheLog)
{
    VXLogSetMask(~quint64(0));
    OutputCapture out(STDOUT_FILENO);
    VXUserInfoTool::saveToken("tok-stored-secret");
    server.replyJson(R"({"code":0,"data":{"nickname":"n"}})", {"Authorization: tok-new-secret"});
    server.replyJson(R"({"code":1,"msg":"no"})");
    server.replyJson(R"({"code":1,"msg":"no"})");
    server.replyJson(R"({"code":1,"msg":"no"})");
    // Answers go out in the order the requests arrive; only one of them carries the token.
    CallbackRecorder r;
    WebAPI::user_login(this, "ann@example.com", "pw-secret", [&](const Ret_user_login &) { ++r.successes; },
                       r.onFailure());
    WebAPI::user_newPassword(this, "cap-secret", "ann@example.com", "pw-new-secret", r.onSuccess(), r.onFailure());
    WebAPI::user_validatePassword(this, "cap2-secret", "ann@example.com", r.onSuccess(), r.onFailure());
    WebAPI::user_updatePassword(this, "ann@example.com", "pw-old-secret", "pw-re-secret", r.onSuccess(),
                                r.onFailure());
    ASSERT_TRUE(vxtest::waitUntil([&] { return r.calls() == 4; }));
    EXPECT_EQ(server.requests.size(), 4);
    EXPECT_EQ(VXUserInfoTool::token(), "tok-new-secret");
    const QByteArray log = out.text();
    EXPECT_TRUE(log.contains("user/newPassword")) << "the requests are logged at all";
    for (const char *secret : {"tok-stored-secret", "tok-new-secret", "pw-secret", "cap-secret", "pw-new-secret",
                               "cap2-secret", "pw-old-secret", "pw-re-secret"})
        EXPECT_FALSE(log.contains(secret)) << secret << " in\n" << log.toStdString();
}

TEST_F(WebAPIManagerTest, MissingCallbacksAreSkipped)
{
    server.replyJson(R"({"code":0})");
    server.replyJson(R"({"code":1})");
    WebAPIManager::sendRequestWithId(this, "user/login", std::nullopt, false, nullptr, nullptr);
    WebAPIManager::sendRequestWithId(this, "user/login", std::nullopt, false, nullptr, nullptr);
    EXPECT_TRUE(vxtest::waitUntil([&] { return server.requests.size() == 2; }));
    vxtest::spin(100);
}

} // namespace
