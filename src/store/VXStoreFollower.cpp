#include "store/VXStoreFollower.h"

#include "store/VXStore.h"
#include "store/db/VXObjectStore.h"
#include "util/VXApplicationSingleton.h"

#include <QFileInfo>
#include <QFileSystemWatcher>

VXStoreFollower *VXStoreFollower::shared()
{
    static QPointer<VXStoreFollower> instance;
    return VXApplicationSingleton(instance, [] { return new VXStoreFollower(); });
}

void VXStoreFollower::start()
{
    if (m_started)
        return;
    m_started = true;
    m_settle.setSingleShot(true);
    m_settle.setInterval(20);
    connect(&m_settle, &QTimer::timeout, this, [this]() { check(); });
    m_poll.setInterval(kPollInterval);
    connect(&m_poll, &QTimer::timeout, this, [this]() { check(); });
    m_watcher = new QFileSystemWatcher(this);
    connect(m_watcher, &QFileSystemWatcher::fileChanged, this, [this]() { m_settle.start(); });
    connect(m_watcher, &QFileSystemWatcher::directoryChanged, this, [this]() {
        // The file may have been made again (a damaged one moved aside): watch the new one.
        watch();
        m_settle.start();
    });
    // The store opens its file (and makes the folder) before there is anything to watch.
    VXStore::defaultStore();
    watch();
}

void VXStoreFollower::watch()
{
    const QString file = VXObjectStore::defaultConfiguration().filePath;
    if (file != m_file) {
        if (!m_watcher->files().isEmpty())
            m_watcher->removePaths(m_watcher->files());
        if (!m_watcher->directories().isEmpty())
            m_watcher->removePaths(m_watcher->directories());
        m_file = file;
    }
    if (m_file.isEmpty()) {
        m_poll.stop();
        return;
    }
    const QString folder = QFileInfo(m_file).absolutePath();
    if (!m_watcher->directories().contains(folder))
        m_watcher->addPath(folder);
    const bool watching = m_watcher->files().contains(m_file) || m_watcher->addPath(m_file);
    const bool folderWatched = m_watcher->directories().contains(folder);
    if (watching && folderWatched)
        m_poll.stop();
    else if (!m_poll.isActive())
        m_poll.start();
}

bool VXStoreFollower::check()
{
    VXObjectStore &store = VXStore::defaultStore();
    // Our own commit on its way to the disk changes the file too; waiting for it here would hold
    // this thread for the flushes it was sent away to avoid, so look again once it is done.
    if (store.hasBackgroundCommit()) {
        if (m_started)
            m_settle.start();
        return false;
    }
    if (store.isInWriteTransaction() || !store.reloadIfChangedElsewhere())
        return false;
    Q_EMIT changedElsewhere();
    return true;
}
