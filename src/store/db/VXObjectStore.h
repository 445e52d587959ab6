#pragma once
// An embedded object store over SQLite: typed records with string primary keys, links and
// ordered lists, predicate queries and synchronous write transactions.
//
// Every stored record is held in memory as one live object (reads never touch the disk);
// changes made inside a write transaction are written at once into an SQLite transaction that
// becomes durable when the write commits. If anything in a write fails, the whole transaction
// is rolled back and the objects are reloaded from the file, so nothing is left half-done.
//
// Main thread only. Each store uses a QSqlDatabase connection of its own name. The one exception
// is writeInBackground(): its commit (the flushes to the disk) runs on a worker thread while the
// main thread goes on; every later use of the connection waits for that commit first.
#include "store/db/VXBusyWait.h"
#include "store/db/VXRecord.h"
#include "store/db/VXPredicate.h"
#include "store/db/VXStoreConfiguration.h"

#include <QHash>
#include <QObject>
#include <QSet>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>

#include <functional>
#include <future>
#include <map>
#include <memory>
#include <unordered_map>
#include <vector>

class VXObjectStore
{
public:
    // The store of the process-wide default configuration, opened on first use.
    static VXObjectStore &defaultStore();
    // Installs the default configuration; an open default store is closed first.
    static void setDefaultConfiguration(const VXStoreConfiguration &configuration);
    static VXStoreConfiguration defaultConfiguration();
    static bool hasDefaultConfiguration();
    // Closes the default store (its objects are invalidated); the next use opens it again.
    static void closeDefaultStore();

    // Opens a store. It always yields a working store: a file that cannot be opened is moved
    // aside with a time stamp and a fresh one is created; when even that fails, the store
    // lives in memory for this process (isPersistent() is false).
    static std::unique_ptr<VXObjectStore> open(const VXStoreConfiguration &configuration);
    ~VXObjectStore();
    VXObjectStore(const VXObjectStore &) = delete;
    VXObjectStore &operator=(const VXObjectStore &) = delete;

    const VXStoreConfiguration &configuration() const { return m_config; }
    bool isPersistent() const { return m_persistent; }
    // True when the last open or write failed because other programs held the file locked
    // without changing it for VXBusyWait::kLimitMs.
    bool gaveUpWaiting() const { return m_busyWait.gaveUp(); }
    // Where a damaged file was moved to when this store was opened ("" when none was).
    QString movedAsidePath() const { return m_movedAside; }

    // Write transactions: synchronous, not nested.
    bool isInWriteTransaction() const { return m_inWrite; }
    bool beginWrite();
    // Makes the transaction durable; false (and everything rolled back) when it failed.
    bool commitWrite();
    void cancelWrite();
    // Runs the block in a write transaction (inside the caller's when one is open).
    bool write(const std::function<void()> &block);

    // Runs the block in a write transaction whose commit reaches the disk on a worker thread, so
    // that a window does not wait for the flushes. The changed objects show the new values at
    // once; committed hears on the main thread whether the commit succeeded (when it failed, the
    // objects are read again from the file and show what it holds). A transaction that deleted
    // records, failed already, or has no worker to go to is committed here before this returns.
    // Inside an open transaction the block joins it and committed hears true.
    void writeInBackground(const std::function<void()> &block, std::function<void(bool)> committed);
    // Waits for a commit of writeInBackground() still on its way and reports it (nothing when none).
    void finishBackgroundCommit();
    bool hasBackgroundCommit() const { return m_commit.valid(); }

    // Other processes (the window, the agent, the command line) write the same file. When one
    // of them committed since this store last looked, the records are read again in place
    // (objects that callers hold stay valid and show the new values) and the result is true.
    // A write transaction does the same check when it begins, so it never works on rows that
    // are gone; such a reload is reported by the next call. Never inside a write transaction.
    bool reloadIfChangedElsewhere();

    // Adds an unmanaged record with its linked records and list elements (inside a write
    // transaction). False when a required field is null or the primary key is taken.
    bool add(const std::shared_ptr<VXRecord> &object);
    // Deletes the record (inside a write transaction); links to it become null and lists drop it.
    void deleteObject(const std::shared_ptr<VXRecord> &object);

    // All records of a type that match, in storage order.
    std::vector<std::shared_ptr<VXRecord>> objects(const QString &typeName, const VXPredicate &predicate = VXPredicate()) const;
    std::shared_ptr<VXRecord> objectForPrimaryKey(const QString &typeName, const QString &key) const;
    template <class T>
    std::vector<std::shared_ptr<T>> objects(const VXPredicate &predicate = VXPredicate()) const
    {
        std::vector<std::shared_ptr<T>> out;
        if (!holdsClass(T::recordSchema()))
            return out;
        for (auto &o : objects(T::recordSchema().typeName, predicate))
            out.push_back(std::static_pointer_cast<T>(o));
        return out;
    }
    template <class T>
    std::shared_ptr<T> objectForPrimaryKey(const QString &key) const
    {
        if (!holdsClass(T::recordSchema()))
            return nullptr;
        return std::static_pointer_cast<T>(objectForPrimaryKey(T::recordSchema().typeName, key));
    }

private:
    friend class VXRecord;
    struct Table {
        const VXRecordSchema *schema = nullptr;
        std::map<qint64, std::shared_ptr<VXRecord>> rows;
        QHash<QString, VXRecord *> byKey;
    };
    enum class OpenResult { Ok, Damaged, Unusable };

    explicit VXObjectStore(const VXStoreConfiguration &configuration);
    bool holdsClass(const VXRecordSchema &schema) const;
    Table *table(const QString &typeName);
    const Table *table(const QString &typeName) const;

    // Opening (VXObjectStoreOpen.cpp).
    OpenResult openFile(const QString &path);
    // The statements that would bring the file's tables, columns and indexes to the record
    // types (none when it has them all); false when the file cannot be read.
    bool schemaChanges(QStringList *changes, QString *errorCode);
    void closeConnection();
    static QString moveAside(const QString &path);

    // Loading (VXObjectStoreLoad.cpp): reads every record, keeping the objects that exist.
    bool loadAll();
    // SQLite's counter of commits made by other connections (-1 when it cannot be read).
    qint64 dataVersion();
    // Reloads when the counter moved; true when it did.
    bool catchUpWithOtherWriters();

    // Writing (VXObjectStoreWrite.cpp).
    bool validateForAdd(const std::shared_ptr<VXRecord> &object, QHash<QString, QSet<QString>> &keys,
                        QSet<const VXRecord *> &visited) const;
    bool insert(const std::shared_ptr<VXRecord> &object);
    bool writeList(VXRecord *owner, int field);
    void recordFieldChanged(VXRecord *record, int field, const QVariant &oldValue);
    void recordLinkChanged(VXRecord *record, int field);
    void recordListChanged(VXRecord *record, int field);
    bool ensureAdded(const std::shared_ptr<VXRecord> &object);
    QSqlQuery &prepared(const QString &sql);
    bool run(QSqlQuery &query);
    void fail() { m_failed = true; }
    void rollBackAndReload();
    void detachAll();

    VXStoreConfiguration m_config;
    QString m_connectionName;
    QSqlDatabase m_db;
    bool m_persistent = false;
    QString m_movedAside;
    std::vector<Table> m_tables;
    QHash<QString, std::shared_ptr<QSqlQuery>> m_queries;
    bool m_inWrite = false;
    qint64 m_dataVersion = -1;
    bool m_reloadNotReported = false;
    bool m_failed = false;
    std::vector<std::shared_ptr<VXRecord>> m_deletedInWrite;
    VXBusyWait m_busyWait;
    // A commit on its way on a worker thread, what to tell when it is done, and the object whose
    // queued call reports it (gone with the store, so a late report finds nothing).
    std::future<bool> m_commit;
    std::function<void(bool)> m_committed;
    std::unique_ptr<QObject> m_commitContext;
};
