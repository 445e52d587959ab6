#include "util/VXFileWriter.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <thread>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
}

void put(const QString &path, const QByteArray &data)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    ASSERT_EQ(f.write(data), data.size());
}

// Everything in the folder: a failed write must leave no temporary file behind.
QStringList entries(const QString &folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

mode_t modeOf(const QString &path)
{
    struct stat st {};
    return lstat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_mode : 0;
}

class FileWriter : public ::testing::Test
{
protected:
    QString path(const char *name) const { return dir.path() + QLatin1Char('/') + QLatin1String(name); }
    QTemporaryDir dir;
};

TEST_F(FileWriter, ReplacesFilesAndKeepsLinksAndModes)
{
    // A new file, an earlier file with its own mode, a link to a file, a link to nothing yet.
    put(path("earlier"), "old");
    chmod(QFile::encodeName(path("earlier")).constData(), 0640);
    put(path("target"), "old");
    ASSERT_EQ(symlink("target", QFile::encodeName(path("link")).constData()), 0);
    ASSERT_EQ(symlink(QFile::encodeName(path("later")).constData(), QFile::encodeName(path("dangling")).constData()), 0);

    struct Case {
        const char *name;
        const char *written; // the file that must hold the data
    };
    for (const Case c : {Case{"new", "new"}, Case{"earlier", "earlier"}, Case{"link", "target"}, Case{"dangling", "later"}}) {
        SCOPED_TRACE(c.name);
        QString error;
        ASSERT_TRUE(VXFileWriter::write(path(c.name), "fresh data", &error)) << error.toStdString();
        EXPECT_EQ(readAll(path(c.written)), "fresh data");
    }
    EXPECT_TRUE(S_ISLNK(modeOf(path("link"))));
    EXPECT_TRUE(S_ISLNK(modeOf(path("dangling"))));
    EXPECT_EQ(modeOf(path("earlier")) & 07777, 0640u);
    const mode_t mask = umask(0);
    umask(mask);
    EXPECT_EQ(modeOf(path("new")) & 07777, 0666u & ~mask);
    EXPECT_EQ(entries(dir.path()), QStringList({"dangling", "earlier", "later", "link", "new", "target"}));
}

TEST_F(FileWriter, FailureOnAFullDeviceOrPastTheSizeLimitKeepsTheEarlierFile)
{
    // /dev/full is written as a stream (never replaced by a file) and refuses every byte.
    QString error;
    EXPECT_FALSE(VXFileWriter::write(QStringLiteral("/dev/full"), "x", &error));
    EXPECT_TRUE(error.contains(QStringLiteral("/dev/full"))) << error.toStdString();
    EXPECT_TRUE(S_ISCHR(modeOf(QStringLiteral("/dev/full"))));

    // Past the file-size limit (in a child, which the limit then binds alone): the write fails
    // instead of the process being ended, and the earlier file is the same, byte for byte.
    const QByteArray earlier(1000, 'e');
    put(path("export.json"), earlier);
    ASSERT_EQ(symlink("export.json", QFile::encodeName(path("link")).constData()), 0);
    for (const char *name : {"export.json", "link"}) {
        SCOPED_TRACE(name);
        const QString target = path(name);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            const rlimit limit{4096, 4096};
            setrlimit(RLIMIT_FSIZE, &limit);
            QString reason;
            const bool ok = VXFileWriter::write(target, QByteArray(64 * 1024, 'n'), &reason);
            _exit(ok ? 0 : reason.contains(QStringLiteral("File too large")) ? 3 : 4);
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
        EXPECT_EQ(WEXITSTATUS(status), 3);
        EXPECT_EQ(readAll(path("export.json")), earlier);
        EXPECT_EQ(entries(dir.path()), QStringList({"export.json", "link"}));
    }
}

TEST_F(FileWriter, StreamsIntoFifosAndOpenDescriptors)
{
    const QByteArray data(200 * 1024, 'f'); // more than a pipe holds at once
    ASSERT_EQ(mkfifo(QFile::encodeName(path("fifo")).constData(), 0600), 0);
    QByteArray received;
    std::thread reader([&] {
        QFile f(path("fifo"));
        if (f.open(QIODevice::ReadOnly))
            received = f.readAll();
    });
    QString error;
    EXPECT_TRUE(VXFileWriter::write(path("fifo"), data, &error)) << error.toStdString();
    reader.join();
    EXPECT_EQ(received.size(), data.size());
    EXPECT_TRUE(S_ISFIFO(modeOf(path("fifo"))));

    // /dev/fd/N is the descriptor the process has, not a file to make.
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    EXPECT_TRUE(VXFileWriter::write(QStringLiteral("/dev/fd/%1").arg(fds[1]), "piped", &error)) << error.toStdString();
    ::close(fds[1]);
    char buffer[16] = {};
    EXPECT_EQ(::read(fds[0], buffer, sizeof buffer), 5);
    ::close(fds[0]);
}

TEST_F(FileWriter, RefusesWhatIsNeitherFileNorStream)
{
    QDir(dir.path()).mkdir(QStringLiteral("folder"));
    put(path("readonly"), "kept");
    chmod(QFile::encodeName(path("readonly")).constData(), 0444);
    const bool root = geteuid() == 0; // root may write a read-only file, as with any write
    for (const char *name : {"folder", "missing/file", "", "readonly"}) {
        if (root && QByteArray(name) == "readonly")
            continue;
        SCOPED_TRACE(name);
        QString error;
        EXPECT_FALSE(VXFileWriter::write(name[0] ? path(name) : QString(), "x", &error));
        EXPECT_FALSE(error.isEmpty());
    }
    EXPECT_TRUE(QFileInfo(path("folder")).isDir());
    EXPECT_EQ(readAll(path("readonly")), "kept");
}

} // namespace
