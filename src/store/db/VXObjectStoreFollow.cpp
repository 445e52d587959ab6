// Noticing commits that other processes made to the same file, and reading them in.
#include "store/db/VXObjectStore.h"
#include "util/VXLog.h"

qint64 VXObjectStore::dataVersion()
{
    if (!m_db.isOpen())
        return -1;
    QSqlQuery &q = prepared(QStringLiteral("PRAGMA data_version"));
    qint64 version = -1;
    if (q.exec() && q.next())
        version = q.value(0).toLongLong();
    // An unfinished statement would keep a read lock and block the other writers.
    q.finish();
    return version;
}

bool VXObjectStore::catchUpWithOtherWriters()
{
    if (!m_persistent)
        return false;
    const qint64 version = dataVersion();
    if (version < 0 || version == m_dataVersion)
        return false;
    m_dataVersion = version;
    if (!loadAll()) {
        VXLog(VXLogStore, "the database was changed by another program and cannot be read again");
        return false;
    }
    VXLog(VXLogStore, "the database was changed by another program; its records were read again");
    return true;
}

bool VXObjectStore::reloadIfChangedElsewhere()
{
    if (m_inWrite)
        return false;
    finishBackgroundCommit();
    const bool reloaded = catchUpWithOtherWriters();
    const bool earlier = m_reloadNotReported;
    m_reloadNotReported = false;
    return reloaded || earlier;
}
