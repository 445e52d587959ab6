#include "store/db/VXBusyWait.h"

#include <QFile>
#include <QRandomGenerator>
#include <QSqlDriver>
#include <QThread>

#include <sqlite3.h>
#include <sys/stat.h>

bool VXBusyWait::install(QSqlDatabase &db, const QString &path)
{
    m_path = QFile::encodeName(path);
    const QVariant handle = db.driver() ? db.driver()->handle() : QVariant();
    if (!handle.isValid() || qstrcmp(handle.typeName(), "sqlite3*") != 0)
        return false;
    sqlite3 *connection = *static_cast<sqlite3 *const *>(handle.constData());
    return connection && sqlite3_busy_handler(connection, &VXBusyWait::onBusy, this) == SQLITE_OK;
}

QByteArray VXBusyWait::fileState() const
{
    QByteArray state;
    for (const QByteArray &file : {m_path, m_path + "-journal", m_path + "-wal"}) {
        struct stat st {};
        if (::stat(file.constData(), &st) != 0)
            continue;
        state += QByteArray::number(qulonglong(st.st_ino)) + ':' + QByteArray::number(qlonglong(st.st_size)) + ':'
            + QByteArray::number(qlonglong(st.st_mtim.tv_sec)) + '.' + QByteArray::number(qlonglong(st.st_mtim.tv_nsec))
            + ';';
    }
    return state;
}

int VXBusyWait::onBusy(void *self, int count)
{
    auto *wait = static_cast<VXBusyWait *>(self);
    const QByteArray state = wait->fileState();
    if (count == 0) {
        wait->m_overall.start();
        wait->m_since.start();
    } else if (state != wait->m_lastState) {
        // Another program got its change done: the line moves, so this one keeps waiting.
        wait->m_since.restart();
    }
    wait->m_lastState = state;
    if (wait->m_since.elapsed() >= kLimitMs || wait->m_overall.elapsed() >= kOverallLimitMs) {
        wait->m_gaveUp = true;
        return 0;
    }
    // Soon at first (a transaction takes a few milliseconds), then every 20-40 ms: a hundred
    // waiters asking every millisecond would take the processor from the one holding the lock.
    const quint32 baseMs = count < 5 ? 1u << count : 20u;
    QThread::usleep(1000 * (baseMs + QRandomGenerator::global()->bounded(baseMs + 1)));
    return 1;
}

bool VXIsBusyCode(const QString &nativeErrorCode)
{
    bool ok = false;
    const int code = nativeErrorCode.toInt(&ok) & 0xff;
    return ok && (code == SQLITE_BUSY || code == SQLITE_LOCKED);
}
