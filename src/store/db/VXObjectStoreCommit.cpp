// Commits that reach the disk on a worker thread. A commit of a journalled SQLite file waits for
// the disk to flush two or three times; on a busy machine that takes tens of milliseconds, which
// a window must not spend on its main thread. The statements of the transaction still run here
// (they only change SQLite's pages in memory); only the COMMIT goes to the worker, and nothing
// else uses the connection until it is back.
#include "store/db/VXObjectStore.h"
#include "store/db/VXSql.h"
#include "util/VXLog.h"

#include <QCoreApplication>
#include <QThread>

#include <sqlite3.h>

void VXObjectStore::writeInBackground(const std::function<void()> &block, std::function<void(bool)> committed)
{
    if (m_inWrite) {
        block();
        if (committed)
            committed(true);
        return;
    }
    if (!beginWrite()) {
        if (committed)
            committed(false);
        return;
    }
    block();
    sqlite3 *connection = VXSql::handle(m_db);
    // Deleted records are detached only once the commit is known; a worker needs a connection
    // that may change threads and an event loop to report back on.
    const bool here = m_failed || !m_deletedInWrite.empty() || !connection || !sqlite3_threadsafe()
        || !QCoreApplication::instance() || QThread::currentThread() != QCoreApplication::instance()->thread();
    if (here) {
        const bool ok = commitWrite();
        if (committed)
            committed(ok);
        return;
    }
    m_inWrite = false;
    m_committed = std::move(committed);
    if (!m_commitContext)
        m_commitContext = std::make_unique<QObject>();
    QObject *context = m_commitContext.get();
    m_commit = std::async(std::launch::async, [this, connection, context] {
        const int result = sqlite3_exec(connection, "COMMIT", nullptr, nullptr, nullptr);
        if (result != SQLITE_OK)
            VXLog(VXLogStore, "commit failed: %@", QString::fromUtf8(sqlite3_errstr(result)));
        // Reported from the main thread's loop; dropped when the store went meanwhile.
        QMetaObject::invokeMethod(context, [this] { finishBackgroundCommit(); }, Qt::QueuedConnection);
        return result == SQLITE_OK;
    });
}

void VXObjectStore::finishBackgroundCommit()
{
    if (!m_commit.valid())
        return;
    const bool ok = m_commit.get();
    auto committed = std::exchange(m_committed, {});
    if (!ok) {
        VXLog(VXLogStore, "write transaction failed; its changes are rolled back");
        rollBackAndReload();
    }
    if (committed)
        committed(ok);
}
