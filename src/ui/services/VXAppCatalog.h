#pragma once
// The installed applications for the window's application chooser, read off the window's
// thread: the desktop entries of a few hundred applications are many small files, and a cold
// disk must not stall the window. The list in hand is kept until a fresh read differs.
#include "platform/VXDesktopEntries.h"

#include <QFutureWatcher>
#include <QList>
#include <QObject>
#include <QSet>

class VXAppCatalog : public QObject
{
    Q_OBJECT
public:
    explicit VXAppCatalog(QObject *parent = nullptr);
    ~VXAppCatalog() override;

    // The window's catalog (made on first use).
    static VXAppCatalog *shared();

    // Reads the entries (and which applications run) again on a worker; a read under way
    // takes this request along. changed() follows when something differs.
    void refresh();
    bool isLoaded() const { return m_loaded; }
    // Every entry in force (NoDisplay ones too: the tracker matches windows to them).
    const QList<VXDesktopEntry> &entries() const { return m_entries; }
    // Record names of applications that have a window or process now.
    const QSet<QString> &running() const { return m_running; }

Q_SIGNALS:
    void changed();

protected:
    // What the worker reads; a test may read something else.
    struct Snapshot {
        QList<VXDesktopEntry> entries;
        QSet<QString> running;
    };
    virtual Snapshot read();

private:
    void finished();

    QFutureWatcher<Snapshot> *m_watcher = nullptr;
    bool m_again = false;
    bool m_loaded = false;
    QList<VXDesktopEntry> m_entries;
    QSet<QString> m_running;
};
