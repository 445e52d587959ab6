/*
 * Turns SIGINT and SIGTERM into a callback on the event loop: the handler writes a byte to a pipe,
 * and a QSocketNotifier watches the read end. The constructor has the pipe and notifier ready
 * before it installs the handlers, and the destructor restores the old handlers before it takes
 * them down.
 */
#include "platform/linux/VXSignalInterruptWatch.h"

#include <QObject>
#include <QSocketNotifier>

#include <fcntl.h>
#include <unistd.h>

namespace {
int g_interruptPipe = -1;

void interrupted(int)
{
    const char byte = 1;
    [[maybe_unused]] const ssize_t n = ::write(g_interruptPipe, &byte, 1);
}
} // namespace

VXSignalInterruptWatch::VXSignalInterruptWatch(std::function<void()> onInterrupt)
{
    if (::pipe2(m_pipe, O_CLOEXEC | O_NONBLOCK) != 0)
        return;
    g_interruptPipe = m_pipe[1];
    m_notifier = std::make_unique<QSocketNotifier>(m_pipe[0], QSocketNotifier::Read);
    QObject::connect(m_notifier.get(), &QSocketNotifier::activated, std::move(onInterrupt));
    struct sigaction action {};
    action.sa_handler = &interrupted;
    sigemptyset(&action.sa_mask);
    ::sigaction(SIGINT, &action, &m_oldInt);
    ::sigaction(SIGTERM, &action, &m_oldTerm);
}

VXSignalInterruptWatch::~VXSignalInterruptWatch()
{
    // No notifier means that pipe2() failed and no handler was installed, so there is nothing to
    // restore.
    if (!m_notifier)
        return;
    ::sigaction(SIGINT, &m_oldInt, nullptr);
    ::sigaction(SIGTERM, &m_oldTerm, nullptr);
    m_notifier.reset();
    g_interruptPipe = -1;
    ::close(m_pipe[0]);
    ::close(m_pipe[1]);
}
