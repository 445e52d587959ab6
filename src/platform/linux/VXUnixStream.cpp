/*
 * Keeps a non-blocking UNIX stream socket whose incoming bytes reach onData in chunks as they
 * arrive, without message framing. open() and probe() share one connect routine; reading is driven
 * by a socket notifier, while write() holds up its caller until everything is sent or fails.
 * onClosed runs when the other side ends the connection or a read fails, not after a plain
 * close().
 */
#include "platform/linux/VXUnixStream.h"

#include <QSocketNotifier>

#include <cerrno>
#include <cstring>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

int connectTo(const QString &path, QString *error)
{
    const QByteArray native = path.toLocal8Bit();
    sockaddr_un address = {};
    // The length must stay below the array size to leave room for the terminating zero, which the
    // zeroed address supplies: with 108 bytes on Linux, 107 is the longest path.
    if (native.isEmpty() || size_t(native.size()) >= sizeof address.sun_path) {
        *error = QStringLiteral("no usable socket path");
        return -1;
    }
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, native.constData(), size_t(native.size()));
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0 || ::connect(fd, reinterpret_cast<const sockaddr *>(&address), sizeof address) != 0) {
        *error = QString::fromLocal8Bit(std::strerror(errno));
        // The error text is taken before this, since close() may change errno.
        if (fd >= 0)
            ::close(fd);
        return -1;
    }
    return fd;
}

} // namespace

VXUnixStream::VXUnixStream(QObject *parent) : QObject(parent) {}

VXUnixStream::~VXUnixStream() { close(); }

bool VXUnixStream::open(const QString &path)
{
    close();
    m_fd = connectTo(path, &m_error);
    if (m_fd < 0)
        return false;
    m_notifier = new QSocketNotifier(m_fd, QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &VXUnixStream::readable);
    return true;
}

bool VXUnixStream::write(const QByteArray &bytes)
{
    qsizetype done = 0;
    while (m_fd >= 0 && done < bytes.size()) {
        // MSG_NOSIGNAL turns a vanished peer into an EPIPE error instead of a SIGPIPE, which by
        // default ends the process.
        const ssize_t n = ::send(m_fd, bytes.constData() + done, size_t(bytes.size() - done), MSG_NOSIGNAL);
        if (n > 0) {
            done += n;
        } else if (n < 0 && errno == EAGAIN) {
            // The send buffer is full: wait up to a second for room, then try again.
            pollfd p{m_fd, POLLOUT, 0};
            ::poll(&p, 1, 1000);
        } else if (n < 0 && errno != EINTR) {
            return false;
        }
    }
    return m_fd >= 0;
}

void VXUnixStream::close()
{
    // The notifier goes before the descriptor, whose number could be reused while still being
    // watched.
    delete m_notifier;
    m_notifier = nullptr;
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
}

void VXUnixStream::readable()
{
    char buffer[16384];
    for (;;) {
        const ssize_t n = ::read(m_fd, buffer, sizeof buffer);
        if (n > 0) {
            if (onData)
                onData(QByteArray(buffer, int(n)));
            // The handler may have closed the stream.
            if (m_fd < 0)
                return;
            continue;
        }
        // Drained or interrupted: the notifier fires again when there is data to read.
        if (n < 0 && (errno == EAGAIN || errno == EINTR))
            return;
        // The other end closed (or failed): stop watching before telling.
        close();
        if (onClosed)
            onClosed();
        return;
    }
}

bool VXUnixStream::probe(const QString &path, QString *error)
{
    QString why;
    const int fd = connectTo(path, &why);
    if (fd >= 0)
        ::close(fd);
    if (error)
        *error = why;
    return fd >= 0;
}
