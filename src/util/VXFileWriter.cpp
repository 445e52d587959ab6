#include "util/VXFileWriter.h"

#include <QFile>
#include <QRandomGenerator>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <mutex>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace VXFileWriter {

namespace {

QString reason(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

bool fail(QString *error, const QString &text)
{
    if (error)
        *error = text;
    return false;
}

QByteArray native(const QString &path)
{
    return QFile::encodeName(path);
}

// Without this, a write past RLIMIT_FSIZE ends the process (SIGXFSZ) before anything can be
// reported; ignored, the write fails with EFBIG like any other.
void ignoreFileSizeSignal()
{
    static std::once_flag once;
    std::call_once(once, [] {
        struct sigaction current {};
        if (sigaction(SIGXFSZ, nullptr, &current) == 0 && current.sa_handler == SIG_DFL)
            std::signal(SIGXFSZ, SIG_IGN);
    });
}

// 0 or the errno of the first failed write.
int writeAll(int fd, const QByteArray &data)
{
    const char *p = data.constData();
    qsizetype left = data.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, p, static_cast<size_t>(left));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return errno;
        }
        if (n == 0)
            return EIO;
        p += n;
        left -= n;
    }
    return 0;
}

// The descriptor a path names when it means one the process already has open, else -1.
int ownDescriptor(const QString &path)
{
    if (path == QLatin1String("-") || path == QLatin1String("/dev/stdout"))
        return STDOUT_FILENO;
    if (path == QLatin1String("/dev/stderr"))
        return STDERR_FILENO;
    for (const QLatin1String prefix : {QLatin1String("/dev/fd/"), QLatin1String("/proc/self/fd/")}) {
        if (!path.startsWith(prefix))
            continue;
        bool ok = false;
        const int fd = path.mid(prefix.size()).toInt(&ok);
        return ok && fd >= 0 && fcntl(fd, F_GETFD) != -1 ? fd : -1;
    }
    return -1;
}

bool writeStream(int fd, const QString &path, const QByteArray &data, QString *error)
{
    if (fd == STDOUT_FILENO)
        std::fflush(stdout);
    else if (fd == STDERR_FILENO)
        std::fflush(stderr);
    if (const int e = writeAll(fd, data))
        return fail(error, QStringLiteral("%1 cannot be written: %2").arg(path, reason(e)));
    // A redirection into a file is a file like any other: on disk before success is claimed.
    struct stat st {};
    if (fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && fsync(fd) != 0 && errno != EINVAL)
        return fail(error, QStringLiteral("%1 cannot be written: %2").arg(path, reason(errno)));
    return true;
}

// Follows symbolic links to the path that is finally written; errno set when that fails.
bool resolveLinks(const QString &path, QString *target)
{
    QString current = path;
    for (int hops = 0; hops < 40; ++hops) {
        struct stat st {};
        if (lstat(native(current).constData(), &st) != 0)
            break; // missing: the file to create (its folder is checked when it is made)
        if (!S_ISLNK(st.st_mode))
            break;
        QByteArray link(st.st_size > 0 ? st.st_size + 1 : 4096, '\0');
        const ssize_t n = readlink(native(current).constData(), link.data(), static_cast<size_t>(link.size()));
        if (n < 0)
            return false;
        link.truncate(n);
        const QString next = QFile::decodeName(link);
        if (next.startsWith(QLatin1Char('/'))) {
            current = next;
        } else {
            const qsizetype slash = current.lastIndexOf(QLatin1Char('/'));
            current = slash < 0 ? next : current.left(slash + 1) + next;
        }
        if (hops == 39) {
            errno = ELOOP;
            return false;
        }
    }
    *target = current;
    return true;
}

bool replaceFile(const QString &path, const QString &target, const struct stat *existing, const QByteArray &data,
                 QString *error)
{
    const qsizetype slash = target.lastIndexOf(QLatin1Char('/'));
    const QString folder = slash < 0 ? QStringLiteral(".") : (slash == 0 ? QStringLiteral("/") : target.left(slash));
    const QString base = target.mid(slash + 1);

    int fd = -1;
    QString temporary;
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        temporary = QStringLiteral("%1/.%2.%3.tmp")
                        .arg(folder == QLatin1String("/") ? QString() : folder, base)
                        .arg(QRandomGenerator::global()->generate64(), 0, 36);
        // Mode 0666 less the umask, as for any new file; an existing file's mode replaces it.
        fd = ::open(native(temporary).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0666);
        if (fd < 0 && errno != EEXIST)
            return fail(error, QStringLiteral("%1 cannot be written: no file can be made in %2: %3")
                                   .arg(path, folder, reason(errno)));
    }
    if (fd < 0)
        return fail(error, QStringLiteral("%1 cannot be written: no file can be made in %2").arg(path, folder));

    auto abandon = [&](const QString &what, int e) {
        ::close(fd);
        ::unlink(native(temporary).constData());
        return fail(error, QStringLiteral("%1 cannot be written: %2").arg(path, what.isEmpty() ? reason(e) : what));
    };
    if (existing) {
        if (fchmod(fd, existing->st_mode & 07777) != 0)
            return abandon(QString(), errno);
        // Root writing a user's file must not hand it over to root; others cannot change owners.
        if (geteuid() == 0 && (existing->st_uid != 0 || existing->st_gid != 0)
            && fchown(fd, existing->st_uid, existing->st_gid) != 0)
            return abandon(QString(), errno);
    }
    if (const int e = writeAll(fd, data))
        return abandon(QString(), e);
    if (fsync(fd) != 0)
        return abandon(QString(), errno);
    if (::close(fd) != 0) {
        const int e = errno;
        ::unlink(native(temporary).constData());
        return fail(error, QStringLiteral("%1 cannot be written: %2").arg(path, reason(e)));
    }
    if (::rename(native(temporary).constData(), native(target).constData()) != 0) {
        const int e = errno;
        ::unlink(native(temporary).constData());
        return fail(error, QStringLiteral("%1 cannot be written: %2").arg(path, reason(e)));
    }
    // The rename itself reaches the disk with the folder; the new file is in place either way.
    const int dir = ::open(native(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        fsync(dir);
        ::close(dir);
    }
    return true;
}

} // namespace

bool write(const QString &path, const QByteArray &data, QString *error)
{
    ignoreFileSizeSignal();
    if (path.isEmpty())
        return fail(error, QStringLiteral("no file name was given"));
    if (const int fd = ownDescriptor(path); fd >= 0)
        return writeStream(fd, path, data, error);

    QString target;
    if (!resolveLinks(path, &target))
        return fail(error, QStringLiteral("%1 cannot be written: %2").arg(path, reason(errno)));
    struct stat st {};
    if (stat(native(target).constData(), &st) != 0) {
        if (errno != ENOENT)
            return fail(error, QStringLiteral("%1 cannot be written: %2").arg(path, reason(errno)));
        return replaceFile(path, target, nullptr, data, error);
    }
    if (S_ISREG(st.st_mode)) {
        // Like any write to the file itself: refused when the file is not writable.
        if (access(native(target).constData(), W_OK) != 0)
            return fail(error, QStringLiteral("%1 cannot be written: %2").arg(path, reason(errno)));
        return replaceFile(path, target, &st, data, error);
    }
    if (S_ISFIFO(st.st_mode) || S_ISCHR(st.st_mode)) {
        const int fd = ::open(native(target).constData(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
        if (fd < 0)
            return fail(error, QStringLiteral("%1 cannot be written: %2").arg(path, reason(errno)));
        const bool ok = writeStream(fd, path, data, error);
        if (::close(fd) != 0 && ok)
            return fail(error, QStringLiteral("%1 cannot be written: %2").arg(path, reason(errno)));
        return ok;
    }
    if (S_ISDIR(st.st_mode))
        return fail(error, QStringLiteral("%1 cannot be written: it is a folder").arg(path));
    return fail(error, QStringLiteral("%1 cannot be written: it is neither a file nor a stream").arg(path));
}

} // namespace VXFileWriter
