// Files that cannot be used and writers that die: the store keeps working and loses nothing
// that was committed.
#include "model/VXActionKeys.h"
#include "store/VXMouseStoreMgr.h"
#include "store/StoreFixture.h"
#include "util/VXLog.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>

#include <csignal>
#include <cstdio>
#include <unistd.h>

namespace {
// Puts bad files, an unusable folder and a killed process in the way of the mapping database and
// checks what the store does next. The database is prepared while the default store of this
// process is closed; setupStoreConfiguration and a lookup through VXMouseStoreMgr then bring the
// store up on whatever is there. For unusable files the copy moved aside is compared with the
// bytes planted. For the crash, this same executable runs as a child that keeps committing, and
// the database it leaves is compared with the commits it printed.
QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The destructor of QFile flushes and closes, so the bytes are in place when the caller opens the
// store.
void writeAll(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

// A database file with a mapping in it, as a previous run left it.
QByteArray goodDatabase()
{
    // The lookup makes the Safari records. The store is closed before the file is read, so no open
    // connection still has work to put into it.
    VXMouseStoreMgr::mouseForApp("Safari");
    VXObjectStore::closeDefaultStore();
    return readAll(VXStore::databaseFilePath());
}

QStringList movedAside()
{
    // Folders are listed too, because one of the tests puts a folder in the database's place. The
    // names come back without their path.
    return QDir(VXStore::databaseFolder()).entryList({"vexloOptions.sqlite.damaged-*"}, QDir::Files | QDir::Dirs);
}
} // namespace

using StoreDamage = StoreTest;

TEST_F(StoreDamage, UnusableFileIsMovedAsideAndAFreshStoreIsMade)
{
    const QByteArray good = goodDatabase();
    // The cases below need room: with 8193 bytes, 4097 are overwritten from offset 4096 on, and
    // the truncated copy keeps 4096.
    ASSERT_GT(good.size(), 8192);
    QByteArray overwritten = good;
    for (qsizetype i = 4096; i < overwritten.size(); ++i)
        overwritten[i] = char(0xA5);
    // The cases break at different depths: no SQLite header at all, a good first 4096 bytes before
    // ruined ones, a file that ends too early, and a ruined header (the first 100 bytes of an
    // SQLite file) before intact content.
    const struct {
        const char *name;
        QByteArray bytes;
    } cases[] = {
        {"not a database", QByteArray("these are not the droids you are looking for\n").repeated(200)},
        {"pages overwritten", overwritten},
        {"truncated", good.left(good.size() / 2)},
        {"header damaged", QByteArray(100, '\x7f') + good.mid(100)},
    };
    VXLogSetMask(VXLogStore);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // The store of the previous round must let go of its file before the folder is removed.
        // Emptying the folder also drops the earlier moved file, so the count of one below holds
        // for each round.
        VXObjectStore::closeDefaultStore();
        QDir(VXStore::databaseFolder()).removeRecursively();
        QDir().mkpath(VXStore::databaseFolder());
        writeAll(VXStore::databaseFilePath(), c.bytes);

        // The capture covers both the setup and the first lookup, so the message is caught
        // whichever of them opens the file.
        testing::internal::CaptureStdout();
        VXStore::setupStoreConfiguration();
        auto mgr = VXMouseStoreMgr::mouseForApp(kAppNameAllKey);
        const std::string log = testing::internal::GetCapturedStdout();

        EXPECT_TRUE(store().isPersistent());
        EXPECT_EQ(mgr->mouseStoreModel()->keys().size(), 5);
        // Safari was in the good database that three of the cases derive from, so its absence
        // shows that the store started afresh.
        EXPECT_FALSE(VXMouseStoreMgr::checkAppConfigIsExist("Safari"));
        const QStringList aside = movedAside();
        ASSERT_EQ(aside.size(), 1);
        EXPECT_EQ(readAll(VXStore::databaseFolder() + "/" + aside.front()), c.bytes);
        EXPECT_EQ(QDir(VXStore::databaseFolder()).absoluteFilePath(aside.front()), store().movedAsidePath());
        EXPECT_NE(log.find("[Store] database"), std::string::npos) << log;
        EXPECT_NE(log.find("moved to"), std::string::npos) << log;

        // The fresh file keeps what is written to it.
        reopen();
        EXPECT_TRUE(VXMouseStoreMgr::checkAppConfigIsExist(kAppNameAllKey));
        // Still one: opening the fresh file again must not count it as damaged.
        EXPECT_EQ(movedAside().size(), 1);
    }
    VXLogSetMask(0);
}

TEST_F(StoreDamage, UnreadableFileIsMovedAside)
{
    goodDatabase();
    if (geteuid() != 0) {
        // An empty permission set shuts out the owner too. Renaming needs rights on the folder,
        // not on the file, so the file can still be moved aside.
        QFile::setPermissions(VXStore::databaseFilePath(), QFileDevice::Permissions());
    } else {
        // Permissions do not bind root; a folder in the file's place cannot be opened either.
        QFile::remove(VXStore::databaseFilePath());
        QDir().mkpath(VXStore::databaseFilePath());
    }
    VXStore::setupStoreConfiguration();
    EXPECT_EQ(VXMouseStoreMgr::mouseForApp(kAppNameAllKey)->mouseStoreModel()->keys().size(), 5);
    EXPECT_TRUE(store().isPersistent());
    EXPECT_EQ(movedAside().size(), 1);
}

TEST_F(StoreDamage, StoreThatCannotBeWrittenAnywhereKeepsWorkingInMemory)
{
    VXObjectStore::closeDefaultStore();
    QDir(VXStore::vexloFolder()).removeRecursively();
    // A file where the database folder should be.
    QDir().mkpath(VXStore::vexloFolder());
    // With a plain file at this path, no database can be created below it.
    writeAll(VXStore::databaseFolder(), "blocker");
    VXStore::setupStoreConfiguration();
    auto mgr = VXMouseStoreMgr::mouseForApp(kAppNameAllKey);
    EXPECT_FALSE(store().isPersistent());
    EXPECT_TRUE(store().write([&] { mgr->middleModel()->setActionKey("SoundUp"); }));
    EXPECT_EQ(VXMouseStoreMgr::mouseForApp(kAppNameAllKey)->middleModel()->actionKey(), "SoundUp");
    EXPECT_EQ(readAll(VXStore::databaseFolder()), "blocker");
}

namespace {
// Only the presence of the variable counts, not its value; it turns the test process into the
// writer.
const char kWriterVariable[] = "VX_STORE_CRASH_WRITER";

// The child: each transaction renames the single per-application record to "app-<n>"
// (a delete and an add with all its entries) and writes n into every entry of the
// all-applications record; it reports every commit on standard output.
[[noreturn]] void runWriter()
{
    VXStore::setupStoreConfiguration();
    VXObjectStore &store = VXStore::defaultStore();
    auto all = VXMouseStoreMgr::mouseForApp(kAppNameAllKey);
    // Counting goes on from the stored value: if the last round left 9, this child commits 10
    // first. The parent's check that the number grows each round relies on it.
    qint64 n = all->middleModel()->combination()->keyCode();
    for (;;) {
        ++n;
        store.write([&] {
            // The all-applications record is not among these objects. Parts are deleted before the
            // key they are reached through, and keys before their record.
            for (const auto &old : VXMouseStoreMgr::allObjects()) {
                for (const auto &key : old->keys().objects()) {
                    store.deleteObject(key->screenShot());
                    store.deleteObject(key->combination());
                    store.deleteObject(key);
                }
                store.deleteObject(old);
            }
            auto record = std::make_shared<VXMouseStoreModel>();
            record->setAppName(QStringLiteral("app-%1").arg(n));
            for (quint16 type : VXMouseStoreMgr::defaultControlTypes())
                record->keys().append(VXMouseKeyModel::makeEntry(VXMouseTypeName(type)));
            store.add(record);
            for (const auto &key : all->mouseStoreModel()->keys().objects()) {
                key->setOpenUrlAdd(QString::number(n));
                key->combination()->setKeyCode(n);
            }
        });
        std::printf("committed %lld\n", static_cast<long long>(n));
        // Standard output is a pipe here and would be buffered, so without the flush the parent
        // would not see commits as they happen.
        std::fflush(stdout);
    }
}
} // namespace

TEST_F(StoreDamage, KilledWriterLosesAtMostItsLastTransaction)
{
    if (qEnvironmentVariableIsSet(kWriterVariable))
        runWriter();
    // The all-applications record is made before the first child starts, and the store is closed
    // so that the child has the file to itself.
    VXMouseStoreMgr::mouseForApp(kAppNameAllKey);
    VXObjectStore::closeDefaultStore();

    qint64 previous = 0;
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        QProcess child;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(kWriterVariable, "1");
        env.insert("VX_TEST_KEEP_HOME", "1");
        // The child has to open the same database as the parent.
        env.insert("XDG_DATA_HOME", qEnvironmentVariable("XDG_DATA_HOME"));
        child.setProcessEnvironment(env);
        child.setProcessChannelMode(QProcess::SeparateChannels);
        child.start(QCoreApplication::applicationFilePath(),
                    {"--gtest_filter=StoreDamage.KilledWriterLosesAtMostItsLastTransaction"});
        ASSERT_TRUE(child.waitForStarted());

        // Let it commit a few transactions (a different number each round), then kill it.
        const int commits = 5 + 7 * round;
        qint64 reported = 0, seen = 0;
        QElapsedTimer timer;
        timer.start();
        QByteArray out;
        // A child that exits or stalls for 60 seconds ends the loop too, and the assertion after
        // it then shows its output.
        while (seen < commits && timer.elapsed() < 60000 && child.state() == QProcess::Running) {
            child.waitForReadyRead(100);
            out += child.readAllStandardOutput();
            seen = out.count("committed ");
        }
        ASSERT_GE(seen, commits) << out.toStdString() << child.readAllStandardError().toStdString();
        ::kill(static_cast<pid_t>(child.processId()), SIGKILL);
        // The child must be gone before its database is opened. Lines printed between the last
        // read and the kill are collected afterwards, as they count as reported.
        child.waitForFinished();
        out += child.readAllStandardOutput();
        for (const QByteArray &line : out.split('\n'))
            if (line.startsWith("committed "))
                reported = std::max(reported, line.mid(10).toLongLong());

        VXStore::setupStoreConfiguration();
        EXPECT_TRUE(store().isPersistent());
        EXPECT_TRUE(store().movedAsidePath().isEmpty());
        EXPECT_EQ(querySingle(VXStore::databaseFilePath(), "PRAGMA integrity_check").toString(), "ok");
        auto all = VXMouseStoreMgr::mouseForApp(kAppNameAllKey);
        const qint64 stored = all->middleModel()->combination()->keyCode();
        // If the last line read is "committed 17", the file may hold 17, or 18 when the kill fell
        // between commit and print. It cannot be further ahead, since each number is printed
        // before the next transaction begins.
        EXPECT_GE(stored, reported);
        EXPECT_LE(stored, reported + 1);
        EXPECT_GT(stored, previous);
        // One transaction wrote all these values and the application name, so differing numbers
        // would mean that it was applied in part.
        for (const auto &key : all->mouseStoreModel()->keys().objects()) {
            EXPECT_EQ(key->openUrlAdd(), QString::number(stored));
            EXPECT_EQ(key->combination()->keyCode(), stored);
        }
        const auto others = VXMouseStoreMgr::allObjects();
        ASSERT_EQ(others.size(), 1u);
        EXPECT_EQ(others.front()->appName(), QStringLiteral("app-%1").arg(stored));
        EXPECT_EQ(others.front()->keys().size(), 5);
        // Two records with five entries each make 10 keys, each with one screenshot and one
        // combination. Leftovers of a delete would raise the counts.
        EXPECT_EQ(store().objects<VXMouseKeyModel>().size(), 10u);
        EXPECT_EQ(store().objects<VXScreenShotModel>().size(), 10u);
        EXPECT_EQ(store().objects<VXKeyBoardCombinationModel>().size(), 10u);
        previous = stored;
        VXObjectStore::closeDefaultStore();
    }
}
