/*
 * Keeps a second agent out with an flock on a file. The open descriptor is the lock: acquire()
 * stores it in m_fd, and closing it in the destructor releases it. The file stays behind, so its
 * existence proves nothing and isHeldElsewhere() has to try a lock of its own.
 */
#include "platform/linux/VXAgentLock.h"

#include <QByteArray>
#include <QFile>
#include <QStandardPaths>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

VXAgentLock::~VXAgentLock()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

QString VXAgentLock::defaultPath()
{
    return QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation) + QStringLiteral("/vexlo-agent.lock");
}

bool VXAgentLock::acquire(const QString &path)
{
    if (m_fd >= 0)
        return true;
    const QByteArray name = QFile::encodeName(path);
    // O_CLOEXEC keeps a program the agent launches from inheriting the descriptor and holding the
    // lock after the agent has ended.
    const int fd = ::open(name.constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) {
        m_error = QStringLiteral("cannot open the agent lock %1: %2").arg(path, QString::fromLocal8Bit(std::strerror(errno)));
        return false;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        // Saved at once, because close() may overwrite errno.
        const int err = errno;
        ::close(fd);
        m_error = err == EWOULDBLOCK
            ? QStringLiteral("another vexlo-agent is already running in this session (%1 is held)").arg(path)
            : QStringLiteral("cannot lock %1: %2").arg(path, QString::fromLocal8Bit(std::strerror(err)));
        return false;
    }
    // The pid is for people reading the file; the lock itself is what counts.
    const QByteArray pid = QByteArray::number(qint64(::getpid())) + '\n';
    // The file is emptied only after the lock is won, so a losing process leaves the holder's pid
    // in place.
    if (::ftruncate(fd, 0) == 0) {
        [[maybe_unused]] const ssize_t written = ::pwrite(fd, pid.constData(), size_t(pid.size()), 0);
    }
    m_fd = fd;
    m_error.clear();
    return true;
}

bool VXAgentLock::isHeldElsewhere(const QString &path)
{
    const QByteArray name = QFile::encodeName(path);
    const int fd = ::open(name.constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0)
        return false;
    // A shared lock collides with the agent's exclusive one but not with another probe's.
    const bool held = ::flock(fd, LOCK_SH | LOCK_NB) != 0 && errno == EWOULDBLOCK;
    ::close(fd);
    return held;
}
