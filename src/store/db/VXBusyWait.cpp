#include "store/db/VXBusyWait.h"

#include <QRandomGenerator>
#include <QSqlDriver>
#include <QThread>

#include <sqlite3.h>

bool VXBusyWait::install(QSqlDatabase &db)
{
    const QVariant handle = db.driver() ? db.driver()->handle() : QVariant();
    if (!handle.isValid() || qstrcmp(handle.typeName(), "sqlite3*") != 0)
        return false;
    sqlite3 *connection = *static_cast<sqlite3 *const *>(handle.constData());
    return connection && sqlite3_busy_handler(connection, &VXBusyWait::onBusy, this) == SQLITE_OK;
}

int VXBusyWait::onBusy(void *self, int count)
{
    auto *wait = static_cast<VXBusyWait *>(self);
    if (count == 0)
        wait->m_since.start();
    if (wait->m_since.elapsed() >= kLimitMs) {
        wait->m_gaveUp = true;
        return 0;
    }
    // A lock is held for a transaction of a few milliseconds: asking again every 1-4 ms finds it
    // free soon after it is given back.
    QThread::usleep(1000 + QRandomGenerator::global()->bounded(3000));
    return 1;
}

bool VXIsBusyCode(const QString &nativeErrorCode)
{
    bool ok = false;
    const int code = nativeErrorCode.toInt(&ok) & 0xff;
    return ok && (code == SQLITE_BUSY || code == SQLITE_LOCKED);
}
