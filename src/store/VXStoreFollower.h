#pragma once
// Follows changes that other processes of ours (the window, the agent, the command line, a
// download) make to the mapping database, so that every running process uses the new entries.
// The file and its folder are watched (inotify: no wake-ups while nothing happens); where the
// file cannot be watched, it is looked at once a second. One instance per process.
#include <QObject>
#include <QString>
#include <QTimer>

class QFileSystemWatcher;

class VXStoreFollower : public QObject
{
    Q_OBJECT
public:
    static VXStoreFollower *shared();

    // Starts following the default store's file; calling it again changes nothing.
    void start();
    bool isStarted() const { return m_started; }
    // Whether the file is looked at on a timer because it cannot be watched.
    bool isPolling() const { return m_poll.isActive(); }

    // Reads the changes of other processes now; true (and changedElsewhere() emitted) when
    // there were some. Cheap when there were none: one query of a counter. While a commit of this
    // process is still on its way to the disk it returns false at once and looks again shortly.
    bool check();

    static constexpr int kPollInterval = 1000;

Q_SIGNALS:
    // The stored mapping was changed by another process and has been read again.
    void changedElsewhere();

protected:
    VXStoreFollower() = default;

private:
    void watch();

    bool m_started = false;
    QFileSystemWatcher *m_watcher = nullptr;
    QString m_file;
    // Gathers the notices of one commit (journal created, file written, journal removed).
    QTimer m_settle;
    QTimer m_poll;
};
