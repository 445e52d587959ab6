// The signed-in user: the user file and the token in an in-memory credential store.
#include "fakes/VXMemoryCredentialStore.h"
#include "store/VXStore.h"
#include "store/VXUserInfoTool.h"
#include "util/DicToStr.h"

#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>

namespace {
// Drives the static VXUserInfoTool against a real user file and an in-memory credential store. Its
// state outlives a test, so SetUp empties the folder and loads again, and a further load() inside
// a test plays the part of a restart. Tests steer the store through the keychain's switches, which
// make it unavailable or hold back its answers, and then compare what the tool reports with what
// the file and the store hold. The fixture's members are built before SetUp runs, so that first
// load already meets the in-memory store.
class UserInfo : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The folder goes first and load comes last, so that load finds no user file and drops the
        // values of the test before.
        QDir(VXStore::vexloFolder()).removeRecursively();
        QDir().mkpath(VXStore::vexloFolder());
        VXUserInfoTool::load();
    }
    // The wait is static too: without this the 50 ms of the bounded-wait test would carry over
    // into later tests.
    void TearDown() override { VXUserInfoTool::setTokenWaitMsForTesting(VXUserInfoTool::kTokenWaitMs); }

    // A file that cannot be opened reads as empty bytes, just like an empty file.
    static QByteArray fileBytes()
    {
        QFile f(VXUserInfoTool::userInfoFilePath());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // ASSERT_TRUE needs a void function and leaves only this helper, not the test that called it.
    // The bytes are on disk on return, because the QFile closes as it goes out of scope.
    static void writeFile(const QByteArray &bytes)
    {
        QFile f(VXUserInfoTool::userInfoFilePath());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
    }

    // Declared before credentials, which is initialized from it. The test keeps this pointer to
    // look into the store and to switch its behaviour.
    std::shared_ptr<VXMemoryCredentialStore> keychain = std::make_shared<VXMemoryCredentialStore>();
    VXScopedBackend<VXCredentialStore> credentials{keychain};
};
} // namespace

TEST_F(UserInfo, FirstStartIsSignedOutWithNullFields)
{
    EXPECT_FALSE(VXUserInfoTool::isLogin());
    // Null, not merely empty: a field that was never set differs from one that was cleared, as the
    // test after cleanUserInfo shows.
    EXPECT_TRUE(VXUserInfoTool::nickName().isNull());
    EXPECT_TRUE(VXUserInfoTool::email().isNull());
    EXPECT_TRUE(VXUserInfoTool::token().isNull());
    // Loading alone must not create the file.
    EXPECT_FALSE(QFile::exists(VXUserInfoTool::userInfoFilePath()));
}

TEST_F(UserInfo, FieldsAndTokenSurviveARestartAndTheTokenStaysOutOfTheFile)
{
    VXUserInfoTool::saveNickName("Ann");
    VXUserInfoTool::saveEmail("ann@example.com");
    VXUserInfoTool::saveToken("Bearer s3cret-token");
    EXPECT_TRUE(VXUserInfoTool::isLogin());
    EXPECT_EQ(keychain->secrets.value(VXUserInfoTool::tokenAccount()), "Bearer s3cret-token");
    // Looks for a part of the token, so that a copy without the Bearer prefix would be found too.
    EXPECT_FALSE(fileBytes().contains("s3cret"));
    EXPECT_FALSE(DicToStr::fieldDump(&VXUserInfoTool::userInfo()).contains("s3cret"));

    VXUserInfoTool::load();
    EXPECT_EQ(VXUserInfoTool::nickName(), "Ann");
    EXPECT_EQ(VXUserInfoTool::email(), "ann@example.com");
    EXPECT_EQ(VXUserInfoTool::token(), "Bearer s3cret-token");
}

TEST_F(UserInfo, AfterCleanARestartIsSignedOutWithEmptyFields)
{
    VXUserInfoTool::saveNickName("Ann");
    VXUserInfoTool::saveToken("t");
    VXUserInfoTool::cleanUserInfo();
    EXPECT_FALSE(VXUserInfoTool::isLogin());
    EXPECT_FALSE(keychain->secrets.contains(VXUserInfoTool::tokenAccount()));

    VXUserInfoTool::load();
    EXPECT_FALSE(VXUserInfoTool::isLogin());
    EXPECT_EQ(VXUserInfoTool::nickName(), "");
    // A null QString compares equal to "", so the comparison above cannot tell the two apart; this
    // line does.
    EXPECT_FALSE(VXUserInfoTool::nickName().isNull());
    EXPECT_EQ(VXUserInfoTool::email(), "");
}

TEST_F(UserInfo, LegacyTokenInTheFileSignsInAndMovesToTheCredentialStore)
{
    writeFile(R"({"kNickName":"Old","kEmail":"old@example.com","kToken":"legacy-token"})");
    VXUserInfoTool::load();
    EXPECT_TRUE(VXUserInfoTool::isLogin());
    EXPECT_EQ(VXUserInfoTool::token(), "legacy-token");

    // Saving an unrelated field rewrites the file, and that is when the old kToken entry must be
    // gone.
    VXUserInfoTool::saveNickName("New");
    EXPECT_FALSE(fileBytes().contains("kToken"));
    EXPECT_FALSE(fileBytes().contains("legacy-token"));
    EXPECT_EQ(keychain->secrets.value(VXUserInfoTool::tokenAccount()), "legacy-token");
    // The file no longer holds a token, so this load can only get it from the credential store.
    VXUserInfoTool::load();
    EXPECT_EQ(VXUserInfoTool::token(), "legacy-token");
    EXPECT_EQ(VXUserInfoTool::nickName(), "New");
}

TEST_F(UserInfo, CredentialStoreTokenWinsOverALegacyOne)
{
    keychain->secrets.insert(VXUserInfoTool::tokenAccount(), "current");
    writeFile(R"({"kToken":"stale"})");
    VXUserInfoTool::load();
    EXPECT_EQ(VXUserInfoTool::token(), "current");
}

TEST_F(UserInfo, OneCharacterTokenCountsAsSignedIn)
{
    VXUserInfoTool::saveToken("x");
    EXPECT_TRUE(VXUserInfoTool::isLogin());
    VXUserInfoTool::saveToken("");
    EXPECT_FALSE(VXUserInfoTool::isLogin());
}

TEST_F(UserInfo, UnreadableFilesGiveAnEmptyRecord)
{
    // In turn: no JSON, JSON whose top level is an array, an object whose values have the wrong
    // types, and raw bytes. The last needs its length of 3, since its leading zero byte would
    // otherwise end the string at once.
    const QByteArray cases[] = {
        "not json at all",
        "[1, 2, 3]",
        R"({"kNickName": 5, "kEmail": null, "kToken": {"a": 1}})",
        QByteArray("\x00\xff\xfe", 3),
    };
    for (const QByteArray &bytes : cases) {
        writeFile(bytes);
        VXUserInfoTool::load();
        EXPECT_TRUE(VXUserInfoTool::nickName().isNull()) << bytes.toStdString();
        EXPECT_TRUE(VXUserInfoTool::email().isNull());
        EXPECT_FALSE(VXUserInfoTool::isLogin());
    }
    // The next save replaces the damaged file.
    VXUserInfoTool::saveEmail("a@b.c");
    EXPECT_EQ(QJsonDocument::fromJson(fileBytes()).object().value("kEmail").toString(), "a@b.c");
}

TEST_F(UserInfo, WithoutACredentialStoreTheTokenLivesInMemoryOnly)
{
    keychain->available = false;
    VXUserInfoTool::load();
    VXUserInfoTool::saveToken("memory-only");
    VXUserInfoTool::saveNickName("Ann");
    EXPECT_TRUE(VXUserInfoTool::isLogin());
    EXPECT_EQ(VXUserInfoTool::token(), "memory-only");
    EXPECT_FALSE(fileBytes().contains("memory-only"));
    EXPECT_TRUE(keychain->secrets.isEmpty());

    // Once the store is back, the next save puts the token there.
    keychain->available = true;
    // Saving the address is enough: a token the store has not taken yet goes along with any later
    // save, not just with saveToken.
    VXUserInfoTool::saveEmail("ann@example.com");
    EXPECT_EQ(keychain->secrets.value(VXUserInfoTool::tokenAccount()), "memory-only");
}

// A keyring that prompts and is refused: signing in saves the token, the name and the address,
// but the store (and the user) is asked once, and the user is told once a run.
TEST_F(UserInfo, ATokenTheStoreRefusesIsAskedForOnceAndToldOnce)
{
    int told = 0;
    VXUserInfoTool::setTokenKeptInMemoryHandler([&] { ++told; });
    keychain->available = false;
    // Holds the answer to the first write open, so the next two saves happen while it is still
    // pending.
    keychain->holdWrites = true;
    VXUserInfoTool::saveToken("Bearer t1");
    VXUserInfoTool::saveNickName("Ann");
    VXUserInfoTool::saveEmail("ann@example.com");
    EXPECT_EQ(keychain->writes, 1);
    keychain->answerWrites();
    EXPECT_EQ(told, 1);
    EXPECT_EQ(VXUserInfoTool::token(), "Bearer t1");

    keychain->holdWrites = false;
    // A different token is a new reason to ask, so the writes go from 1 to 2, while the count of
    // notices stays at 1.
    VXUserInfoTool::saveToken("Bearer t2");
    EXPECT_EQ(keychain->writes, 2);
    EXPECT_EQ(told, 1);
    EXPECT_TRUE(VXUserInfoTool::isLogin());
    // The handler refers to the local told, so it must be gone before the test returns.
    VXUserInfoTool::setTokenKeptInMemoryHandler({});
}

TEST_F(UserInfo, FailedFileWriteKeepsTheValueInMemory)
{
    // The folder has to go before a plain file can take its path.
    QDir(VXStore::vexloFolder()).removeRecursively();
    // A file where the folder should be: nothing can be written below it.
    QFile blocker(VXStore::vexloFolder());
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    QStringList reasons;
    VXUserInfoTool::setWriteFailedHandler([&reasons](const QString &reason) { reasons << reason; });
    VXUserInfoTool::saveNickName("Ann");
    VXUserInfoTool::setWriteFailedHandler(nullptr);
    EXPECT_EQ(VXUserInfoTool::nickName(), "Ann");
    // The window is told, with the file and the reason.
    ASSERT_EQ(reasons.size(), 1);
    EXPECT_TRUE(reasons.first().startsWith(VXUserInfoTool::userInfoFilePath() + " cannot be written: "))
        << reasons.first().toStdString();
    // Otherwise the next SetUp could not create the folder at this path.
    QFile::remove(VXStore::vexloFolder());
}

TEST_F(UserInfo, StoreThatDidNotAnswerAtLoadKeepsItsTokenThroughOtherSaves)
{
    keychain->secrets.insert(VXUserInfoTool::tokenAccount(), "kept");
    keychain->available = false;
    VXUserInfoTool::load();
    // Signed out here means only that the store gave no answer. The save below must not take that
    // for an empty token and overwrite "kept".
    EXPECT_FALSE(VXUserInfoTool::isLogin());
    keychain->available = true;
    VXUserInfoTool::saveNickName("Ann");
    EXPECT_EQ(keychain->secrets.value(VXUserInfoTool::tokenAccount()), "kept");
    VXUserInfoTool::load();
    EXPECT_EQ(VXUserInfoTool::token(), "kept");
    // Signing out does clear it.
    VXUserInfoTool::cleanUserInfo();
    EXPECT_FALSE(keychain->secrets.contains(VXUserInfoTool::tokenAccount()));
}

// A slow or locked keyring: load returns at once and the token arrives with the answer.
TEST_F(UserInfo, LoadDoesNotWaitForTheCredentialStore)
{
    keychain->secrets.insert(VXUserInfoTool::tokenAccount(), "late-token");
    VXUserInfoTool::saveEmail("ann@example.com");
    keychain->answerLater = true;
    VXUserInfoTool::load();
    EXPECT_EQ(VXUserInfoTool::email(), "ann@example.com") << "the user file is read at once";
    EXPECT_FALSE(VXUserInfoTool::isTokenKnown());
    EXPECT_TRUE(VXUserInfoTool::token().isNull());
    int waited = 0;
    VXUserInfoTool::whenTokenKnown([&] {
        ++waited;
        // The token must already be in place when the callback runs, not just soon after.
        EXPECT_EQ(VXUserInfoTool::token(), "late-token");
    });
    // Other saves meanwhile neither clear nor rewrite the stored token.
    VXUserInfoTool::saveNickName("Ann");
    EXPECT_EQ(waited, 0);
    keychain->answerReads();
    EXPECT_EQ(waited, 1);
    EXPECT_TRUE(VXUserInfoTool::isTokenKnown());
    EXPECT_TRUE(VXUserInfoTool::isLogin());
    EXPECT_EQ(keychain->secrets.value(VXUserInfoTool::tokenAccount()), "late-token");
    VXUserInfoTool::whenTokenKnown([&] { ++waited; });
    EXPECT_EQ(waited, 2) << "runs at once once the token is known";
}

// What the user does before the store answers outranks the answer.
TEST_F(UserInfo, TokenSavedOrClearedBeforeTheAnswerWins)
{
    // Two runs: a new token is saved, or, for the empty string, the user signs out. Both happen
    // while the read of old-token is still unanswered.
    for (const QString &given : {QStringLiteral("new-token"), QStringLiteral("")}) {
        SCOPED_TRACE(given.toStdString());
        keychain->secrets.insert(VXUserInfoTool::tokenAccount(), "old-token");
        keychain->answerLater = true;
        VXUserInfoTool::load();
        int waited = 0;
        VXUserInfoTool::whenTokenKnown([&] { ++waited; });
        if (given.isEmpty())
            VXUserInfoTool::cleanUserInfo();
        else
            VXUserInfoTool::saveToken(given);
        EXPECT_EQ(waited, 1) << "the token is known from then on";
        // The held answer arrives after the user's choice and must change neither the token nor
        // the stored secret.
        keychain->answerReads();
        EXPECT_EQ(VXUserInfoTool::token(), given);
        // One check serves both runs: after signing out the secret is absent, and the default
        // value read for it equals the empty string.
        EXPECT_EQ(keychain->secrets.value(VXUserInfoTool::tokenAccount()), given);
        keychain->answerLater = false;
        VXUserInfoTool::load();
        EXPECT_EQ(VXUserInfoTool::token(), given.isEmpty() ? QString() : given);
    }
}

// A store that does not answer is waited for only so long; a late answer still signs in.
TEST_F(UserInfo, WaitForTheTokenIsBounded)
{
    VXUserInfoTool::setTokenWaitMsForTesting(50);
    keychain->secrets.insert(VXUserInfoTool::tokenAccount(), "late-token");
    keychain->answerLater = true;
    VXUserInfoTool::load();
    bool waited = false;
    VXUserInfoTool::whenTokenKnown([&] { waited = true; });
    // waitUntil keeps the event loop running; its 5000 ms leave ample room for the 50 ms wait to
    // end.
    ASSERT_TRUE(vxtest::waitUntil([&] { return waited; }, 5000));
    // Giving up counts as known, though there is no token yet, so those waiting can go on signed
    // out.
    EXPECT_TRUE(VXUserInfoTool::isTokenKnown());
    EXPECT_FALSE(VXUserInfoTool::isLogin());

    keychain->answerReads();
    EXPECT_EQ(VXUserInfoTool::token(), "late-token");
}
