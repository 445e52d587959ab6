#pragma once
// SIGINT and SIGTERM through a self-pipe read by the event loop; the previous handlers come
// back when the watch goes. One watch at a time.
#include "platform/VXInterruptWatch.h"

#include <memory>

#include <signal.h>

class QSocketNotifier;

class VXSignalInterruptWatch : public VXInterruptWatch
{
public:
    explicit VXSignalInterruptWatch(std::function<void()> onInterrupt);
    ~VXSignalInterruptWatch() override;

private:
    int m_pipe[2] = {-1, -1};
    std::unique_ptr<QSocketNotifier> m_notifier;
    struct sigaction m_oldInt {};
    struct sigaction m_oldTerm {};
};
