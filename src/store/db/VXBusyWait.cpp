#include "store/db/VXBusyWait.h"
#include "store/db/VXSql.h"

#include <QCoreApplication>
#include <QFile>
#include <QList>
#include <QRandomGenerator>
#include <QThread>

#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>

#include <algorithm>
#include <cstdio>

bool VXBusyWait::install(QSqlDatabase &db, const QString &path)
{
    m_path = QFile::encodeName(path);
    sqlite3 *connection = VXSql::handle(db);
    return connection && sqlite3_busy_handler(connection, &VXBusyWait::onBusy, this) == SQLITE_OK;
}

namespace {
// The programs holding a write lock (the write, pending or exclusive lock of SQLite's locking
// bytes) on the file, other than this one, as Linux lists them: "1: POSIX ADVISORY WRITE <pid>
// <major>:<minor>:<inode> <start> <end>". Empty where /proc/locks cannot be read.
QByteArray writeLockHolders(const struct stat &st)
{
    QFile locks(QStringLiteral("/proc/locks"));
    if (!locks.open(QIODevice::ReadOnly))
        return QByteArray();
    char id[64];
    std::snprintf(id, sizeof id, "%02x:%02x:%llu", major(st.st_dev), minor(st.st_dev), qulonglong(st.st_ino));
    const QByteArray file(id);
    const QByteArray self = QByteArray::number(QCoreApplication::applicationPid());
    QList<QByteArray> holders;
    for (const QByteArray &line : locks.readAll().split('\n')) {
        const QList<QByteArray> f = line.simplified().split(' ');
        // Waiting requests ("->") hold nothing.
        if (f.size() < 8 || f.at(1) == "->" || f.at(3) != "WRITE" || f.at(5) != file || f.at(4) == self)
            continue;
        holders << f.at(4) + ':' + f.at(6) + '-' + f.at(7);
    }
    std::sort(holders.begin(), holders.end());
    return holders.join(',');
}
} // namespace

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

QByteArray VXBusyWait::lockHolders() const
{
    struct stat st {};
    return ::stat(m_path.constData(), &st) == 0 ? writeLockHolders(st) : QByteArray();
}

int VXBusyWait::onBusy(void *self, int count)
{
    auto *wait = static_cast<VXBusyWait *>(self);
    const QByteArray state = wait->fileState();
    if (count == 0) {
        wait->m_overall.start();
        wait->m_since.start();
        wait->m_holdersChecked.start();
        wait->m_holdersKnown = false;
    } else if (state != wait->m_lastState) {
        // Another program got its change done: the line moves, so this one keeps waiting.
        wait->m_since.restart();
    } else if (wait->m_holdersChecked.elapsed() >= kHolderCheckMs) {
        // A program may hold the write lock and change nothing (it only looked, or stored the
        // same value again): the lock passing on to another program is progress too. The lock
        // table costs more to read than the file's state, so it is read now and then.
        const QByteArray holders = wait->lockHolders();
        if (wait->m_holdersKnown && holders != wait->m_lastHolders)
            wait->m_since.restart();
        wait->m_lastHolders = holders;
        wait->m_holdersKnown = true;
        wait->m_holdersChecked.restart();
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
