// Start-up with a keyring that answers late (locked, or slow to start): the window does not
// wait for it, and requests that need the token wait for it instead of going out without it.
#include "app/VXWindow.h"
#include "cloud/CallbackRecorder.h"
#include "cloud/ScriptedHttpServer.h"
#include "cloud/VXServiceURL.h"
#include "cloud/WebAPI.h"
#include "cloud/WebAPIManager.h"
#include "fakes/VXMemoryCredentialStore.h"
#include "store/VXStore.h"
#include "store/VXUserInfoTool.h"

#include <gtest/gtest.h>

#include <QDir>

#include <optional>

namespace {

// Drives start-up against an in-memory credential store that holds its reads until told to answer.
// SetUp puts a token in that store and points the service address at a scripted local server; the
// tests then load the user record and send requests through WebAPIManager. What the server has
// received, and at which moment, shows whether a request waited for the token. Each request
// reports to a recorder of its own, which the fixture keeps.
class StartupToken : public ::testing::Test
{
protected:
    void SetUp() override
    {
        QDir(VXStore::vexloFolder()).removeRecursively();
        keychain = std::make_shared<VXMemoryCredentialStore>();
        keychain->secrets.insert(VXUserInfoTool::tokenAccount(), "late-token");
        // Set before a test calls load(), so that the token read is held instead of being answered
        // at once.
        keychain->answerLater = true;
        credentials.emplace(keychain);
        ASSERT_TRUE(VXServiceURL::configure({"vexlo", "--service-url", server.baseURL()}));
    }
    void TearDown() override
    {
        // The limit is set through a static call and outlives the fixture; without this, a
        // shortened wait would carry over into later tests.
        VXUserInfoTool::setTokenWaitMsForTesting(VXUserInfoTool::kTokenWaitMs);
        credentials.reset();
    }

    CallbackRecorder *send(bool needAuthorization)
    {
        // The recorders are held by pointer, so the address returned here stays valid when the
        // vector grows.
        recorders.push_back(std::make_unique<CallbackRecorder>());
        CallbackRecorder *r = recorders.back().get();
        WebAPIManager::sendRequestWithId(this, "driver/config2/get", WebAPIParams{}, needAuthorization,
                                         r->onSuccess(), r->onFailure(), WebAPI::userToken());
        return r;
    }

    std::shared_ptr<VXMemoryCredentialStore> keychain;
    std::optional<VXScopedBackend<VXCredentialStore>> credentials;
    ScriptedHttpServer server;
    std::vector<std::unique_ptr<CallbackRecorder>> recorders;
};

TEST_F(StartupToken, WindowAppearsBeforeTheKeyringAnswersAndTheFirstAuthorisedRequestCarriesTheToken)
{
    // The order of the entry point: the user record, then the window.
    VXUserInfoTool::load();
    VXWindow window;
    window.show();
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(keychain->heldReads.size(), 1u) << "the keyring has not answered yet";

    server.replyJson(R"({"code":0})");
    server.replyJson(R"({"code":0})");
    // The authorised request goes first, so the other one overtaking it shows that it was held and
    // not merely slower.
    CallbackRecorder *authorised = send(true);
    CallbackRecorder *open = send(false);
    ASSERT_TRUE(open->waitForOne());
    ASSERT_EQ(server.requests.size(), 1) << "only the request without a token went out";
    EXPECT_FALSE(server.requests[0].hasHeader("authorization"));
    EXPECT_EQ(authorised->calls(), 0);

    keychain->answerReads();
    ASSERT_TRUE(authorised->waitForOne());
    ASSERT_EQ(server.requests.size(), 2);
    EXPECT_EQ(server.requests[1].header("authorization"), "late-token");
}

TEST_F(StartupToken, AKeyringThatNeverAnswersHoldsRequestsOnlyForTheWaitLimit)
{
    // answerReads() is not called in this test, so only this limit of 100 ms can release the
    // request.
    VXUserInfoTool::setTokenWaitMsForTesting(100);
    VXUserInfoTool::load();
    server.replyJson(R"({"code":0})");
    CallbackRecorder *authorised = send(true);
    ASSERT_TRUE(authorised->waitForOne());
    ASSERT_EQ(server.requests.size(), 1);
    EXPECT_FALSE(server.requests[0].hasHeader("authorization")) << "sent as never signed in";
}

} // namespace
