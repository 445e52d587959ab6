// The reference service as several nodes on one database and under failure: guesses sent at
// once, two nodes sharing PostgreSQL, a node killed under load, the database server stopped and
// started under load, a household's SQLite data moved into PostgreSQL, and addresses that only
// full case folding makes equal.
#include "cloud/RawHttp.h"
#include "cloud/ReferenceService.h"
#include "cloud/ServiceBackends.h"

#include "PasswordHash.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>

#include <signal.h>

#include <atomic>
#include <map>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace {

// Both are values of the envelope's "code" field, not HTTP statuses. The first means the password
// was checked and found wrong, the second that the sign-in was refused whatever the password was.
constexpr int kWrongPassword = 1128;
constexpr int kTooManyAttempts = 1201;

// The code starts at -1 because 0 is success: a lost connection or a body without a numeric code
// can then never pass for an acknowledged request.
struct Answer {
    int status = 0;
    int code = -1;
    QJsonObject data;
    QByteArray token;
};

// Opens a new connection for each request and closes it on return, so calls share no connection
// state. `from` picks the loopback address the request comes from, which the lockout tests vary.
Answer call(const ReferenceService &node, const QByteArray &endpoint, const QJsonObject &body,
            const QByteArray &token = {}, const char *from = "127.0.0.1")
{
    RawConnection c(node.port(), from);
    // The header carries the bare token with no scheme word before it, and is left out entirely
    // when there is no token.
    const QByteArray headers = token.isEmpty() ? QByteArray() : "authorization: " + token + "\r\n";
    c.send(RawConnection::post("/v1/" + endpoint, QJsonDocument(body).toJson(QJsonDocument::Compact), headers));
    const QByteArray response = c.readResponse(15000);
    Answer a;
    a.status = RawConnection::status(response);
    // A body that is not JSON parses to an empty object, which leaves code at -1 and data empty
    // instead of failing here.
    const QJsonObject envelope = QJsonDocument::fromJson(RawConnection::body(response)).object();
    a.code = envelope.value("code").toInt(-1);
    a.data = envelope.value("data").toObject();
    // The name with its colon and space is 15 characters long, so the token starts at `at + 15`,
    // and 64 characters are taken. The search is case-sensitive; without a match the token stays
    // empty, which callers use as "not signed up yet".
    const qsizetype at = response.indexOf("Authorization: ");
    if (at >= 0)
        a.token = response.mid(at + 15, 64);
    return a;
}

QByteArray signUp(const ReferenceService &node, const QString &email, const QString &password)
{
    // EXPECT is used because ASSERT needs a function returning void. After a failure the test
    // therefore goes on, with whatever token came back, possibly an empty one.
    const Answer a = call(node, "user/register", {{"email", email}, {"nickname", "N"}, {"password", password}, {"rePassword", password}});
    EXPECT_EQ(a.code, 0) << email.toStdString();
    return a.token;
}

Answer signIn(const ReferenceService &node, const QString &email, const QString &password, const char *from = "127.0.0.1")
{
    return call(node, "user/login", {{"email", email}, {"password", password}}, {}, from);
}

Answer save(const ReferenceService &node, const QByteArray &token, const QString &content)
{
    // The configType here has to match the one in get(), or a test would save one document and
    // read another.
    return call(node, "driver/config2/save", {{"configContent", content}, {"configType", "mac_zr420s"}, {"filePath", ""}}, token);
}

Answer get(const ReferenceService &node, const QByteArray &token)
{
    return call(node, "driver/config2/get", {{"configType", "mac_zr420s"}}, token);
}

// One or two nodes on one storage: SQLite has one node; PostgreSQL two, which share the
// recovery-code key file of the first.
class Nodes : public ::testing::TestWithParam<const char *>
{
protected:
    void SetUp() override
    {
        // Skips only if no PostgreSQL server was configured. A configured server whose storage
        // cannot be used falls through to the assertion below and fails, so a broken setup does
        // not hide as a skip.
        if (storage.postgres() && ServiceBackends::serverAddress().empty())
            GTEST_SKIP() << storage.unusable();
        ASSERT_EQ(storage.unusable(), "");
        a = std::make_unique<ReferenceService>(storage.arguments());
        ASSERT_TRUE(a->isRunning());
        if (storage.postgres()) {
            // B is started after A is known to run, because it is handed the key file in A's data
            // directory. A node holding a different key refuses to start on the same database.
            b = std::make_unique<ReferenceService>(storage.arguments() + QStringList{"--secret-key-file", a->dataPath() + "/secret.key"});
            ASSERT_TRUE(b->isRunning());
        }
    }
    // Node B where there is one, else the only node.
    ReferenceService &other() { return b ? *b : *a; }

    // Declared before the nodes on purpose: members are destroyed in reverse order, so both nodes
    // are gone before the storage they work on.
    ServiceBackends::Storage storage{GetParam()};
    std::unique_ptr<ReferenceService> a, b;
};

TEST_P(Nodes, GuessesSentAtOnceAreEvaluatedNoMoreThanTheLimitAllows)
{
    signUp(*a, "ann@example.com", "right one");
    // 60 wrong passwords at the same moment, from 60 addresses, over both nodes.
    constexpr int kGuesses = 60;
    // Connections are opened before any thread starts, so that the moment of sending is not
    // blurred by connection setup.
    std::vector<std::unique_ptr<RawConnection>> connections;
    std::vector<std::string> from;
    for (int i = 0; i < kGuesses; ++i) {
        from.push_back("127.0.1." + std::to_string(i + 1));
        connections.push_back(std::make_unique<RawConnection>((i % 2 ? other() : *a).port(), from.back().c_str()));
        ASSERT_TRUE(connections.back()->connected());
    }
    std::vector<int> codes(kGuesses, -1);
    // A start barrier: each thread builds its body, counts itself in and spins until all 60 are
    // there. Sending one after another would let each failure be recorded before the next guess
    // and miss the race under test.
    std::atomic<int> ready{0};
    std::vector<std::thread> threads;
    for (int i = 0; i < kGuesses; ++i)
        threads.emplace_back([&, i] {
            const QByteArray body = QJsonDocument(QJsonObject{{"email", "ann@example.com"}, {"password", "guess " + QString::number(i)}})
                                        .toJson(QJsonDocument::Compact);
            ++ready;
            while (ready < kGuesses)
                std::this_thread::yield();
            // Each thread touches only the connection and the result slot of its own index, so
            // neither vector needs a lock.
            connections[static_cast<size_t>(i)]->send(RawConnection::post("/v1/user/login", body));
            const QByteArray r = connections[static_cast<size_t>(i)]->readResponse(30000);
            codes[static_cast<size_t>(i)] = QJsonDocument::fromJson(RawConnection::body(r)).object().value("code").toInt(-1);
        });
    for (std::thread &t : threads)
        t.join();
    // An answer that is neither code, such as -1 for a lost connection, lands in neither counter.
    // 5 evaluated and 55 refused make 60; one lost answer makes 59 and fails the sum below.
    int evaluated = 0, refused = 0;
    for (const int code : codes) {
        evaluated += code == kWrongPassword;
        refused += code == kTooManyAttempts;
    }
    EXPECT_GE(evaluated, 1);
    EXPECT_LE(evaluated, 5);
    EXPECT_EQ(evaluated + refused, kGuesses);
    // The account is locked now, the right password included.
    EXPECT_EQ(signIn(other(), "ann@example.com", "right one", "127.0.2.1").code, kTooManyAttempts);
}

TEST_P(Nodes, AddressesThatFoldAlikeAreOneAccount)
{
    struct Pair {
        QString first, second;
    };
    // Full folding may change the length of a text: ß becomes the two letters ss, and İ becomes i
    // followed by U+0307. Folding one character to one character would keep each pair apart.
    const Pair pairs[] = {
        {QStringLiteral("\u00DF@y.co"), QStringLiteral("ss@y.co")},   // ß and ss
        {QStringLiteral("\u0130@y.co"), QStringLiteral("i\u0307@y.co")}, // İ and i + combining dot
    };
    for (const Pair &p : pairs) {
        SCOPED_TRACE(p.first.toStdString());
        signUp(*a, p.first, "pw");
        // Sent to the other node, so on PostgreSQL the node that refuses is not the one that
        // registered the first spelling.
        const Answer again = call(other(), "user/register", {{"email", p.second}, {"nickname", "M"}, {"password", "x"}, {"rePassword", "x"}});
        EXPECT_EQ(again.code, 1131); // registered already
        EXPECT_EQ(signIn(other(), p.second, "pw").code, 0);
        EXPECT_EQ(signIn(*a, p.second.toUpper(), "pw").code, 0);
    }
}

TEST_P(Nodes, AKilledNodeLosesNoAcknowledgedWrite)
{
    constexpr int kWriters = 6;
    std::vector<QByteArray> tokens;
    for (int i = 0; i < kWriters; ++i)
        tokens.push_back(signUp(other(), QStringLiteral("w%1@example.com").arg(i), "pw"));
    // Each writer saves 1, 2, 3… and remembers the last number the service acknowledged.
    std::vector<std::atomic<int>> acknowledged(kWriters);
    // Together with the acknowledged numbers this brackets what may be stored. If 41 was
    // acknowledged and 42 was in flight at the kill, both 41 and 42 are correct; 40 is a lost
    // write and 43 was never sent.
    std::vector<std::atomic<int>> sent(kWriters);
    std::atomic<bool> stop{false};
    std::vector<std::thread> writers;
    const quint16 port = other().port();
    for (int i = 0; i < kWriters; ++i)
        writers.emplace_back([&, i] {
            // One connection is kept for all saves of a writer, unlike call(), so the kill cuts it
            // in the middle of a running sequence.
            RawConnection c(port);
            for (int n = 1; !stop; ++n) {
                // Must be set before sending: the node may store the number and die before
                // answering, and the upper bound has to cover that case.
                sent[i] = n;
                const QByteArray body = QJsonDocument(QJsonObject{{"configContent", QString::number(n)}, {"configType", "mac_zr420s"}, {"filePath", ""}})
                                            .toJson(QJsonDocument::Compact);
                if (!c.send(RawConnection::post("/v1/driver/config2/save", body, "authorization: " + tokens[i] + "\r\n")))
                    return;
                const QByteArray r = c.readResponse(5000);
                // A cut connection gives no envelope and so -1. The writer leaves without raising
                // its acknowledged number, since nobody promised that this save was stored.
                if (QJsonDocument::fromJson(RawConnection::body(r)).object().value("code").toInt(-1) != 0)
                    return;
                acknowledged[i] = n;
            }
        });
    // Gives the writers time to get saves through, then kills the node while they are still
    // sending. SIGKILL cannot be caught, so the node gets no chance to flush or close anything.
    // Setting `stop` before the kill would leave no load to interrupt.
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    ::kill(static_cast<pid_t>(other().processId()), SIGKILL);
    stop = true;
    for (std::thread &t : writers)
        t.join();

    // A new node on the same data reads every acknowledged write (or the one in flight).
    ReferenceService restarted(storage.arguments() + QStringList{"--secret-key-file", a->dataPath() + "/secret.key"},
                               storage.postgres() ? QString() : a->dataPath());
    // On SQLite this node took over the killed node's directory. On PostgreSQL B was killed and A
    // still runs, so this is a further node on the shared database, with A's key.
    ASSERT_TRUE(restarted.isRunning());
    for (int i = 0; i < kWriters; ++i) {
        SCOPED_TRACE(i);
        // Keeps the check from being empty: a writer without a single acknowledged save would
        // prove nothing about lost writes.
        EXPECT_GT(acknowledged[i], 0);
        const Answer stored = get(restarted, tokens[static_cast<size_t>(i)]);
        ASSERT_EQ(stored.code, 0);
        // Missing or non-numeric content converts to 0, which is below any acknowledged number and
        // so fails the lower bound.
        const int value = stored.data.value("configContent").toString().toInt();
        EXPECT_GE(value, acknowledged[i].load());
        EXPECT_LE(value, sent[i].load());
    }
}

// The generator puts the storage name in the test name in place of an index, so a failure shows
// which storage it happened on.
INSTANTIATE_TEST_SUITE_P(Storage, Nodes, ::testing::Values("sqlite", "postgresql"),
                         [](const auto &info) { return std::string(info.param); });

// ---- Two nodes on PostgreSQL ------------------------------------------------------------------

class TwoNodes : public Nodes
{
};

TEST_P(TwoNodes, WhatOneNodeStoresTheOtherServes)
{
    signUp(*a, "bea@example.com", "bea pw");
    // B checks a password that A stored, and the token B issues here is later presented to A, so
    // accounts, tokens and documents all cross over.
    const Answer onB = signIn(*b, "bea@example.com", "bea pw");
    ASSERT_EQ(onB.code, 0);
    ASSERT_EQ(save(*b, onB.token, "[42]").code, 0);
    const Answer onA = get(*a, onB.token);
    ASSERT_EQ(onA.code, 0);
    EXPECT_EQ(onA.data.value("configContent").toString(), "[42]");

    // A recovery code mailed by A is taken by B (they share the key).
    ASSERT_EQ(call(*a, "user/findPassword", {{"email", "bea@example.com"}}).code, 0);
    const QString code = a->lastCodeFor("bea@example.com");
    ASSERT_EQ(code.size(), 6);
    // Validating does not use the code up: the same code is accepted by newPassword on A right
    // after.
    EXPECT_EQ(call(*b, "user/validatePassword", {{"email", "bea@example.com"}, {"captcha", code}}).code, 0);
    EXPECT_EQ(call(*a, "user/newPassword", {{"email", "bea@example.com"}, {"captcha", code}, {"password", "new pw"}}).code, 0);
    EXPECT_EQ(signIn(*b, "bea@example.com", "new pw").code, 0);
}

TEST_P(TwoNodes, FiveWrongPasswordsOverBothNodesLockTheAccountOnBoth)
{
    signUp(*a, "cy@example.com", "cy pw");
    // A gets guesses 0, 2 and 4, B gets 1 and 3. Neither node sees five by itself, so the lock can
    // only come from a count they share.
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(signIn(i % 2 ? *b : *a, "cy@example.com", "wrong", "127.0.3.1").code, kWrongPassword);
    // The right password from addresses that made no guesses: a refusal here is due to the
    // account, not to the address.
    EXPECT_EQ(signIn(*a, "cy@example.com", "cy pw", "127.0.3.2").code, kTooManyAttempts);
    EXPECT_EQ(signIn(*b, "cy@example.com", "cy pw", "127.0.3.3").code, kTooManyAttempts);
}

TEST_P(TwoNodes, ATokenThatExpiredOnOneNodeIsRefusedOnTheOther)
{
    const QByteArray token = signUp(*a, "di@example.com", "di pw");
    // B accepts the token once before it expires, so a node that went on trusting its own earlier
    // answer would be caught by the last check.
    ASSERT_EQ(get(*b, token).code, 0);
    const auto db = storage.open({});
    ASSERT_TRUE(db);
    // Moves the last use of all tokens 31 days back, behind the nodes' backs, instead of waiting
    // for real expiry.
    ASSERT_TRUE(db->exec("UPDATE tokens SET last_used = ?", {int64_t(QDateTime::currentSecsSinceEpoch() - 31LL * 24 * 3600)}).ok);
    EXPECT_EQ(get(*a, token).code, 1205); // expired
    EXPECT_NE(get(*b, token).code, 0);
}

TEST_P(TwoNodes, ANodeWithAnotherKeyRefusesToStart)
{
    // B's own key file would make codes A cannot check: it must not serve this database.
    QTemporaryDir other;
    QProcess node;
    // Started as a plain process because it is expected to exit; its own empty data directory and
    // the absent key option leave it without A's key.
    node.setProgram(qEnvironmentVariable("VX_BINARY_DIR") + "/tools/cloud-service/vexlo-cloud-service");
    node.setArguments(QStringList{"--port", "0", "--data", other.path()} + storage.arguments());
    node.start();
    // Also the check that it does not serve: a node that kept running would make this wait time
    // out and return false.
    ASSERT_TRUE(node.waitForFinished(20000));
    EXPECT_EQ(node.exitCode(), 1);
    EXPECT_TRUE(node.readAllStandardError().contains("secret-key-file"));
}

INSTANTIATE_TEST_SUITE_P(Storage, TwoNodes, ::testing::Values("postgresql"),
                         [](const auto &info) { return std::string(info.param); });

// ---- PostgreSQL stopped and started ------------------------------------------------------------

TEST(DatabaseServer, NodesAnswer503WhileItIsDownAndRecoverWithoutRestart)
{
    if (ServiceBackends::serverAddress().empty())
        GTEST_SKIP() << "no PostgreSQL for tests (VX_TEST_POSTGRES is not set; scripts/test starts one)";
    // A server of its own, because stopping the shared one would disturb other tests.
    ServiceBackends::PrivateServer server;
    ASSERT_TRUE(server.ready()) << server.error();
    ASSERT_TRUE(server.stop());
    // A node started while the server is down serves 503 instead of exiting.
    ReferenceService node({"--database", QString::fromStdString(server.address())});
    ASSERT_TRUE(node.isRunning());
    // The token was never issued, yet the answer must be 503: with the database down the node
    // cannot tell, and must not report the token as bad.
    EXPECT_EQ(call(node, "driver/config2/get", {{"configType", "mac_zr420s"}}, "0000").status, 503);
    ASSERT_TRUE(server.start());
    QElapsedTimer t;
    t.start();
    QByteArray token;
    // Registers again and again until a token arrives, for up to 20 seconds, since the node needs
    // some time to notice that the server is back.
    while (t.elapsed() < 20000 && token.isEmpty()) {
        token = call(node, "user/register", {{"email", "eve@example.com"}, {"nickname", "E"}, {"password", "p"}, {"rePassword", "p"}}).token;
        if (token.isEmpty())
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
    }
    ASSERT_FALSE(token.isEmpty()) << "the node did not come up once the server was back";

    // Under load: the server stops, every answer meanwhile is 503 (never a wrong one), and
    // saves succeed again once it is back.
    std::atomic<bool> stop{false};
    std::atomic<int> ok{0}, unavailable{0}, other{0};
    std::vector<std::thread> clients;
    for (int i = 0; i < 4; ++i)
        clients.emplace_back([&] {
            while (!stop) {
                const Answer r = save(node, token, "[1]");
                // Both parts are needed: a 200 carrying an error code is a wrong answer during an
                // outage and has to count as `other`.
                if (r.status == 200 && r.code == 0)
                    ++ok;
                else if (r.status == 503)
                    ++unavailable;
                else
                    ++other;
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
            }
        });
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    ASSERT_TRUE(server.stop());
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    // The snapshot is taken 1.5 seconds after the stop, so that saves already under way have been
    // counted. From here the number must stand still until the server starts again.
    const int okWhileDown = ok;
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    EXPECT_EQ(ok, okWhileDown); // nothing succeeded while it was down
    EXPECT_GT(unavailable, 0);
    ASSERT_TRUE(server.start());
    t.restart();
    // Waits for the first success beyond the snapshot rather than for a fixed time; the clients
    // are still sending, so recovery shows without a new node or a new token.
    while (t.elapsed() < 15000 && ok == okWhileDown)
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    stop = true;
    for (std::thread &c : clients)
        c.join();
    EXPECT_GT(ok, okWhileDown) << "no save succeeded after the server came back";
    EXPECT_EQ(other, 0);
}

// ---- Moving a household's SQLite data into PostgreSQL -----------------------------------------

int runService(const QStringList &arguments, QByteArray *output = nullptr)
{
    // Runs the service binary to its end, for modes that do a job and exit. -1 stands for not
    // finishing within 60 seconds, distinct from the exit codes 0 and 1 the callers expect.
    QProcess p;
    p.setProgram(qEnvironmentVariable("VX_BINARY_DIR") + "/tools/cloud-service/vexlo-cloud-service");
    p.setArguments(arguments);
    p.start();
    if (!p.waitForFinished(60000))
        return -1;
    // Both streams are joined so that a caller can look for a message without knowing which one it
    // was written to.
    if (output)
        *output = p.readAllStandardOutput() + p.readAllStandardError();
    return p.exitCode();
}

TEST(MigrateTo, EveryAccountTokenCodeAndDocumentMoves)
{
    // Made before the skip check because it supplies the skip message.
    ServiceBackends::Storage target("postgresql");
    if (ServiceBackends::serverAddress().empty())
        GTEST_SKIP() << target.unusable();
    ASSERT_EQ(target.unusable(), "");
    QTemporaryDir household;
    QByteArray token;
    QString code;
    {
        // The inner block ends this node before the move, so nothing is still writing to the
        // household's data while it is copied.
        ReferenceService old({}, household.path());
        ASSERT_TRUE(old.isRunning());
        token = signUp(old, "fay@example.com", "fay pw");
        ASSERT_EQ(save(old, token, "[7]").code, 0);
        // The untyped endpoint holds a second document for the same account; it has its own
        // content and file path so that a mix-up with the typed one would show.
        ASSERT_EQ(call(old, "driver/config/save", {{"configContent", "[8]"}, {"filePath", "f"}}, token).code, 0);
        signUp(old, "gil@example.com", "gil pw");
        ASSERT_EQ(call(old, "user/findPassword", {{"email", "gil@example.com"}}).code, 0);
        code = old.lastCodeFor("gil@example.com");
    }
    const QString address = QString::fromStdString(target.address());
    QByteArray output;
    ASSERT_EQ(runService({"--data", household.path(), "--migrate-to", address}, &output), 0) << output.constData();
    // Once is enough: a second move into the now occupied database is refused.
    EXPECT_EQ(runService({"--data", household.path(), "--migrate-to", address}, &output), 1);
    EXPECT_TRUE(output.contains("holds accounts already")) << output.constData();

    // Started with the household's key file, without which the pending recovery code checked at
    // the end could not be verified.
    ReferenceService node({"--database", address, "--secret-key-file", household.path() + "/secret.key"});
    ASSERT_TRUE(node.isRunning());
    const Answer typed = get(node, token); // the old token still opens the account
    ASSERT_EQ(typed.code, 0);
    EXPECT_EQ(typed.data.value("configContent").toString(), "[7]");
    const Answer plain = call(node, "driver/config/get", {}, token);
    EXPECT_EQ(plain.data.value("configContent").toString(), "[8]");
    EXPECT_EQ(plain.data.value("filePath").toString(), "f");
    EXPECT_EQ(signIn(node, "fay@example.com", "fay pw").code, 0);
    // The pending code, made under the household's key, is still good.
    EXPECT_EQ(call(node, "user/validatePassword", {{"email", "gil@example.com"}, {"captcha", code}}).code, 0);
}

// ---- Accounts of an earlier version that now fold alike ----------------------------------------

TEST(FoldedAddresses, EarlierAccountsThatNowCollideAreKeptAndSignInFindsTheOlder)
{
    // A file of the previous version, where "ß@y.co" and "ss@y.co" were two accounts (registered
    // in that order; simple case folding kept ß), the younger signed in with a document.
    QTemporaryDir data;
    {
        // The old file is built by hand and closed at the end of the block, before the service
        // opens it.
        SqliteConnection db;
        std::string error;
        ASSERT_TRUE(db.open((data.path() + "/service.sqlite").toStdString(), &error)) << error;
        const std::string now = std::to_string(QDateTime::currentSecsSinceEpoch());
        for (const std::string &sql : {
                 // The key compares addresses as they are written, so both spellings fit in as
                 // separate rows.
                 std::string("CREATE TABLE accounts (email TEXT PRIMARY KEY, nickname TEXT NOT NULL, password_hash TEXT NOT NULL)"),
                 std::string("CREATE TABLE tokens (token_hash TEXT PRIMARY KEY, email TEXT NOT NULL, created INTEGER NOT NULL,"
                             " last_used INTEGER NOT NULL DEFAULT 0)"),
                 std::string("CREATE TABLE configs (email TEXT NOT NULL, type TEXT NOT NULL, content TEXT NOT NULL,"
                             " file_path TEXT NOT NULL, updated INTEGER NOT NULL, PRIMARY KEY (email, type))")})
            ASSERT_TRUE(db.exec(sql).ok) << sql;
        // \xC3\x9F is ß in UTF-8. The table has no time column, so inserting this row first is
        // what makes it the older account.
        ASSERT_TRUE(db.exec("INSERT INTO accounts VALUES (?, 'Older', ?)", {std::string("\xC3\x9F@y.co"), PasswordHash::make("older pw")}).ok);
        ASSERT_TRUE(db.exec("INSERT INTO accounts VALUES ('ss@y.co', 'Younger', ?)", {PasswordHash::make("younger pw")}).ok);
        // The table holds the hash of the token, while the test later presents the plain text. A
        // current last use keeps the session from counting as expired.
        ASSERT_TRUE(db.exec("INSERT INTO tokens VALUES (?, 'ss@y.co', ?, ?)",
                            {PasswordHash::sha256Hex("younger token"), int64_t(QDateTime::currentSecsSinceEpoch()),
                             int64_t(QDateTime::currentSecsSinceEpoch())})
                        .ok);
        ASSERT_TRUE(db.exec("INSERT INTO configs VALUES ('ss@y.co', 'mac_zr420s', '[y]', '', 0)").ok);
    }
    ReferenceService node({}, data.path());
    ASSERT_TRUE(node.isRunning());
    // Both spellings sign in to the older account, with its password only.
    const Answer older = signIn(node, "ss@y.co", "older pw");
    EXPECT_EQ(older.code, 0);
    EXPECT_EQ(older.data.value("nickname").toString(), "Older");
    EXPECT_EQ(signIn(node, QStringLiteral("\u00DF@y.co"), "older pw").code, 0);
    EXPECT_EQ(signIn(node, "ss@y.co", "younger pw", "127.0.4.1").code, kWrongPassword);
    // The younger account is kept: its signed-in session still reads its document.
    const Answer kept = get(node, "younger token");
    EXPECT_EQ(kept.code, 0);
    EXPECT_EQ(kept.data.value("configContent").toString(), "[y]");
    // And no third account can take the address.
    EXPECT_EQ(call(node, "user/register", {{"email", "SS@y.co"}, {"nickname", "T"}, {"password", "t"}, {"rePassword", "t"}}).code, 1131);
}

} // namespace
