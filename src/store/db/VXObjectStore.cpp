/*
 * Keeps the process-wide default store, the in-memory lookups and the life of a write transaction.
 * Reads come from m_tables, where rows owns the records by row id and byKey points to the same
 * objects. A write runs from beginWrite to commitWrite or cancelWrite; a failure in between only
 * sets m_failed, and commitWrite turns that into a rollback and a reload. Closing the store or
 * committing a deletion clears the m_store of the records concerned, since callers may hold them
 * longer.
 */
#include "store/db/VXObjectStore.h"

#include "util/VXLog.h"

#include <QCoreApplication>
#include <QThread>

namespace {
struct Defaults {
    bool installed = false;
    VXStoreConfiguration configuration;
    std::unique_ptr<VXObjectStore> store;
    bool postRoutineAdded = false;
};
Defaults &defaults()
{
    static Defaults d;
    return d;
}
} // namespace

VXObjectStore &VXObjectStore::defaultStore()
{
    Defaults &d = defaults();
    if (!d.store) {
        d.store = open(d.configuration);
        // The SQL driver must be released while the application object still exists.
        if (!d.postRoutineAdded && QCoreApplication::instance()) {
            qAddPostRoutine(&VXObjectStore::closeDefaultStore);
            // The flag outlives the store, so closing and reopening it does not register the
            // routine a second time.
            d.postRoutineAdded = true;
        }
    }
    return *d.store;
}

void VXObjectStore::setDefaultConfiguration(const VXStoreConfiguration &configuration)
{
    // The next defaultStore() call opens with the new configuration; a reference obtained from an
    // earlier call dangles once this has run.
    closeDefaultStore();
    defaults().configuration = configuration;
    defaults().installed = true;
}

VXStoreConfiguration VXObjectStore::defaultConfiguration()
{
    return defaults().configuration;
}

bool VXObjectStore::hasDefaultConfiguration()
{
    return defaults().installed;
}

void VXObjectStore::closeDefaultStore()
{
    defaults().store.reset();
}

VXObjectStore::VXObjectStore(const VXStoreConfiguration &configuration) : m_config(configuration)
{
    static int counter = 0;
    // QSqlDatabase finds connections by name and a repeated name replaces the earlier one, so each
    // store takes the next number: vexlo-object-store-1, then vexlo-object-store-2.
    m_connectionName = QStringLiteral("vexlo-object-store-%1").arg(++counter);
    for (const VXRecordSchema *s : m_config.objectTypes) {
        // Of two schemas with the same type name the first wins; null entries are skipped.
        if (!s || table(s->typeName))
            continue;
        Table t;
        t.schema = s;
        m_tables.push_back(std::move(t));
    }
}

VXObjectStore::~VXObjectStore()
{
    // A commit on its way ends first; nobody is left to hear of it.
    m_committed = nullptr;
    finishBackgroundCommit();
    if (m_inWrite) {
        VXLog(VXLogStore, "store closed inside a write transaction; the transaction is rolled back");
        if (m_db.isOpen())
            m_db.rollback();
        m_inWrite = false;
    }
    detachAll();
    closeConnection();
}

void VXObjectStore::detachAll()
{
    for (Table &t : m_tables) {
        for (auto &[id, o] : t.rows) {
            o->m_store = nullptr;
            o->m_invalidated = true;
        }
        t.rows.clear();
        t.byKey.clear();
    }
    // Records deleted in a write that is still open are kept here and not in rows, so they need
    // their own pass.
    for (auto &o : m_deletedInWrite)
        o->m_store = nullptr;
    m_deletedInWrite.clear();
}

bool VXObjectStore::holdsClass(const VXRecordSchema &schema) const
{
    const Table *t = table(schema.typeName);
    // The schema's address is compared, not just its name: the templates cast to T without a
    // check, so another class under the same type name has to be refused.
    if (t && t->schema == &schema)
        return true;
    VXLog(VXLogStore, "this store does not hold the class %@", schema.typeName);
    return false;
}

VXObjectStore::Table *VXObjectStore::table(const QString &typeName)
{
    for (Table &t : m_tables)
        if (t.schema->typeName == typeName)
            return &t;
    return nullptr;
}

const VXObjectStore::Table *VXObjectStore::table(const QString &typeName) const
{
    for (const Table &t : m_tables)
        if (t.schema->typeName == typeName)
            return &t;
    return nullptr;
}

std::vector<std::shared_ptr<VXRecord>> VXObjectStore::objects(const QString &typeName, const VXPredicate &predicate) const
{
    std::vector<std::shared_ptr<VXRecord>> out;
    const Table *t = table(typeName);
    if (!t)
        return out;
    // Equality on the primary key takes one hash lookup instead of a scan. The lookup goes by the
    // value's text, so matches() still decides whether the record found really fits.
    if (predicate.op() == VXPredicate::Equal && t->schema->primaryKey >= 0
        && predicate.field() == t->schema->fields[t->schema->primaryKey].name) {
        if (auto o = objectForPrimaryKey(typeName, predicate.value().toString()))
            if (predicate.matches(*o))
                out.push_back(o);
        return out;
    }
    for (const auto &[id, o] : t->rows)
        if (predicate.matches(*o))
            out.push_back(o);
    return out;
}

std::shared_ptr<VXRecord> VXObjectStore::objectForPrimaryKey(const QString &typeName, const QString &key) const
{
    const Table *t = table(typeName);
    if (!t)
        return nullptr;
    VXRecord *r = t->byKey.value(key);
    if (!r)
        return nullptr;
    // byKey holds bare pointers; the shared_ptr to hand out is in rows, under the record's row id.
    auto it = t->rows.find(r->m_rowId);
    return it != t->rows.end() ? it->second : nullptr;
}

bool VXObjectStore::beginWrite()
{
    Q_ASSERT_X(!QCoreApplication::instance() || QThread::currentThread() == QCoreApplication::instance()->thread(),
               "VXObjectStore",
               "the store is used on the main thread only");
    finishBackgroundCommit();
    if (m_inWrite) {
        VXLog(VXLogStore, "a write transaction is already open");
        Q_ASSERT_X(false, "VXObjectStore", "write transactions do not nest");
        return false;
    }
    m_inWrite = true;
    m_failed = false;
    // gaveUpWaiting() then speaks of this write alone. BEGIN IMMEDIATE takes SQLite's write lock
    // at the start, so no other program can commit between the catch-up below and the end of this
    // transaction.
    m_busyWait.reset();
    m_deletedInWrite.clear();
    // A transaction that cannot start still collects the changes; its commit then fails and
    // reloads, so callers see one outcome for every failure.
    if (!m_db.isOpen() || !run(prepared(QStringLiteral("BEGIN IMMEDIATE"))))
        m_failed = true;
    else if (catchUpWithOtherWriters())
        m_reloadNotReported = true;
    return true;
}

bool VXObjectStore::commitWrite()
{
    if (!m_inWrite)
        return false;
    // After a failed step COMMIT is not even sent, so the steps that succeeded are not stored
    // without it.
    bool ok = !m_failed && run(prepared(QStringLiteral("COMMIT")));
    if (!ok) {
        VXLog(VXLogStore, "write transaction failed; its changes are rolled back");
        rollBackAndReload();
    }
    m_inWrite = false;
    m_failed = false;
    // Only a successful commit finds records here, as the rollback has already emptied the list.
    for (auto &o : m_deletedInWrite)
        o->m_store = nullptr;
    m_deletedInWrite.clear();
    return ok;
}

void VXObjectStore::cancelWrite()
{
    if (!m_inWrite)
        return;
    rollBackAndReload();
    m_inWrite = false;
    m_failed = false;
    m_deletedInWrite.clear();
}

void VXObjectStore::rollBackAndReload()
{
    if (m_db.isOpen()) {
        QSqlQuery q(m_db);
        // The result is not checked: when BEGIN itself failed there is no transaction to roll
        // back, and the reload is needed either way.
        q.exec(QStringLiteral("ROLLBACK"));
    }
    // Records deleted in the transaction come back; the reload drops what was added.
    for (auto &o : m_deletedInWrite) {
        Table *t = table(o->schema().typeName);
        if (!t || !o->m_store)
            continue;
        // Putting the same object back before loadAll() lets the reload refresh it, so a pointer
        // held by a caller is valid again.
        o->m_invalidated = false;
        t->rows[o->m_rowId] = o;
    }
    m_deletedInWrite.clear();
    if (!loadAll())
        VXLog(VXLogStore, "reloading the store after a failed write failed");
}

bool VXObjectStore::write(const std::function<void()> &block)
{
    // True here means only that the block ran; whether its changes last is decided by the outer
    // commit.
    if (m_inWrite) {
        block();
        return true;
    }
    if (!beginWrite())
        return false;
    block();
    return commitWrite();
}

QSqlQuery &VXObjectStore::prepared(const QString &sql)
{
    // Each SQL text has one shared query, so using it again ends the earlier use. The shared_ptr
    // keeps the returned reference valid while the hash grows.
    auto it = m_queries.find(sql);
    if (it == m_queries.end()) {
        auto q = std::make_shared<QSqlQuery>(m_db);
        if (!q->prepare(sql))
            VXLog(VXLogStore, "SQL cannot be prepared: %@", sql);
        it = m_queries.insert(sql, q);
    }
    return **it;
}
