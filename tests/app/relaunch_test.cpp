// The relaunch after the recorder could not take the keyboard, with the real executable: the
// program started again is the same file with the same options, the control to reopen is
// stored for it, and no shell stands in between (the executable's path would break one).
#include "ui/services/VXRelauncher.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace {

TEST(Relaunch, StartsTheSameExecutableDirectlyWithTheControlStored)
{
    const QString built = qEnvironmentVariable("VX_BINARY_DIR") + QStringLiteral("/src/vexlo");
    ASSERT_TRUE(QFile::exists(built)) << built.toStdString();

    QTemporaryDir work;
    ASSERT_TRUE(work.isValid());
    // A quote and a command substitution: a shell line built from this path would break or
    // run what follows.
    const QString folder = work.path() + QStringLiteral("/it's \"a\" $(touch pwned); dir");
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString program = folder + QStringLiteral("/vexlo");
    ASSERT_TRUE(QFile::copy(built, program));
    ASSERT_TRUE(QFile::setPermissions(program, QFile::permissions(built)));

    const QString marker = work.path() + QStringLiteral("/started.jsonl");
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("HOME"), work.path());
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), work.path() + QStringLiteral("/config"));
    env.insert(QStringLiteral("XDG_DATA_HOME"), work.path() + QStringLiteral("/data"));
    env.insert(QStringLiteral("VX_TEST_RELAUNCH_FOR"), QStringLiteral("5"));
    env.insert(QStringLiteral("VX_TEST_STARTED_MARKER"), marker);

    const QStringList arguments = {QStringLiteral("--service-url"), QStringLiteral("http://127.0.0.1:9/v1"),
                                   QStringLiteral("a b'c")};
    QProcess first;
    first.setProcessEnvironment(env);
    // Files, not pipes: the new run inherits them, and a pipe closed with the first run would
    // end it at its first line of output.
    const QString output = work.path() + QStringLiteral("/output.txt");
    first.setStandardOutputFile(output);
    first.setStandardErrorFile(output, QIODevice::Append);
    first.setWorkingDirectory(work.path());
    first.start(program, arguments);
    ASSERT_TRUE(first.waitForStarted(10000));
    ASSERT_TRUE(first.waitForFinished(60000)) << "the first run did not quit";
    EXPECT_EQ(first.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(first.exitCode(), 0);

    // The new run reports itself through the marker file and ends.
    QElapsedTimer waited;
    waited.start();
    while (!QFile::exists(marker) && waited.elapsed() < 60000)
        QTest::qWait(50);
    QFile file(marker);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly))
        << "the application was not started again";
    const QList<QByteArray> lines = file.readAll().trimmed().split('\n');
    ASSERT_EQ(lines.size(), 1) << "started once, not again and again";
    const QJsonObject started = QJsonDocument::fromJson(lines.first()).object();
    EXPECT_EQ(started.value("program").toString(), program);
    QStringList startedWith;
    for (const auto &a : started.value("arguments").toArray())
        startedWith << a.toString();
    EXPECT_EQ(startedWith, arguments);
    EXPECT_EQ(started.value("relaunchMouseType").toString(), QStringLiteral("5"));

    // Stored on disk for the next start to read.
    QSettings stored(work.path() + QStringLiteral("/config/Vexlo/vexlo.conf"), QSettings::IniFormat);
    EXPECT_EQ(stored.value(QLatin1String(VXRelauncher::kRelaunchMouseTypeKey)).toUInt(), 5u);
    EXPECT_FALSE(QFile::exists(work.path() + QStringLiteral("/pwned")));
    EXPECT_FALSE(QFile::exists(folder + QStringLiteral("/pwned")));
}

} // namespace
