// The endpoint operations against the reference service over loopback: accounts, tokens,
// stored schemes, password recovery and the driver version; on each storage backend.
#include "cloud/CallbackRecorder.h"
#include "cloud/ReferenceService.h"
#include "cloud/ServiceBackends.h"

#include "cloud/VXServiceURL.h"
#include "cloud/WebAPI.h"
#include "fakes/VXMemoryCredentialStore.h"
#include "store/VXUserInfoTool.h"
#include "util/VXTexts.h"

#include <gtest/gtest.h>

#include <QSettings>

namespace {

// Runs the client's WebAPI calls against a running ReferenceService, once per storage backend. The
// fixture puts an in-memory credential store in place, starts the service and points the client at
// its address. Calls answer through callbacks, so each test hands them a CallbackRecorder and
// waits on it before checking anything. The token kept by VXUserInfoTool links the calls:
// registering or signing in replaces it and later requests depend on it, so the order of steps
// within a test matters.
class CloudServiceTest : public ::testing::TestWithParam<const char *>
{
protected:
    // Built with the fixture, so the store is in place before SetUp() calls
    // VXUserInfoTool::load(). As the first member it is also destroyed last, after the service.
    VXScopedBackend<VXCredentialStore> credentials{std::make_shared<VXMemoryCredentialStore>()};

    void SetUp() override
    {
        // GTEST_SKIP() returns from SetUp() and the test body does not run. Only PostgreSQL
        // without a server address is skipped; any other reason for unusable storage fails the
        // assertion below.
        if (storage.postgres() && ServiceBackends::serverAddress().empty())
            GTEST_SKIP() << storage.unusable();
        ASSERT_EQ(storage.unusable(), "");
        VXUserInfoTool::load();
        service = std::make_unique<ReferenceService>(storage.arguments());
        ASSERT_TRUE(service->isRunning()) << "the reference service did not start";
        // Set before the first request, because the tests compare the service's messages with
        // their English wording.
        QSettings().setValue(QStringLiteral("AppleLanguages"), QStringList{QStringLiteral("en-GB")});
        // The address comes from the service instance, so this has to follow its start. The list
        // has the shape of a command line, program name first.
        ASSERT_TRUE(VXServiceURL::configure({"vexlo", "--service-url", service->baseURL()}));
    }

    // Registers ann@example.com and leaves her signed in.
    void registerAnn(const QString &password = "correct horse")
    {
        CallbackRecorder r;
        Ret_user_register record;
        WebAPI::user_register(this, "ann@example.com", "Ann", password, password,
                              [&](const Ret_user_register &ret) { record = ret; ++r.successes; }, r.onFailure());
        // A failed ASSERT leaves only this helper, not the test that called it, which then goes on
        // without a registered account.
        ASSERT_TRUE(r.waitForOne());
        ASSERT_EQ(r.successes, 1) << qPrintable(r.message);
        EXPECT_EQ(record.email(), "ann@example.com");
        EXPECT_EQ(record.nickname(), "Ann");
    }

    // On success the message holds the nickname, on failure what onFailure() recorded, so callers
    // check the counts as well. The callbacks refer to the local recorder, hence the wait before
    // it is returned. EXPECT is used because ASSERT cannot return from a function with a result.
    CallbackRecorder login(const QString &email, const QString &password)
    {
        CallbackRecorder r;
        WebAPI::user_login(this, email, password,
                           [&r](const Ret_user_login &ret) {
                               ++r.successes;
                               r.message = ret.nickname();
                           },
                           r.onFailure());
        EXPECT_TRUE(r.waitForOne());
        return r;
    }

    // Declared before the service, so it exists when SetUp() asks it for the service's arguments
    // and is destroyed after the service.
    ServiceBackends::Storage storage{GetParam()};
    std::unique_ptr<ReferenceService> service;
};

TEST_P(CloudServiceTest, RegistrationAndSignInStoreTheTokenFromTheHeader)
{
    registerAnn();
    // Kept for the comparison after the second sign-in: the size alone could not tell a new token
    // from this one left in place.
    const QString afterRegistration = VXUserInfoTool::token();
    EXPECT_EQ(afterRegistration.size(), 64);

    const CallbackRecorder wrong = login("ann@example.com", "wrong");
    EXPECT_EQ(wrong.failures, 1);
    EXPECT_NE(wrong.code, 0);
    EXPECT_EQ(wrong.message, "Wrong username or password");

    const CallbackRecorder right = login("ANN@example.com ", "correct horse");
    EXPECT_EQ(right.successes, 1);
    EXPECT_EQ(right.message, "Ann");
    EXPECT_EQ(VXUserInfoTool::token().size(), 64);
    EXPECT_NE(VXUserInfoTool::token(), afterRegistration);

    // The different password makes no difference: the address alone decides. With no success
    // callback, an accepted registration would not be counted.
    CallbackRecorder again;
    WebAPI::user_register(this, "ann@example.com", "Ann", "x", "x", nullptr, again.onFailure());
    ASSERT_TRUE(again.waitForOne());
    EXPECT_EQ(again.message, "This email has been registered.");

    // The database holds no password.
    if (!storage.postgres()) {
        // Searches the raw bytes of the file, so text outside the queried column is covered too.
        // The query further down serves both backends.
        QFile file(service->dataPath() + "/service.sqlite");
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_FALSE(file.readAll().contains("correct horse"));
    }
    const auto db = storage.open(service->dataPath());
    ASSERT_TRUE(db);
    const SqlResult rows = db->exec("SELECT password_hash FROM accounts");
    ASSERT_TRUE(rows.hasRow());
    EXPECT_EQ(rows.text(0, 0).find("correct horse"), std::string::npos);
    // rfind() with position 0 can match only at the very start, so 0 means the hash begins with
    // this prefix; anywhere else gives npos.
    EXPECT_EQ(rows.text(0, 0).rfind("pbkdf2-sha256$", 0), 0u);
}

TEST_P(CloudServiceTest, SchemesAreStoredPerAccountAndTypeBehindTheToken)
{
    // Without a token the account's data stays closed.
    CallbackRecorder denied;
    // Has to come before registerAnn(), which stores a token that would open the account.
    WebAPI::driver_config2_get(this, "mac_zr420s", nullptr, denied.onFailure());
    ASSERT_TRUE(denied.waitForOne());
    EXPECT_EQ(denied.message, "You have no permission to access.");

    registerAnn();
    CallbackRecorder save;
    WebAPI::driver_config2_save(this, R"([{"appName":"kAppNameAllKey","keys":[]}])", "mac_zr420s", "",
                                save.onSuccess(), save.onFailure());
    ASSERT_TRUE(save.waitForOne());
    EXPECT_EQ(save.successes, 1) << qPrintable(save.message);

    CallbackRecorder get;
    Ret_driver_config2_get typed;
    WebAPI::driver_config2_get(this, "mac_zr420s", [&](const Ret_driver_config2_get &r) { typed = r; ++get.successes; },
                               get.onFailure());
    ASSERT_TRUE(get.waitForOne());
    // Compared as text, not as parsed JSON: even a change in spacing or key order on the way
    // through the service would fail here.
    EXPECT_EQ(typed.configContent(), R"([{"appName":"kAppNameAllKey","keys":[]}])");
    EXPECT_EQ(typed.configType(), "mac_zr420s");

    // The untyped pair is a separate slot.
    CallbackRecorder untyped;
    Ret_driver_config_get plain;
    WebAPI::driver_config_get(this, [&](const Ret_driver_config_get &r) { plain = r; ++untyped.successes; },
                              untyped.onFailure());
    ASSERT_TRUE(untyped.waitForOne());
    // A scheme was saved for mac_zr420s just above; if both pairs of calls shared a slot, that
    // array would come back here instead of empty content.
    EXPECT_EQ(plain.configContent(), "");
    CallbackRecorder plainSave;
    WebAPI::driver_config_save(this, "[]", "p", plainSave.onSuccess(), plainSave.onFailure());
    ASSERT_TRUE(plainSave.waitForOne());
    EXPECT_EQ(plainSave.successes, 1);

    // A forged token opens nothing.
    VXUserInfoTool::saveToken("0000");
    // The saved text replaces the valid token from registerAnn(), so the same request that
    // succeeded above now has to fail.
    CallbackRecorder forged;
    WebAPI::driver_config2_get(this, "mac_zr420s", nullptr, forged.onFailure());
    ASSERT_TRUE(forged.waitForOne());
    EXPECT_EQ(forged.failures, 1);
}

// Recovery takes three calls in order: user_findPassword() has a code issued,
// user_validatePassword() confirms it, and only then does user_newPassword() accept that code.
// Neither the early attempt nor one wrong guess uses the code up.
TEST_P(CloudServiceTest, PasswordRecoveryByMailedCode)
{
    registerAnn("old password");
    VXUserInfoTool::saveToken(""); // signed out

    CallbackRecorder unknown;
    WebAPI::user_findPassword(this, "bob@example.com", unknown.onSuccess(), unknown.onFailure());
    ASSERT_TRUE(unknown.waitForOne());
    EXPECT_EQ(unknown.message, "This account does not exist.");

    CallbackRecorder find;
    WebAPI::user_findPassword(this, "ann@example.com", find.onSuccess(), find.onFailure());
    ASSERT_TRUE(find.waitForOne());
    ASSERT_EQ(find.successes, 1) << qPrintable(find.message);
    // Read from the service directly, so the test needs no mailbox.
    const QString code = service->lastCodeFor("ann@example.com");
    ASSERT_EQ(code.size(), 6);

    // Setting the password before the code was verified is refused.
    CallbackRecorder early;
    WebAPI::user_newPassword(this, code, "ann@example.com", "new password", early.onSuccess(), early.onFailure());
    ASSERT_TRUE(early.waitForOne());
    EXPECT_EQ(early.failures, 1);

    CallbackRecorder wrong;
    // The issued code could itself be 000000; 111111 is sent in that case, so the guess is wrong
    // whatever was issued.
    const QString wrongCode = code == "000000" ? "111111" : "000000";
    WebAPI::user_validatePassword(this, wrongCode, "ann@example.com", wrong.onSuccess(), wrong.onFailure());
    ASSERT_TRUE(wrong.waitForOne());
    EXPECT_EQ(wrong.message, "Wrong verification code ");

    CallbackRecorder validate;
    WebAPI::user_validatePassword(this, code, "ann@example.com", validate.onSuccess(), validate.onFailure());
    ASSERT_TRUE(validate.waitForOne());
    EXPECT_EQ(validate.successes, 1) << qPrintable(validate.message);

    CallbackRecorder reset;
    // The same arguments as in the early attempt, so the refusal there was due to the missing
    // validation and not to the code or the address.
    WebAPI::user_newPassword(this, code, "ann@example.com", "new password", reset.onSuccess(), reset.onFailure());
    ASSERT_TRUE(reset.waitForOne());
    EXPECT_EQ(reset.successes, 1) << qPrintable(reset.message);

    EXPECT_EQ(login("ann@example.com", "old password").failures, 1);
    // Besides proving the new password, this sign-in provides the token for the signed-in changes
    // below.
    EXPECT_EQ(login("ann@example.com", "new password").successes, 1);

    // Changing the password while signed in needs the old one.
    CallbackRecorder update;
    // A valid session is not enough: a wrong old password gets the same message as a failed
    // sign-in.
    WebAPI::user_updatePassword(this, "ann@example.com", "not it", "newer", update.onSuccess(), update.onFailure());
    ASSERT_TRUE(update.waitForOne());
    EXPECT_EQ(update.message, "Wrong username or password");
    CallbackRecorder update2;
    WebAPI::user_updatePassword(this, "ann@example.com", "new password", "newer", update2.onSuccess(),
                                update2.onFailure());
    ASSERT_TRUE(update2.waitForOne());
    EXPECT_EQ(update2.successes, 1) << qPrintable(update2.message);
}

TEST_P(CloudServiceTest, DriverVersionAndMessagesInChinese)
{
    // Nobody registers in this test, so both version requests have to be answered without a
    // signed-in account.
    CallbackRecorder r;
    Ret_driver_version version;
    WebAPI::driver_version(this, "mac_zr420s", [&](const Ret_driver_version &v) { version = v; ++r.successes; },
                           r.onFailure());
    ASSERT_TRUE(r.waitForOne());
    EXPECT_EQ(version.version(), "1.0.2");
    EXPECT_EQ(version.versionType(), "mac_zr420s");
    EXPECT_TRUE(version.downloadUrl().startsWith("https://"));

    CallbackRecorder list;
    QList<Ret_driver_latest_version> latest;
    WebAPI::driver_latest_version(this, [&](const QList<Ret_driver_latest_version> &l) { latest = l; ++list.successes; },
                                  list.onFailure());
    ASSERT_TRUE(list.waitForOne());
    ASSERT_EQ(latest.size(), 1);
    EXPECT_EQ(latest[0].version(), "1.0.2");

    // The service answers in the language of the "lang" header.
    QSettings().setValue(QStringLiteral("AppleLanguages"), QStringList{QStringLiteral("zh-Hans-CN")});
    // Requests have already gone out in English. Without the reset, a language code kept from them
    // could hide the changed setting.
    WebAPIManager::resetLanguageCodeForTesting();
    const CallbackRecorder stranger = login("nobody@example.com", "pw");
    // The expected text comes from the client's own table, so the service has to word this message
    // exactly as the client does.
    EXPECT_EQ(stranger.message, VXText::entry(133, "cn"));
}

// The last argument names each instance after its backend, giving test names that end in /sqlite
// or /postgresql.
INSTANTIATE_TEST_SUITE_P(Storage, CloudServiceTest, ::testing::Values("sqlite", "postgresql"),
                         [](const auto &info) { return std::string(info.param); });

} // namespace
