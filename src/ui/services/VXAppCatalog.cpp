/*
 * Reads the applications on a worker thread and keeps the last result for the window. refresh()
 * starts read() on the thread pool; finished() runs back on the catalog's thread, stores the
 * snapshot and emits changed() if it differs. read() returns its result by value and leaves the
 * members alone, which is why there is no lock.
 */
#include "ui/services/VXAppCatalog.h"

#include "platform/VXRunningApps.h"
#include "util/VXApplicationSingleton.h"

#include <QPointer>
#include <QtConcurrent/QtConcurrentRun>

namespace {
// Compares position by position, so a new order counts as a change. A difference in a field not
// listed here raises no changed().
bool sameEntries(const QList<VXDesktopEntry> &a, const QList<VXDesktopEntry> &b)
{
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i) {
        const VXDesktopEntry &x = a[i];
        const VXDesktopEntry &y = b[i];
        if (x.id != y.id || x.name != y.name || x.icon != y.icon || x.startupWMClass != y.startupWMClass
            || x.noDisplay != y.noDisplay)
            return false;
    }
    return true;
}
} // namespace

VXAppCatalog::VXAppCatalog(QObject *parent) : QObject(parent) {}

VXAppCatalog::~VXAppCatalog()
{
    // The worker uses this object through a bare pointer, so it has to finish first.
    if (m_watcher)
        m_watcher->waitForFinished();
}

VXAppCatalog *VXAppCatalog::shared()
{
    static QPointer<VXAppCatalog> instance;
    return VXApplicationSingleton(instance, [] { return new VXAppCatalog(); });
}

VXAppCatalog::Snapshot VXAppCatalog::read()
{
    Snapshot s;
    if (VXDesktopEntries *backend = VXDesktopEntries::current())
        s.entries = backend->applications();
    s.running = VXRunningApps::recordNames(s.entries);
    return s;
}

void VXAppCatalog::refresh()
{
    if (m_watcher && m_watcher->isRunning()) {
        // However many requests come during one read, they lead to a single further read.
        m_again = true;
        return;
    }
    if (!m_watcher) {
        m_watcher = new QFutureWatcher<Snapshot>(this);
        connect(m_watcher, &QFutureWatcherBase::finished, this, &VXAppCatalog::finished);
    }
    m_watcher->setFuture(QtConcurrent::run([this] { return read(); }));
}

void VXAppCatalog::finished()
{
    const Snapshot s = m_watcher->result();
    // The first result always counts as different, even an empty one, so observers learn that
    // loading is done.
    const bool differs = !m_loaded || !sameEntries(s.entries, m_entries) || s.running != m_running;
    m_entries = s.entries;
    m_running = s.running;
    m_loaded = true;
    if (m_again) {
        m_again = false;
        refresh();
    }
    if (differs)
        Q_EMIT changed();
}
