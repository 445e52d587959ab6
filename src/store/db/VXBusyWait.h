#pragma once
// Waiting for another process's lock on the database file. The window, the agent and the
// command line share one file, and many of them may start at once: a statement that finds the
// file locked waits in short, slightly random steps (so that no waiter is starved by newcomers,
// which SQLite's own growing back-off allows) and gives up only after kLimitMs of contention.
#include <QElapsedTimer>
#include <QSqlDatabase>

class VXBusyWait
{
public:
    static constexpr int kLimitMs = 10000;

    // Installs the wait on the open connection; false when it is no SQLite connection.
    bool install(QSqlDatabase &db);
    // True once a wait has run out since the last reset (the statement then failed as busy).
    bool gaveUp() const { return m_gaveUp; }
    void reset() { m_gaveUp = false; }

    // SQLite's busy callback: non-zero to try again.
    static int onBusy(void *self, int count);

private:
    QElapsedTimer m_since;
    bool m_gaveUp = false;
};

// SQLite's "busy" and "locked" result codes, extended codes included.
bool VXIsBusyCode(const QString &nativeErrorCode);
