// The command line under conditions a user rarely sets up on purpose: a full disk, a file-size
// limit, a FIFO or a link as the export's target, and many commands started at the same moment.
#include "cli/CliRunner.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QThread>

#include <thread>

#include <sys/resource.h>
#include <sys/stat.h>

namespace {

using vxtest::CliHome;
using vxtest::CliResult;

QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
}

mode_t modeOf(const QString &path)
{
    struct stat st {};
    return lstat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_mode : 0;
}

CliResult runLimited(const CliHome &home, const QStringList &arguments, rlim_t fileSizeLimit)
{
    QProcess p;
    p.setProcessEnvironment(home.env);
    p.setWorkingDirectory(home.path());
    p.setChildProcessModifier([fileSizeLimit] {
        const rlimit limit{fileSizeLimit, fileSizeLimit};
        setrlimit(RLIMIT_FSIZE, &limit);
    });
    p.start(CliHome::binary(), arguments);
    CliResult r;
    if (!p.waitForFinished(60000))
        return r;
    r.status = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.out = QString::fromUtf8(p.readAllStandardOutput());
    r.err = QString::fromUtf8(p.readAllStandardError());
    return r;
}

TEST(CliSafety, ExportThatCannotBeWrittenFailsAndKeepsTheEarlierFile)
{
    CliHome home;
    const CliResult shown = home.run({"export", "-"});
    ASSERT_EQ(shown.status, 0) << testing::PrintToString(shown);
    const QByteArray document = shown.out.trimmed().toUtf8();
    ASSERT_GT(document.size(), 200);

    // A full device: written as a stream, reported, and still the device afterwards.
    const CliResult full = home.run({"export", "/dev/full"});
    EXPECT_EQ(full.status, 1) << testing::PrintToString(full);
    EXPECT_TRUE(full.err.contains(QStringLiteral("No space left on device"))) << testing::PrintToString(full);
    EXPECT_TRUE(S_ISCHR(modeOf(QStringLiteral("/dev/full"))));

    // Past the file-size limit, onto an earlier export and through a link to it: the earlier
    // file stays byte for byte and nothing is left beside it.
    QDir(home.path()).mkdir(QStringLiteral("out"));
    const QString earlier = home.path(QStringLiteral("out/mapping.json"));
    {
        QFile f(earlier);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("an earlier export");
    }
    ASSERT_TRUE(QFile::link(earlier, home.path(QStringLiteral("out/link.json"))));
    for (const char *name : {"out/mapping.json", "out/link.json"}) {
        SCOPED_TRACE(name);
        const CliResult limited = runLimited(home, {"export", home.path(QLatin1String(name))}, 100);
        EXPECT_EQ(limited.status, 1) << testing::PrintToString(limited);
        EXPECT_TRUE(limited.err.contains(QStringLiteral("File too large"))) << testing::PrintToString(limited);
        EXPECT_EQ(readAll(earlier), "an earlier export");
        EXPECT_EQ(QDir(home.path(QStringLiteral("out"))).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                  QStringList({"link.json", "mapping.json"}));
    }

    // Without the limit, the link stays a link and its target gets the document.
    const CliResult linked = home.run({"export", home.path(QStringLiteral("out/link.json"))});
    EXPECT_EQ(linked.status, 0) << testing::PrintToString(linked);
    EXPECT_TRUE(S_ISLNK(modeOf(home.path(QStringLiteral("out/link.json")))));
    EXPECT_EQ(readAll(earlier), document);

    // A FIFO receives the document as a stream and stays a FIFO.
    const QString fifo = home.path(QStringLiteral("out/fifo"));
    ASSERT_EQ(mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    QByteArray received;
    std::thread reader([&] {
        QFile f(fifo);
        if (f.open(QIODevice::ReadOnly))
            received = f.readAll();
    });
    const CliResult streamed = home.run({"export", fifo});
    reader.join();
    EXPECT_EQ(streamed.status, 0) << testing::PrintToString(streamed);
    EXPECT_EQ(received, document);
    EXPECT_TRUE(S_ISFIFO(modeOf(fifo)));
}

TEST(CliSafety, HundredSetsStartedTogetherOnAFreshHomeAllTakeEffect)
{
    CliHome home;
    constexpr int kWriters = 100;
    std::vector<std::unique_ptr<QProcess>> writers;
    for (int i = 0; i < kWriters; ++i)
        writers.push_back(home.start({"set", "middle", "showDesktop", "--app", QStringLiteral("app%1").arg(i)}));
    for (int i = 0; i < kWriters; ++i) {
        QProcess &p = *writers[static_cast<size_t>(i)];
        ASSERT_TRUE(p.waitForFinished(240000)) << "writer " << i << " did not finish";
        EXPECT_EQ(p.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(p.exitCode(), 0) << "writer " << i << ": " << p.readAllStandardError().toStdString();
    }

    const CliResult exported = home.run({"export", "-"});
    ASSERT_EQ(exported.status, 0) << testing::PrintToString(exported);
    QSet<QString> apps;
    for (const QJsonValue &record : QJsonDocument::fromJson(exported.out.toUtf8()).array())
        apps.insert(record.toObject().value(QStringLiteral("appName")).toString());
    for (int i = 0; i < kWriters; ++i)
        EXPECT_TRUE(apps.contains(QStringLiteral("app%1").arg(i))) << "the change of writer " << i << " is missing";
    EXPECT_EQ(QDir(home.path(QStringLiteral("data/Vexlo/db"))).entryList(QDir::Files).filter(QStringLiteral("damaged")),
              QStringList());
}

TEST(CliSafety, ASetWaitsForAnotherProgramsLockAndGivesUpOnlyAfterLongContention)
{
    CliHome home;
    ASSERT_EQ(home.run({"show"}).status, 0);
    QSqlDatabase other = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("other-program"));
    other.setDatabaseName(home.path(QStringLiteral("data/Vexlo/db/vexloOptions.sqlite")));
    ASSERT_TRUE(other.open());
    QSqlQuery lock(other);

    // Held for a moment: the command waits and its change goes in.
    ASSERT_TRUE(lock.exec(QStringLiteral("BEGIN EXCLUSIVE")));
    auto waiting = home.start({"set", "middle", "showDesktop", "--app", "waiting"});
    QThread::msleep(1500);
    ASSERT_TRUE(lock.exec(QStringLiteral("COMMIT")));
    ASSERT_TRUE(waiting->waitForFinished(60000));
    EXPECT_EQ(waiting->exitCode(), 0) << waiting->readAllStandardError().toStdString();

    // Held for good: the command gives up after its wait, says why, and changes nothing.
    ASSERT_TRUE(lock.exec(QStringLiteral("BEGIN EXCLUSIVE")));
    const CliResult refused = home.run({"set", "middle", "showDesktop", "--app", "refused"});
    ASSERT_TRUE(lock.exec(QStringLiteral("COMMIT")));
    EXPECT_EQ(refused.status, 1) << testing::PrintToString(refused);
    EXPECT_TRUE(refused.err.contains(QStringLiteral("kept locked by other programs"))) << testing::PrintToString(refused);

    const CliResult exported = home.run({"export", "-"});
    EXPECT_TRUE(exported.out.contains(QStringLiteral("\"waiting\"")));
    EXPECT_FALSE(exported.out.contains(QStringLiteral("\"refused\"")));
    lock = QSqlQuery();
    other.close();
    other = QSqlDatabase();
    QSqlDatabase::removeDatabase(QStringLiteral("other-program"));
}

} // namespace
