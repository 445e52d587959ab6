#pragma once
// Waiting for another process's lock on the database file. The window, the agent and the
// command line share one file, and many of them may start at once: a statement that finds the
// file locked waits in slightly random steps. While other programs get their changes done the
// wait goes on (a hundred commands started together take their turns, however the turns fall);
// it gives up when neither the file nor the holder of its write lock has changed for kLimitMs
// (a program that keeps the lock), or after kOverallLimitMs in all.
#include <QByteArray>
#include <QElapsedTimer>
#include <QSqlDatabase>

#include <atomic>

class VXBusyWait
{
public:
    static constexpr int kLimitMs = 10000;
    static constexpr int kOverallLimitMs = 120000;
    static constexpr int kHolderCheckMs = 500;

    // Installs the wait on the open connection of the file at path; false when it is no SQLite
    // connection.
    bool install(QSqlDatabase &db, const QString &path);
    // True once a wait has run out since the last reset (the statement then failed as busy).
    bool gaveUp() const { return m_gaveUp; }
    void reset() { m_gaveUp = false; }

    // SQLite's busy callback: non-zero to try again.
    static int onBusy(void *self, int count);

private:
    // What the file and its journal look like now: a commit elsewhere changes it.
    QByteArray fileState() const;
    // The other programs holding the file's write lock ("" where that cannot be told).
    QByteArray lockHolders() const;

    QByteArray m_path;
    QByteArray m_lastState;
    QElapsedTimer m_since;
    QElapsedTimer m_overall;
    QElapsedTimer m_holdersChecked;
    QByteArray m_lastHolders;
    bool m_holdersKnown = false;
    // Read on the main thread while a commit may wait on a worker.
    std::atomic<bool> m_gaveUp{false};
};

// SQLite's "busy" and "locked" result codes, extended codes included.
bool VXIsBusyCode(const QString &nativeErrorCode);
