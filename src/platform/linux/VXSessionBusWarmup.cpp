#include "platform/linux/VXSessionBusWarmup.h"

#include <QDBusConnection>
#include <QThreadPool>

namespace VXSessionBusWarmup {

void start()
{
    // The pool's threads are joined when the application ends.
    QThreadPool::globalInstance()->start([] { QDBusConnection::sessionBus(); });
}

} // namespace VXSessionBusWarmup
