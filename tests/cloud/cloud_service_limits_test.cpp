// The reference service run as a self-hosted service, probed as outside clients would: body and
// header limits, slow and idle clients, password guessing, file modes, stored recovery codes,
// address rules and token expiry. What depends on the storage runs on each backend.
#include "cloud/CallbackRecorder.h"
#include "cloud/RawHttp.h"
#include "cloud/ReferenceService.h"
#include "cloud/ServiceBackends.h"

#include "cloud/VXServiceURL.h"
#include "cloud/VXSyncTool.h"
#include "cloud/WebAPI.h"
#include "fakes/VXMemoryCredentialStore.h"
#include "store/VXUserInfoTool.h"

#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QDateTime>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMessageAuthenticationCode>
#include <QSettings>
#include <QSqlDatabase>
#include <QSqlQuery>

#include <sys/stat.h>

#include <cstdio>
#include <memory>
#include <thread>
#include <vector>

namespace {

// Envelope code for a locked account or client address, as opposed to 1128, which a plain wrong
// password gets.
constexpr int kTooManyAttempts = 1201;

QByteArray json(const QJsonObject &o)
{
    return QJsonDocument(o).toJson(QJsonDocument::Compact);
}

// A response without a JSON object gives an empty object. Callers therefore read the code with
// toInt(-1) where 0 means success, so that a missing answer cannot pass for one.
QJsonObject envelope(const QByteArray &response)
{
    return QJsonDocument::fromJson(RawConnection::body(response)).object();
}

// Peak resident memory of a process in KiB.
long peakMemoryKiB(qint64 pid)
{
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    // VmHWM is the high-water mark of resident memory and does not fall when memory is freed, so
    // even a body held for a moment shows up. From "VmHWM:    5120 kB", mid(6) drops the label,
    // trimmed() the padding and split() the unit, which leaves 5120.
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toLong();
    return -1;
}

// Runs one real service process per start() and talks to it over loopback, with the source address
// standing for different clients. start() has to come before call(), registerAccount() and
// loginCode(), which use service unchecked. The member order matters at the end: service is
// declared after storage and so is destroyed first, which stops the process before a scratch
// database is dropped.
class ServiceProbe : public ::testing::Test
{
protected:
    void SetUp() override
    {
        VXUserInfoTool::load();
        QSettings().setValue(QStringLiteral("AppleLanguages"), QStringList{QStringLiteral("en-GB")});
    }

    VXScopedBackend<VXCredentialStore> credentials{std::make_shared<VXMemoryCredentialStore>()};

    void start(const QStringList &arguments = {}, const QString &dataDir = {})
    {
        // The storage must be usable at this point, because for PostgreSQL its arguments() reads
        // the address of the scratch database. On a second call the new service starts before the
        // old one is destroyed, so loops reset service themselves.
        service = std::make_unique<ReferenceService>(arguments + storage->arguments(), dataDir);
        ASSERT_TRUE(service->isRunning()) << "the reference service did not start";
        // The port differs from start to start, so the application's own client code has to be
        // pointed at the new address each time.
        ASSERT_TRUE(VXServiceURL::configure({"vexlo", "--service-url", service->baseURL()}));
    }

    // One request on a fresh connection from the given loopback address.
    QByteArray call(const QByteArray &endpoint, const QJsonObject &body, const char *from = "127.0.0.1",
                    const QByteArray &headers = {})
    {
        RawConnection c(service->port(), from);
        EXPECT_TRUE(c.connected());
        c.send(RawConnection::post("/v1/" + endpoint, json(body), headers));
        return c.readResponse();
    }

    void registerAccount(const QString &email, const QString &password, const char *from = "127.0.0.1")
    {
        const QByteArray r = call("user/register",
                                  {{"email", email}, {"nickname", "N"}, {"password", password}, {"rePassword", password}}, from);
        // Checked here because the later login and lockout results mean nothing if the account
        // does not exist.
        ASSERT_EQ(envelope(r).value("code").toInt(-1), 0) << r.constData();
    }

    int loginCode(const QString &email, const QString &password, const char *from = "127.0.0.1")
    {
        return envelope(call("user/login", {{"email", email}, {"password", password}}, from)).value("code").toInt(-1);
    }

    // The default for plain ServiceProbe tests; it adds no arguments, so the service keeps its
    // SQLite file in the data folder.
    std::unique_ptr<ServiceBackends::Storage> storage = std::make_unique<ServiceBackends::Storage>("sqlite");
    std::unique_ptr<ReferenceService> service;
};

// The probes whose outcome depends on where the service keeps its data.
class StoredServiceProbe : public ServiceProbe, public ::testing::WithParamInterface<const char *>
{
protected:
    void SetUp() override
    {
        ServiceProbe::SetUp();
        // Replaces the SQLite default before the test body calls start(). GoogleTest does not run
        // the body if this set-up skips or fails fatally.
        storage = std::make_unique<ServiceBackends::Storage>(GetParam());
        // Only the absence of a named server is a skip. If one is named but the database cannot be
        // made, unusable() returns a reason and the assertion below fails.
        if (storage->postgres() && ServiceBackends::serverAddress().empty())
            GTEST_SKIP() << storage->unusable();
        ASSERT_EQ(storage->unusable(), "");
    }
};

// ---- Bodies and headers -------------------------------------------------------------------

struct OversizeCase {
    const char *name;
    // A function rather than the bytes, so the large bodies are built one at a time, when their
    // turn comes.
    QByteArray (*request)();
};

QByteArray chunkedBody()
{
    // 40 MiB in 64 KiB chunks: well over the 16 MiB limit.
    QByteArray out = "POST /v1/driver/config2/save HTTP/1.1\r\nHost: s\r\nTransfer-Encoding: chunked\r\n\r\n";
    // Chunk sizes are written in hexadecimal, so 65536 goes out as 10000. No header announces the
    // total, which leaves counting while reading as the way to notice the excess.
    const QByteArray chunk(64 * 1024, 'x');
    for (int i = 0; i < 640; ++i)
        out += QByteArray::number(chunk.size(), 16) + "\r\n" + chunk + "\r\n";
    return out + "0\r\n\r\n";
}

// qCompress() puts a four-byte length in front of the zlib stream. HTTP's deflate coding is the
// zlib stream itself, so mid(4) removes that prefix. The Content-Length sent is the compressed
// size, far below the limit, so a check of the declared length alone would let this body pass.
QByteArray compressedBody()
{
    // 64 MiB of zeros compressed to a few dozen KiB: the limit counts what the body expands to.
    const QByteArray zlib = qCompress(QByteArray(64 * 1024 * 1024, '0'), 1).mid(4);
    return "POST /v1/driver/config2/save HTTP/1.1\r\nHost: s\r\nContent-Encoding: deflate\r\nContent-Length: "
        + QByteArray::number(zlib.size()) + "\r\n\r\n" + zlib;
}

// The declared 104857600 bytes are 100 * 1024 * 1024. The remaining bytes are not sent, so a
// service that waited for the whole body could not give the expected 413.
QByteArray declaredBody()
{
    // Claims 100 MiB and sends only a little: refused on the declaration alone.
    return "POST /v1/driver/config2/save HTTP/1.1\r\nHost: s\r\nContent-Length: 104857600\r\n\r\n" + QByteArray(1000, 'x');
}

TEST_F(ServiceProbe, BodiesOverTheLimitAreRefusedWhateverTheirEncodingWithoutBeingKept)
{
    start();
    // Baseline after start-up, so that the differences below count growth caused by the requests.
    // Both bounds are in KiB: 40 * 1024 is 40 MiB.
    const long before = peakMemoryKiB(service->processId());
    ASSERT_GT(before, 0);
    const OversizeCase cases[] = {
        {"chunked", chunkedBody}, {"compressed", compressedBody}, {"declared length", declaredBody}};
    for (const OversizeCase &c : cases) {
        SCOPED_TRACE(c.name);
        const QByteArray bytes = c.request(); // before connecting: a silent connection is closed
        RawConnection connection(service->port());
        // The service may stop reading at the limit; the answer still arrives.
        std::thread sender([&connection, &bytes] { connection.send(bytes); });
        // Reads while the other thread is still sending. With a single thread, send() could block
        // on full socket buffers once the service stops reading, and the answer would wait unread.
        const QByteArray response = connection.readResponse(20000);
        // The sender uses connection and bytes by reference, so it has to end before either goes
        // out of scope.
        sender.join();
        EXPECT_EQ(RawConnection::status(response), 413) << response.left(200).constData();
    }
    // Peak memory grew by well under one body, let alone the 40 or 64 MiB sent.
    EXPECT_LT(peakMemoryKiB(service->processId()) - before, 40 * 1024);

    // Headers are bounded too: a flood of them ends the connection instead of filling memory.
    RawConnection flood(service->port());
    // The blank line that ends a head is not sent, so the request stays incomplete while some 4 MB
    // of header lines arrive.
    QByteArray headers = "POST /v1/driver/version HTTP/1.1\r\nHost: s\r\n";
    for (int i = 0; i < 20000; ++i)
        headers += "X-Filler-" + QByteArray::number(i) + ": " + QByteArray(200, 'y') + "\r\n";
    flood.send(headers);
    // Anything but a success passes, since the connection may end with an error status or with no
    // answer at all.
    EXPECT_NE(RawConnection::status(flood.readResponse(10000)), 200);
    EXPECT_LT(peakMemoryKiB(service->processId()) - before, 40 * 1024);

    // Still serving.
    const QByteArray ok = call("driver/version", {{"versionType", "mac_zr420s"}});
    EXPECT_EQ(envelope(ok).value("code").toInt(-1), 0);
}

// ---- Slow and idle clients ----------------------------------------------------------------

struct CrowdCase {
    const char *name;
    QStringList arguments;
    // Where the three addresses are equal, all clients draw on one per-address allowance; where
    // they differ, each group has its own.
    const char *slowFrom;
    const char *idleFrom;
    const char *honestFrom;
};

TEST_F(ServiceProbe, SlowAndIdleClientsDoNotDelayOthers)
{
    // In the second case the slow address tries 16 connections and the idle one 8. With six
    // allowed for each, at most 12 are held against 16 workers, which leaves room for the honest
    // address.
    const CrowdCase cases[] = {
        {"defaults, one address for all", {}, "127.0.0.1", "127.0.0.1", "127.0.0.1"},
        // A small pool: the cap per address keeps the crowd from taking all of it.
        {"small pool", {"--workers", "16", "--max-connections-per-address", "6"}, "127.0.0.5", "127.0.0.6", "127.0.0.7"},
    };
    for (const CrowdCase &c : cases) {
        SCOPED_TRACE(c.name);
        start(c.arguments);
        std::vector<std::unique_ptr<RawConnection>> crowd;
        // Eight clients that send a request a byte at a time, eight that keep a connection open
        // after one request, eight that connect and say nothing.
        for (int i = 0; i < 8; ++i) {
            // The order slow, idle, silent matters: it puts the slow clients at indices 0, 3, 6
            // and so on up to 21, which the dribble loop steps through.
            crowd.push_back(std::make_unique<RawConnection>(service->port(), c.slowFrom));
            crowd.back()->send("POST /v1/user/login HTTP/1.1\r\nHost: s\r\n");
            crowd.push_back(std::make_unique<RawConnection>(service->port(), c.idleFrom));
            crowd.back()->send(RawConnection::post("/v1/driver/version", R"({"versionType":"x"})"));
            // Taking the answer first makes this client idle between requests rather than one with
            // a request under way. The result is not checked, as the small pool may refuse some of
            // these.
            crowd.back()->readResponse(2000);
            crowd.push_back(std::make_unique<RawConnection>(service->port(), c.slowFrom));
        }
        std::atomic<bool> stop{false};
        std::thread dribble([&] {
            // The round count is a backstop: 40 rounds of 250 ms end the thread after about ten
            // seconds even if stop is not set.
            for (int round = 0; !stop && round < 40; ++round) {
                // Each X lengthens a header line that has no end, so bytes keep arriving while the
                // request stays incomplete.
                for (size_t i = 0; i < crowd.size(); i += 3)
                    crowd[i]->send("X");
                std::this_thread::sleep_for(std::chrono::milliseconds(250));
            }
        });
        for (int i = 0; i < 3; ++i) {
            QElapsedTimer t;
            // The time includes connecting, so waiting in a queue behind the crowd counts against
            // the one second.
            t.start();
            const QByteArray r = call("driver/version", {{"versionType", "mac_zr420s"}}, c.honestFrom);
            EXPECT_EQ(envelope(r).value("code").toInt(-1), 0) << r.left(200).constData();
            EXPECT_LT(t.elapsed(), 1000);
        }
        // The thread sends through the pointers in crowd, so it is stopped and joined before the
        // vector is cleared.
        stop = true;
        dribble.join();
        crowd.clear();
        // Stops this service before the next case starts one with other arguments.
        service.reset();
    }
}

TEST_F(ServiceProbe, OneAddressHoldsOnlySoManyConnections)
{
    start({"--max-connections-per-address", "4"});
    std::vector<std::unique_ptr<RawConnection>> held;
    for (int i = 0; i < 4; ++i) {
        held.push_back(std::make_unique<RawConnection>(service->port(), "127.0.0.8"));
        held.back()->send("POST /v1/driver/version HTTP/1.1\r\n"); // and then nothing
    }
    // A connect succeeds as soon as the kernel queues it. The pause gives the service time to
    // accept and count all four before the fifth arrives.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    RawConnection fifth(service->port(), "127.0.0.8");
    fifth.send(RawConnection::post("/v1/driver/version", R"({"versionType":"mac_zr420s"})"));
    EXPECT_EQ(RawConnection::status(fifth.readResponse()), 503);
    // The same request from another address succeeds, so the 503 came from the count per address
    // and not from a total.
    EXPECT_EQ(envelope(call("driver/version", {{"versionType", "mac_zr420s"}}, "127.0.0.9")).value("code").toInt(-1), 0);
    // A connection given back makes room again.
    held.pop_back();
    // The service has to notice the close first. Three connections are then left, and the new one
    // is the fourth, exactly at the limit.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_EQ(envelope(call("driver/version", {{"versionType", "mac_zr420s"}}, "127.0.0.8")).value("code").toInt(-1), 0);
}

TEST_F(ServiceProbe, IdleKeptAliveConnectionsAreClosed)
{
    start();
    RawConnection c(service->port());
    c.send(RawConnection::post("/v1/driver/version", R"({"versionType":"mac_zr420s"})"));
    EXPECT_EQ(RawConnection::status(c.readResponse()), 200);
    // Kept open for the next request, then closed once it stayed idle for a few seconds.
    EXPECT_FALSE(c.closedByPeer(1000));
    // Together with the check above this brackets the idle time: still open one second after the
    // answer, closed within about eight more.
    EXPECT_TRUE(c.closedByPeer(8000));
}

// ---- Password guessing --------------------------------------------------------------------

TEST_P(StoredServiceProbe, TheSixthWrongPasswordWithinAMinuteLocksTheAccount)
{
    start();
    registerAccount("ann@example.com", "right one");
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(loginCode("ann@example.com", "wrong " + QString::number(i)), 1128);
    // Even the right password is refused now, from any address, through the usual envelope.
    const QJsonObject refused = envelope(call("user/login", {{"email", "ann@example.com"}, {"password", "right one"}}, "127.0.0.2"));
    // The code differs from the 1128 of the five failures, so the lock takes precedence over the
    // password, right or wrong.
    EXPECT_EQ(refused.value("code").toInt(), kTooManyAttempts);
    EXPECT_EQ(refused.value("msg").toString(), "Too many attempts. Please try again in 1 min.");
    const QJsonObject inChinese = envelope(call("user/login", {{"email", "ann@example.com"}, {"password", "right one"}},
                                                "127.0.0.2", "lang: cn\r\n"));
    // The lang header selects the language of msg for this one request.
    EXPECT_EQ(inChinese.value("msg").toString(), QStringLiteral("尝试次数过多，请1分钟后再试。"));
    // Other accounts are not affected.
    registerAccount("bob@example.com", "bobs");
    EXPECT_EQ(loginCode("bob@example.com", "bobs"), 0);

    // The application shows the service's message like any other failure.
    ASSERT_TRUE(VXServiceURL::configure({"vexlo", "--service-url", service->baseURL()}));
    CallbackRecorder r;
    WebAPI::user_login(this, "ann@example.com", "right one", [&r](const Ret_user_login &) { ++r.successes; }, r.onFailure());
    // The callbacks hold r by reference, so the test waits here for the outcome while r is still
    // alive.
    ASSERT_TRUE(r.waitForOne());
    EXPECT_EQ(r.failures, 1);
    EXPECT_EQ(r.code, kTooManyAttempts);
    EXPECT_EQ(r.message, "Too many attempts. Please try again in 1 min.");
}

TEST_P(StoredServiceProbe, AnAddressGuessingAcrossAccountsIsLockedOut)
{
    start();
    registerAccount("carol@example.com", "carols");
    // Twenty failures from one address, over accounts that exist or not, four tries each.
    for (int i = 0; i < 20; ++i)
        loginCode(QStringLiteral("user%1@example.com").arg(i / 4), "guess", "127.0.0.3");
    // In the loop i / 4 runs from 0 to 4, so each of five accounts gets four failures, fewer than
    // the five after which the test above finds an account locked. This account had none, so the
    // refusal can only stem from the address.
    EXPECT_EQ(loginCode("carol@example.com", "carols", "127.0.0.3"), kTooManyAttempts);
    // The lock covers asking for a recovery code as well, so an address cannot switch to that
    // route.
    const QJsonObject recovery = envelope(call("user/findPassword", {{"email", "carol@example.com"}}, "127.0.0.3"));
    EXPECT_EQ(recovery.value("code").toInt(), kTooManyAttempts);
    // From a fresh address the same account opens, which shows that the account itself was not
    // locked.
    EXPECT_EQ(loginCode("carol@example.com", "carols", "127.0.0.4"), 0);
}

TEST_P(StoredServiceProbe, WrongRecoveryCodesCountAsFailedAttempts)
{
    start();
    registerAccount("dan@example.com", "dans");
    ASSERT_EQ(envelope(call("user/findPassword", {{"email", "dan@example.com"}})).value("code").toInt(-1), 0);
    const QString code = service->lastCodeFor("dan@example.com");
    // Guarantees a wrong guess: 000000 serves unless it happens to be the real code, and then
    // 111111 does.
    const QString wrong = code == "000000" ? "111111" : "000000";
    for (int i = 0; i < 5; ++i)
        call("user/validatePassword", {{"email", "dan@example.com"}, {"captcha", wrong}});
    // The sixth attempt carries the right code and is still refused, the same threshold as for
    // passwords.
    const QJsonObject refused = envelope(call("user/validatePassword", {{"email", "dan@example.com"}, {"captcha", code}}));
    EXPECT_EQ(refused.value("code").toInt(), kTooManyAttempts);
}

// ---- Files --------------------------------------------------------------------------------

int modeOf(const QString &path)
{
    struct stat st{};
    // The mask keeps the permission, setuid, setgid and sticky bits and drops the file type. A
    // missing file gives -1, which fails the comparison with 0600 instead of being passed over.
    return ::stat(path.toLocal8Bit().constData(), &st) == 0 ? static_cast<int>(st.st_mode & 07777) : -1;
}

TEST_P(StoredServiceProbe, DataFilesAreTheOwnersAloneWhateverTheUmask)
{
    // A file created with the usual 0666 would end up as 0644 under 022 and as 0666 under 0.
    // Getting 0600 under both means the service does not rely on the mask it inherits.
    for (const mode_t mask : {mode_t(022), mode_t(0)}) {
        SCOPED_TRACE(mask);
        // A fresh database too: one that knows the first start's key would refuse the second's.
        storage = std::make_unique<ServiceBackends::Storage>(GetParam());
        // A child process inherits the umask, so it is changed just around start() and then
        // restored for the test program itself.
        const mode_t previous = ::umask(mask);
        start();
        ::umask(previous);
        // The registration and the recovery request make the service write to its database and to
        // outbox.txt before the modes are read.
        registerAccount("erin@example.com", "erins");
        ASSERT_EQ(envelope(call("user/findPassword", {{"email", "erin@example.com"}})).value("code").toInt(-1), 0);
        const QString dir = service->dataPath();
        EXPECT_EQ(modeOf(dir), 0700);
        QStringList files{"secret.key", "outbox.txt"};
        // SQLite keeps the -wal and -shm files while a database in WAL mode is open and normally
        // removes them on the last close, so they are checked while the service runs.
        if (!storage->postgres())
            files << "service.sqlite" << "service.sqlite-wal" << "service.sqlite-shm";
        for (const QString &name : files) {
            SCOPED_TRACE(name.toStdString());
            EXPECT_EQ(modeOf(dir + "/" + name), 0600);
        }
        // The next round replaces storage, which drops a scratch database, so the service using it
        // is stopped first.
        service.reset();
    }
}

TEST_F(ServiceProbe, FilesOfAnEarlierStartAreNarrowedToo)
{
    QTemporaryDir data;
    ASSERT_TRUE(data.isValid());
    const QString folder = data.path() + "/svc";
    ASSERT_TRUE(QDir().mkpath(folder));
    ::chmod(folder.toLocal8Bit().constData(), 0755);
    // The file exists before the service starts, so creating new files with a narrow mode is not
    // enough to pass; the mode of an existing one has to change.
    QFile old(folder + "/outbox.txt");
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.close();
    ::chmod((folder + "/outbox.txt").toLocal8Bit().constData(), 0644);

    start({}, folder);
    EXPECT_EQ(modeOf(folder), 0700);
    EXPECT_EQ(modeOf(folder + "/outbox.txt"), 0600);
}

TEST_F(ServiceProbe, ADatabaseOfAnEarlierVersionKeepsItsTokensAndDropsReadableCodes)
{
    QTemporaryDir data;
    ASSERT_TRUE(data.isValid());
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("old"));
        db.setDatabaseName(data.path() + "/service.sqlite");
        ASSERT_TRUE(db.open());
        QSqlQuery q(db);
        // Three times the thirty days a token may stay unused, so it would be refused if its age
        // were counted from created.
        const qint64 longAgo = QDateTime::currentSecsSinceEpoch() - 90LL * 24 * 60 * 60;
        // The earlier layout: tokens has no last_used column, and code_hash is a bare SHA-256
        // digest. Tokens are looked up by the hash of their text, so the row made from "old token"
        // matches the header sent below. The code's expiry of 9999999999 lies centuries ahead, so
        // it cannot have disappeared by running out.
        for (const QString &sql : {
                 QStringLiteral("CREATE TABLE tokens (token_hash TEXT PRIMARY KEY, email TEXT NOT NULL, created INTEGER NOT NULL)"),
                 QStringLiteral("CREATE TABLE recovery_codes (email TEXT PRIMARY KEY, code_hash TEXT NOT NULL,"
                                " expires INTEGER NOT NULL, verified INTEGER NOT NULL, attempts INTEGER NOT NULL)"),
                 QStringLiteral("CREATE TABLE configs (email TEXT NOT NULL, type TEXT NOT NULL, content TEXT NOT NULL,"
                                " file_path TEXT NOT NULL, updated INTEGER NOT NULL, PRIMARY KEY (email, type))"),
                 QStringLiteral("INSERT INTO tokens VALUES ('%1', 'kim@example.com', %2)")
                     .arg(QString::fromLatin1(QCryptographicHash::hash("old token", QCryptographicHash::Sha256).toHex()))
                     .arg(longAgo),
                 QStringLiteral("INSERT INTO recovery_codes VALUES ('kim@example.com', '%1', 9999999999, 0, 0)")
                     .arg(QString::fromLatin1(QCryptographicHash::hash("123456", QCryptographicHash::Sha256).toHex())),
                 QStringLiteral("INSERT INTO configs VALUES ('kim@example.com', 'mac_zr420s', '[1]', '', 0)")})
            ASSERT_TRUE(q.exec(sql)) << qPrintable(sql);
        db.close();
    }
    // Qt wants no QSqlDatabase or QSqlQuery left on a connection when it is removed, which is why
    // both live in the block above.
    QSqlDatabase::removeDatabase(QStringLiteral("old"));

    start({}, data.path());
    // The token made 90 days ago still opens the account's document: its idle time starts now.
    const QJsonObject got = envelope(call("driver/config2/get", {{"configType", "mac_zr420s"}}, "127.0.0.1",
                                          "authorization: old token\r\n"));
    EXPECT_EQ(got.value("code").toInt(-1), 0);
    EXPECT_EQ(got.value("data").toObject().value("configContent").toString(), "[1]");
    // The pending code stored as plain SHA-256 is gone.
    const QJsonObject code = envelope(call("user/validatePassword", {{"email", "kim@example.com"}, {"captcha", "123456"}}));
    EXPECT_EQ(code.value("code").toInt(), 1135);
}

TEST_P(StoredServiceProbe, ARecoveryCodeCannotBeReadBackFromTheDatabase)
{
    start();
    registerAccount("gus@example.com", "guss");
    ASSERT_EQ(envelope(call("user/findPassword", {{"email", "gus@example.com"}})).value("code").toInt(-1), 0);
    const QByteArray code = service->lastCodeFor("gus@example.com").toLatin1();
    ASSERT_EQ(code.size(), 6);

    // A second connection to the storage of the running service, so the test reads exactly what
    // someone holding only the database would have.
    const auto db = storage->open(service->dataPath());
    ASSERT_TRUE(db);
    const SqlResult rows = db->exec("SELECT code_hash FROM recovery_codes");
    ASSERT_TRUE(rows.hasRow()) << rows.error;
    const QByteArray stored = QByteArray::fromStdString(rows.text(0, 0));
    ASSERT_FALSE(stored.isEmpty());
    EXPECT_FALSE(stored.contains(code));

    // Trying all million codes with the database alone finds nothing...
    const QByteArray digest = stored.mid(stored.indexOf('$') + 1);
    // The digest is the hexadecimal text after the dollar sign. Without one, indexOf() gives -1,
    // and adding 1 takes the whole text.
    const QByteArray wanted = QByteArray::fromHex(digest);
    QCryptographicHash sha(QCryptographicHash::Sha256);
    int found = 0;
    // Room for six digits and the terminating zero; the hash covers only the six digits.
    char candidate[8];
    for (int i = 0; i < 1000000; ++i) {
        // Leading zeros belong to a code, so 42 is tried as 000042.
        std::snprintf(candidate, sizeof candidate, "%06d", i);
        sha.reset();
        sha.addData(QByteArrayView(candidate, 6));
        // Adds 1 for a match. resultView() gives access to the digest without allocating an array
        // for each of the million rounds.
        found += sha.resultView() == wanted;
    }
    EXPECT_EQ(found, 0);
    // ...while the service's secret key, kept apart, does tell it.
    QFile keyFile(service->dataPath() + "/secret.key");
    ASSERT_TRUE(keyFile.open(QIODevice::ReadOnly));
    // The text in the file serves as the HMAC key as it stands, without decoding, once surrounding
    // whitespace is trimmed.
    const QByteArray key = keyFile.readAll().trimmed();
    // The authenticated text is the address, a newline and the code. Including the address makes
    // the same six digits give different digests for different accounts.
    const QByteArray address = "gus@example.com\n";
    EXPECT_EQ(QMessageAuthenticationCode::hash(address + code, key, QCryptographicHash::Sha256).toHex(), digest);
}

// ---- Input rules --------------------------------------------------------------------------

TEST_P(StoredServiceProbe, AddressesWithInvisibleCharactersAreRefusedAndEquivalentOnesAreOneAccount)
{
    start();
    registerAccount("hal@example.com", "hals");
    // As JSON escapes, so that each character reaches the service as sent.
    const char *invisible[] = {
        R"(hal@example.com\u0000)",
        R"(hal\u200b@example.com)", // zero-width space
        R"(\ufeffhal@example.com)", // byte order mark
        R"(hal@exam\u00adple.com)", // soft hyphen
        R"(hal@example.com\u202e)", // right-to-left override
        R"(ha\u3164l@example.com)", // Hangul filler
        R"(hal@example.com\n)",
        R"(hal @example.com)",
    };
    // The bodies are put together by hand because json() would escape the backslashes, and the
    // service would then see the text of an escape instead of the character.
    for (const char *address : invisible) {
        SCOPED_TRACE(address);
        RawConnection c(service->port());
        c.send(RawConnection::post("/v1/user/register", QByteArray(R"({"email":")") + address
                                       + R"(","nickname":"H","password":"x","rePassword":"x"})"));
        EXPECT_EQ(envelope(c.readResponse()).value("code").toInt(), 1127);
        RawConnection login(service->port());
        login.send(RawConnection::post("/v1/user/login", QByteArray(R"({"email":")") + address + R"(","password":"hals"})"));
        // toInt() without a default gives 0 when no envelope came back, so a missing answer fails
        // here too.
        EXPECT_NE(envelope(login.readResponse()).value("code").toInt(), 0);
    }
    // Letter case, full-width letters and surrounding spaces all have to lead to the one account.
    // A space inside the address, as in the list above, is refused instead.
    const QString sameAccount[] = {QStringLiteral("HAL@Example.COM"), QStringLiteral("\uFF48\uFF41\uFF4C@example.com"),
                                   QStringLiteral("  hal@example.com ")};
    for (const QString &address : sameAccount) {
        // Shown as hex, since full-width letters and spaces are hard to tell apart in a failure
        // message.
        SCOPED_TRACE(address.toUtf8().toHex().constData());
        const QJsonObject r = envelope(call("user/register",
                                            {{"email", address}, {"nickname", "H"}, {"password", "x"}, {"rePassword", "x"}}));
        EXPECT_EQ(r.value("code").toInt(), 1131); // already registered
        // The original password still works through each spelling, so the refused registration did
        // not replace it with "x".
        EXPECT_EQ(loginCode(address, "hals"), 0);
    }
}

struct LengthCase {
    const char *name;
    QJsonObject body;
    int code;
};

TEST_P(StoredServiceProbe, LengthsAndDocumentTypesHaveLimits)
{
    start();
    // A limit counted in UTF-8 bytes would refuse this nickname, so the first case also shows that
    // characters are what counts.
    const QString at64 = QString(64, QChar(0x6C49)); // 64 characters, 192 bytes
    const QString password1024(1024, 'p');
    // The cases come in pairs, one at the limit and one just past it. "@example.com" has 12
    // characters, so 242 letters make an address of 254 and 243 make 255. Each case has an address
    // of its own, so none can fail as already registered.
    const LengthCase cases[] = {
        {"nickname of 64", {{"email", "i1@example.com"}, {"nickname", at64}, {"password", "p"}, {"rePassword", "p"}}, 0},
        {"nickname of 65", {{"email", "i2@example.com"}, {"nickname", at64 + "x"}, {"password", "p"}, {"rePassword", "p"}}, 1202},
        {"password of 1024", {{"email", "i3@example.com"}, {"nickname", "I"}, {"password", password1024}, {"rePassword", password1024}}, 0},
        {"password of 1025", {{"email", "i4@example.com"}, {"nickname", "I"}, {"password", password1024 + "p"}, {"rePassword", password1024 + "p"}}, 1203},
        {"address of 254", {{"email", QString(242, 'a') + "@example.com"}, {"nickname", "I"}, {"password", "p"}, {"rePassword", "p"}}, 0},
        {"address of 255", {{"email", QString(243, 'a') + "@example.com"}, {"nickname", "I"}, {"password", "p"}, {"rePassword", "p"}}, 1127},
    };
    for (const LengthCase &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(envelope(call("user/register", c.body)).value("code").toInt(-1), c.code);
    }

    // Documents are kept only under the types the application uses.
    RawConnection signIn(service->port());
    // Uses the account that the first case above registered.
    signIn.send(RawConnection::post("/v1/user/login", json({{"email", "i1@example.com"}, {"password", "p"}})));
    const QByteArray answer = signIn.readResponse();
    const qsizetype at = answer.indexOf("Authorization: ");
    // A missing header gives -1. A match at 0 is impossible, because the status line comes first.
    ASSERT_GT(at, 0);
    // "Authorization: " is 15 characters long, and the 64 after it are taken as the token.
    const QByteArray token = answer.mid(at + 15, 64);
    const QByteArray auth = "authorization: " + token + "\r\n";
    const QJsonObject other = envelope(call("driver/config2/save", {{"configContent", "[]"}, {"configType", "win_zr420s"}, {"filePath", ""}}, "127.0.0.1", auth));
    EXPECT_EQ(other.value("code").toInt(), 1204);
    // Differs from the refused request in configType alone, so the 1204 above concerns the type
    // and not the token or the content.
    const QJsonObject known = envelope(call("driver/config2/save", {{"configContent", "[]"}, {"configType", "mac_zr420s"}, {"filePath", ""}}, "127.0.0.1", auth));
    EXPECT_EQ(known.value("code").toInt(-1), 0);
}

// ---- Tokens -------------------------------------------------------------------------------

void ageTokens(const ServiceBackends::Storage &storage, const QString &dataPath, int days)
{
    // Writes to the storage behind the running service's back, in place of waiting for days to
    // pass.
    const auto db = storage.open(dataPath);
    ASSERT_TRUE(db);
    // There is no WHERE, so all tokens age together. For 29 days the new value is 2505600 seconds
    // before now.
    const SqlResult r = db->exec("UPDATE tokens SET last_used = ?",
                                 {int64_t(QDateTime::currentSecsSinceEpoch() - qint64(days) * 24 * 60 * 60)});
    ASSERT_TRUE(r.ok) << r.error;
}

TEST_P(StoredServiceProbe, ATokenUnusedForThirtyDaysExpires)
{
    start();
    CallbackRecorder reg;
    // No separate login follows: the document requests below depend on the sign-in that
    // registration leaves behind.
    WebAPI::user_register(this, "jo@example.com", "Jo", "jos", "jos", [&reg](const Ret_user_register &) { ++reg.successes; },
                          reg.onFailure());
    ASSERT_TRUE(reg.waitForOne());
    ASSERT_EQ(reg.successes, 1);

    // Used 29 days ago: still valid, and its use counts from now.
    ageTokens(*storage, service->dataPath(), 29);
    CallbackRecorder fresh;
    WebAPI::driver_config2_get(this, "mac_zr420s", [&fresh](const Ret_driver_config2_get &) { ++fresh.successes; },
                               fresh.onFailure());
    ASSERT_TRUE(fresh.waitForOne());
    EXPECT_EQ(fresh.successes, 1) << qPrintable(fresh.message);

    // Unused for 31 days: refused with the service's message, through the failure path.
    ageTokens(*storage, service->dataPath(), 31);
    // Ageing the tokens again has overwritten the time recorded by the successful read, so the 31
    // days count from now and not from that use.
    CallbackRecorder expired;
    WebAPI::driver_config2_get(this, "mac_zr420s", [&expired](const Ret_driver_config2_get &) { ++expired.successes; },
                               expired.onFailure());
    ASSERT_TRUE(expired.waitForOne());
    EXPECT_EQ(expired.failures, 1);
    EXPECT_EQ(expired.code, 1205);
    EXPECT_EQ(expired.message, "Your sign-in has expired. Please sign in again.");

    // The download of the sync menu reports it as a failed sync; the token stays refused.
    CallbackRecorder download;
    VXSyncTool::downLoadSchemeWithID(this, [&download] { ++download.successes; }, download.onFailure());
    ASSERT_TRUE(download.waitForOne());
    EXPECT_EQ(download.failures, 1);
    // Unlike the direct call above, this path replaces the service's text with the application's
    // own message.
    EXPECT_EQ(download.message, "Sync failed.");
}

// Runs each TEST_P once per backend, and the function names the runs after it, as in
// Storage/StoredServiceProbe.ATokenUnusedForThirtyDaysExpires/sqlite. GoogleTest allows only
// letters, digits and underscores in such a name, which a further backend's string has to respect
// as well.
INSTANTIATE_TEST_SUITE_P(Storage, StoredServiceProbe, ::testing::Values("sqlite", "postgresql"),
                         [](const auto &info) { return std::string(info.param); });

} // namespace
