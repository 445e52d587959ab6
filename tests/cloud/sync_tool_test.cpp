// The settings scheme: the document built from the store, applying a document, and the
// upload and download against the reference service.
#include "cloud/CallbackRecorder.h"
#include "cloud/ReferenceService.h"
#include "cloud/ScriptedHttpServer.h"
#include "store/StoreFixture.h"

#include "cloud/VXSchemeWriter.h"
#include "cloud/VXServiceURL.h"
#include "cloud/VXSyncTool.h"
#include "cloud/WebAPI.h"
#include "model/VXActionKeys.h"
#include "fakes/VXMemoryCredentialStore.h"
#include "store/VXMouseStoreMgr.h"
#include "store/VXUserInfoTool.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSettings>

namespace {

class SyncToolTest : public StoreTest
{
protected:
    VXScopedBackend<VXCredentialStore> credentials{std::make_shared<VXMemoryCredentialStore>()};

    void SetUp() override
    {
        StoreTest::SetUp();
        QSettings().setValue(QStringLiteral("AppleLanguages"), QStringList{QStringLiteral("en-US")});
        VXUserInfoTool::load();
    }

    static std::shared_ptr<VXMouseStoreMgr> all() { return VXMouseStoreMgr::mouseForApp(kAppNameAllKey); }

    // Sets the middle button of a record to open a web address, with a recorded shortcut.
    static void customise(const std::shared_ptr<VXMouseStoreMgr> &mgr, const QString &url, qint64 keyCode)
    {
        auto middle = mgr->middleModel();
        ASSERT_TRUE(middle);
        store().write([&] {
            middle->setActionKey("OpenURL");
            middle->setOpenUrlAdd(url);
            middle->combination()->setKeyCode(keyCode);
            middle->combination()->setFlags(1048576);
        });
    }

    static QJsonArray parsed(const QString &document)
    {
        return QJsonDocument::fromJson(document.toUtf8()).array();
    }

    static CallbackRecorder apply(const QString &document)
    {
        CallbackRecorder r;
        VXSyncTool::syncSchemeWithConfigContent(document, [&r] { ++r.successes; }, r.onFailure());
        return r; // synchronous
    }
};

TEST_F(SyncToolTest, DocumentHasOneObjectPerRecordWithTypedMembers)
{
    EXPECT_EQ(VXSyncTool::getJSONStr(), "");

    customise(all(), "https://example.com", (qint64(1) << 40) + 3);
    const QString one = VXSyncTool::getJSONStr();
    EXPECT_FALSE(one.contains('\n'));
    EXPECT_FALSE(one.contains("\": "));
    const QJsonArray doc = parsed(one);
    ASSERT_EQ(doc.size(), 1);
    const QJsonObject record = doc[0].toObject();
    EXPECT_EQ(record.value("appName").toString(), kAppNameAllKey);
    EXPECT_FALSE(record.contains("localizedName"));
    EXPECT_FALSE(record.contains("fullPath"));
    const QJsonArray keys = record.value("keys").toArray();
    ASSERT_EQ(keys.size(), int(VXMouseStoreMgr::defaultControlTypes().size()));

    QJsonObject middle;
    for (const QJsonValue &k : keys)
        if (k.toObject().value("keyName") == "VXMouseTypeMiddle")
            middle = k.toObject();
    EXPECT_EQ(middle.value("actionKey").toString(), "OpenURL");
    EXPECT_EQ(middle.value("openUrlAdd").toString(), "https://example.com");
    // Integers stay integers, exactly, in the text.
    EXPECT_TRUE(one.contains("\"keyCode\":1099511627779"));
    EXPECT_TRUE(one.contains("\"flags\":1048576"));
    // Null fields are left out, not written as null.
    EXPECT_FALSE(one.contains("null")) << qPrintable(one);
    EXPECT_FALSE(middle.contains("scrollWheelUpActionKey"));
    EXPECT_TRUE(middle.value("screenShot").isObject());

    store().write([&] { all()->middleModel()->screenShot()->setShotMode(QString()); });
    const QString withNullMode = VXSyncTool::getJSONStr();
    EXPECT_FALSE(withNullMode.contains("null"));
    for (const QJsonValue &k : parsed(withNullMode)[0].toObject().value("keys").toArray()) {
        const QJsonObject shot = k.toObject().value("screenShot").toObject();
        EXPECT_EQ(shot.contains("shotMode"), k.toObject().value("keyName") != "VXMouseTypeMiddle");
        EXPECT_TRUE(shot.contains("saveMode"));
    }

    // An entry without a shortcut record has no "combination".
    store().write([&] { all()->sideUpModel()->setCombination(nullptr); });
    for (const QJsonValue &k : parsed(VXSyncTool::getJSONStr())[0].toObject().value("keys").toArray()) {
        const QJsonObject control = k.toObject();
        EXPECT_EQ(control.contains("combination"), control.value("keyName") != "VXMouseTypeSideUp");
    }

    VXMouseStoreMgr::mouseForApp("com.example.Editor");
    VXMouseStoreMgr::mouseForApp("com.example.Browser");
    const QJsonArray three = parsed(VXSyncTool::getJSONStr());
    ASSERT_EQ(three.size(), 3);
    EXPECT_EQ(three[1].toObject().value("appName").toString(), "com.example.Editor");
}

TEST(VXSchemeWriter, TextsReadBackUnchanged)
{
    const QString texts[] = {"", "plain", "quote \" and \\ backslash", "line\nbreak\ttab\r\b\f",
                             QString(QChar(1)) + QChar(0x1f), QString::fromUtf8("中文 émoji 🖱"), "</script>"};
    for (const QString &text : texts) {
        QByteArray json = "[";
        VXSchemeWriter::appendString(json, text);
        json += "]";
        QJsonParseError error{};
        const QJsonDocument doc = QJsonDocument::fromJson(json, &error);
        ASSERT_EQ(error.error, QJsonParseError::NoError) << json.toStdString();
        EXPECT_EQ(doc.array().at(0).toString(), text);
    }
}

TEST_F(SyncToolTest, UnusableDocumentsFailWithoutTouchingTheStore)
{
    customise(all(), "https://keep.example", 7);
    const QString before = VXSyncTool::getJSONStr();
    for (const char *document : {"", "abc", "{\"appName\":\"kAppNameAllKey\",\"keys\":[]}", "\"[]\"", "[{\"appName\":"}) {
        SCOPED_TRACE(document);
        const CallbackRecorder r = apply(QString::fromUtf8(document));
        EXPECT_EQ(r.successes, 0);
        EXPECT_EQ(r.failures, 1);
        EXPECT_EQ(r.code, -1);
        EXPECT_EQ(r.message, "This account did not upload solution.");
        EXPECT_EQ(VXSyncTool::getJSONStr(), before);
    }
}

TEST_F(SyncToolTest, ApplyingUpdatesAllApplicationsAndCreatesOtherRecords)
{
    all();
    const QString document = QStringLiteral(
        R"([{"appName":"kAppNameAllKey","keys":[{"keyName":"VXMouseTypeMiddle","actionKey":"showDesktop",)"
        R"("combination":{"keyCode":33,"flags":1048576}}]},)"
        R"(1,"stray",null,)"
        R"({"appName":"com.example.Editor","keys":[{"keyName":"VXMouseTypeSideUp","actionKey":"kActionSoundKey"}]},)"
        R"({"keys":[]}])");
    const CallbackRecorder r = apply(document);
    EXPECT_EQ(r.successes, 1);
    EXPECT_EQ(r.failures, 0);

    EXPECT_EQ(all()->middleModel()->actionKey(), "showDesktop");
    EXPECT_EQ(all()->middleModel()->combination()->keyCode(), 33);
    EXPECT_TRUE(VXMouseStoreMgr::checkAppConfigIsExist("com.example.Editor"));
    const auto editor = VXMouseStoreMgr::mouseForApp("com.example.Editor");
    EXPECT_EQ(editor->sideUpModel()->actionKey(), "kActionSoundKey");
    // Created as a copy of the (already updated) all-applications mapping.
    EXPECT_EQ(editor->middleModel()->actionKey(), "showDesktop");
    EXPECT_TRUE(VXMouseStoreMgr::checkAppConfigIsExist(""));
    EXPECT_EQ(store().objects<VXMouseStoreModel>().size(), 3u);
}

TEST_F(SyncToolTest, UploadOfAnEmptyStoreSendsNothing)
{
    ScriptedHttpServer server;
    ASSERT_TRUE(VXServiceURL::configure({"vexlo", "--service-url", server.baseURL()}));
    CallbackRecorder r;
    VXSyncTool::uploadSchemeToServerWithID(this, nullptr, r.onSuccess(), r.onFailure());
    ASSERT_TRUE(r.waitForOne(1000));
    EXPECT_EQ(r.code, -1);
    EXPECT_EQ(r.message, QString::fromUtf8("解析失败"));
    EXPECT_TRUE(server.requests.isEmpty());
}

TEST_F(SyncToolTest, UploadSendsTheDocumentUnderTheConfigurationType)
{
    customise(all(), "https://up.example", 7);
    ScriptedHttpServer server;
    ASSERT_TRUE(VXServiceURL::configure({"vexlo", "--service-url", server.baseURL()}));
    server.replyJson(R"({"code":0,"data":{"saved":true}})");
    CallbackRecorder ok;
    VXSyncTool::uploadSchemeToServerWithID(this, nullptr, ok.onSuccess(), ok.onFailure());
    ASSERT_TRUE(ok.waitForOne());
    EXPECT_EQ(ok.successes, 1);
    EXPECT_TRUE(ok.data.toObject().value("saved").toBool());
    ASSERT_EQ(server.requests.size(), 1);
    EXPECT_EQ(server.requests[0].path, "/v1/driver/config2/save");
    const QByteArray body = server.requests[0].body;
    EXPECT_TRUE(body.startsWith("{\"configContent\":\"")) << body.toStdString();
    EXPECT_TRUE(body.endsWith(",\"configType\":\"mac_zr420s\",\"filePath\":\"\"}")) << body.toStdString();
    EXPECT_EQ(QJsonDocument::fromJson(body).object().value("configContent").toString(), VXSyncTool::getJSONStr());

    // The request layer's failure reaches the caller unchanged.
    server.reply(503, "busy");
    CallbackRecorder failed;
    VXSyncTool::uploadSchemeToServerWithID(this, nullptr, failed.onSuccess(), failed.onFailure());
    ASSERT_TRUE(failed.waitForOne());
    EXPECT_EQ(failed.code, 503);
    EXPECT_EQ(failed.message, "Request failed.");
}

TEST_F(SyncToolTest, DownloadFailuresKeepTheCodeAndLeaveTheStoreAlone)
{
    customise(all(), "https://keep.example", 7);
    const QString before = VXSyncTool::getJSONStr();
    const QByteArray emptyTyped = R"({"code":0,"data":{"configContent":"","configType":"mac_zr420s"}})";
    const QString syncFailed = "Sync failed.";
    const QString nothing = "This account did not upload solution.";
    struct Case {
        QList<QPair<int, QByteArray>> replies;
        int code;
        QString message;
    };
    const Case cases[] = {
        {{{500, "{}"}}, 500, syncFailed},
        {{{200, R"({"code":1124,"msg":"You have no permission to access."})"}}, 1124, syncFailed},
        {{{200, emptyTyped}, {502, ""}}, 502, syncFailed},
        {{{200, emptyTyped}, {200, R"({"code":7,"msg":"m"})"}}, 7, syncFailed},
        {{{200, emptyTyped}, {200, R"({"code":0,"data":null})"}}, -1, nothing},
        {{{200, R"({"code":0,"data":{"configContent":"abc"}})"}}, -1, nothing},
        // A content that is no text reads as empty: the fallback is asked, and its answer is no array.
        {{{200, R"({"code":0,"data":{"configContent":[1]}})"}, {200, R"({"code":0,"data":{"configContent":"{}"}})"}},
         -1, nothing},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.replies.first().second.toStdString());
        ScriptedHttpServer server;
        ASSERT_TRUE(VXServiceURL::configure({"vexlo", "--service-url", server.baseURL()}));
        for (const auto &[status, body] : c.replies)
            server.reply(status, body);
        CallbackRecorder r;
        VXSyncTool::downLoadSchemeWithID(this, [&r] { ++r.successes; }, r.onFailure());
        ASSERT_TRUE(r.waitForOne());
        EXPECT_EQ(r.code, c.code);
        EXPECT_EQ(r.message, c.message);
        ASSERT_EQ(server.requests.size(), c.replies.size());
        EXPECT_EQ(server.requests[0].path, "/v1/driver/config2/get");
        EXPECT_EQ(server.requests[0].body, R"({"configType":"mac_zr420s"})");
        if (c.replies.size() == 2) {
            EXPECT_EQ(server.requests[1].path, "/v1/driver/config/get");
            EXPECT_TRUE(server.requests[1].body.isEmpty());
        }
        EXPECT_EQ(VXSyncTool::getJSONStr(), before);
    }
}

class SyncToolServiceTest : public SyncToolTest
{
protected:
    void SetUp() override
    {
        SyncToolTest::SetUp();
        ASSERT_TRUE(service.isRunning());
        ASSERT_TRUE(VXServiceURL::configure({"vexlo", "--service-url", service.baseURL()}));
        CallbackRecorder r;
        WebAPI::user_register(this, "sync@example.com", "Sync", "pw", "pw", [&r](const Ret_user_register &) { ++r.successes; },
                              r.onFailure());
        ASSERT_TRUE(r.waitForOne());
        ASSERT_EQ(r.failures, 0) << qPrintable(r.message);
    }

    CallbackRecorder download()
    {
        CallbackRecorder r;
        VXSyncTool::downLoadSchemeWithID(this, [&r] { ++r.successes; }, r.onFailure());
        EXPECT_TRUE(r.waitForOne());
        return r;
    }

    ReferenceService service;
};

TEST_F(SyncToolServiceTest, UploadThenDownloadRestoresTheMapping)
{
    customise(all(), "https://uploaded.example", 12);
    VXMouseStoreMgr::mouseForApp("com.example.Editor");
    const QString uploaded = VXSyncTool::getJSONStr();
    CallbackRecorder up;
    VXSyncTool::uploadSchemeToServerWithID(this, [](double) { ADD_FAILURE() << "progress is never reported"; },
                                           up.onSuccess(), up.onFailure());
    ASSERT_TRUE(up.waitForOne());
    ASSERT_EQ(up.successes, 1) << qPrintable(up.message);

    customise(all(), "https://changed.example", 99);
    const CallbackRecorder down = download();
    EXPECT_EQ(down.successes, 1) << qPrintable(down.message);
    EXPECT_EQ(all()->middleModel()->openUrlAdd(), "https://uploaded.example");
    EXPECT_EQ(all()->middleModel()->combination()->keyCode(), 12);
    EXPECT_EQ(parsed(VXSyncTool::getJSONStr()).size(), parsed(uploaded).size());
}

TEST_F(SyncToolServiceTest, EmptyTypedSchemeFallsBackToTheUntypedOne)
{
    all();
    CallbackRecorder save;
    WebAPI::driver_config_save(this, R"([{"appName":"kAppNameAllKey","keys":[{"keyName":"VXMouseTypeMiddle","actionKey":"mute"}]}])",
                               "", save.onSuccess(), save.onFailure());
    ASSERT_TRUE(save.waitForOne());
    const CallbackRecorder down = download();
    EXPECT_EQ(down.successes, 1) << qPrintable(down.message);
    EXPECT_EQ(all()->middleModel()->actionKey(), "mute");
}

TEST_F(SyncToolServiceTest, NothingUploadedOrNotSignedInChangesNothing)
{
    customise(all(), "https://local.example", 5);
    const QString before = VXSyncTool::getJSONStr();
    const CallbackRecorder empty = download();
    EXPECT_EQ(empty.failures, 1);
    EXPECT_EQ(empty.code, -1);
    EXPECT_EQ(empty.message, "This account did not upload solution.");

    VXUserInfoTool::cleanUserInfo();
    const CallbackRecorder denied = download();
    EXPECT_EQ(denied.failures, 1);
    EXPECT_GT(denied.code, 0);
    EXPECT_EQ(denied.message, "Sync failed.");

    CallbackRecorder up;
    VXSyncTool::uploadSchemeToServerWithID(this, nullptr, up.onSuccess(), up.onFailure());
    ASSERT_TRUE(up.waitForOne());
    EXPECT_EQ(up.message, "You have no permission to access.");
    EXPECT_EQ(VXSyncTool::getJSONStr(), before);
}

} // namespace
