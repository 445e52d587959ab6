// Opening a store: the file, its integrity, the tables of the record types, the migration of
// an older file, and what happens to a file that cannot be used.
#include "store/db/VXBusyWait.h"
#include "store/db/VXMigration.h"
#include "store/db/VXObjectStore.h"
#include "store/db/VXSql.h"
#include "util/VXLog.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QSqlError>
#include <QSqlRecord>

namespace {
// Opens a store on its file or, when the file cannot be used, on a database in memory, so the
// caller gets a store object either way. One attempt connects, checks the file, brings the tables
// in line with the schemas, migrates older contents and loads the records; its result decides what
// follows. A damaged file is renamed and replaced by a new one, while a busy file or one whose
// migration failed stays where it is. Table changes, migration and version number share one
// transaction, so a file is converted whole or not at all.
const QString kMemory = QStringLiteral(":memory:");

// SQLite's "busy" and "locked": the file is in use elsewhere, not damaged.
bool isBusy(const QString &code)
{
    return VXIsBusyCode(code);
}

QString sqlType(VXFieldType t)
{
    // A link is stored as the _id of its target, so it is an integer too.
    return t == VXFieldType::String ? QStringLiteral("TEXT") : QStringLiteral("INTEGER");
}

// The SQL literal of a field's default, for columns added to existing rows.
QString defaultLiteral(const VXFieldSchema &f)
{
    QVariant v = VXNormalizedValue(f.type, f.defaultValue);
    // Without a usable default an optional field gets NULL. A required one gets '' or 0, because
    // SQLite refuses to add a NOT NULL column whose default is null.
    if (!v.isValid()) {
        if (!f.required)
            return QStringLiteral("NULL");
        return f.type == VXFieldType::String ? QStringLiteral("''") : QStringLiteral("0");
    }
    if (f.type == VXFieldType::String) {
        QString s = v.toString();
        // A quote inside the text is doubled, so it's becomes 'it''s'.
        s.replace(QLatin1Char('\''), QLatin1String("''"));
        return QLatin1Char('\'') + s + QLatin1Char('\'');
    }
    if (f.type == VXFieldType::Bool)
        return v.toBool() ? QStringLiteral("1") : QStringLiteral("0");
    return QString::number(v.toLongLong());
}

QString columnDefinition(const VXFieldSchema &f)
{
    QString def = VXSql::quoted(f.name) + QLatin1Char(' ') + sqlType(f.type);
    if (f.required && f.isScalar())
        def += QStringLiteral(" NOT NULL");
    // A link gets no DEFAULT clause, which leaves it null in rows that exist already.
    if (f.type != VXFieldType::Link)
        def += QStringLiteral(" DEFAULT ") + defaultLiteral(f);
    return def;
}

// Each list has a table of its own: a type A with the list b uses A_b. The name is returned
// unquoted, because VXSql::columns takes it bare and the CREATE TABLE statement quotes it itself.
QString listTable(const VXRecordSchema &s, const VXFieldSchema &f)
{
    return s.typeName + QLatin1Char('_') + f.name;
}
} // namespace

std::unique_ptr<VXObjectStore> VXObjectStore::open(const VXStoreConfiguration &configuration)
{
    std::unique_ptr<VXObjectStore> store(new VXObjectStore(configuration));
    const QString path = configuration.filePath;
    // With an empty path this value stands, and the store goes straight to memory.
    OpenResult r = OpenResult::Unusable;
    if (!path.isEmpty()) {
        QDir().mkpath(QFileInfo(path).absolutePath());
        r = store->openFile(path);
        if (r == OpenResult::Damaged) {
            // The connection has to go first: some platforms do not rename an open file, and the
            // second attempt registers the same connection name again.
            store->closeConnection();
            store->m_movedAside = moveAside(path);
            if (store->m_movedAside.isEmpty()) {
                VXLog(VXLogStore, "database %@ cannot be opened and cannot be moved aside", path);
            } else {
                VXLog(VXLogStore, "database %@ cannot be opened; moved to %@, a new one is created", path,
                      store->m_movedAside);
                // There is one retry only. If the new file fails as well, whatever the reason, the
                // store falls back to memory.
                r = store->openFile(path);
            }
        }
    }
    if (r == OpenResult::Ok) {
        store->m_persistent = true;
        // This is the baseline for catchUpWithOtherWriters. SQLite changes the number when another
        // connection commits, not for commits made through this one.
        store->m_dataVersion = store->dataVersion();
        return store;
    }
    store->closeConnection();
    if (!path.isEmpty())
        VXLog(VXLogStore, "database %@ is not used; settings are kept in memory until the program ends", path);
    if (store->openFile(kMemory) != OpenResult::Ok)
        VXLog(VXLogStore, "the in-memory database cannot be opened");
    return store;
}

// Makes one attempt on a path. Unusable tells open() to leave the file alone, Damaged allows it to
// move the file aside, so each error has to be sorted with care between the two.
VXObjectStore::OpenResult VXObjectStore::openFile(const QString &path)
{
    // An earlier attempt may have left records here, and loadAll would reuse them by row id.
    for (Table &t : m_tables) {
        t.rows.clear();
        t.byKey.clear();
    }
    m_db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_connectionName);
    m_db.setDatabaseName(path);
    if (!m_db.open()) {
        VXLog(VXLogStore, "database %@ cannot be opened: %@", path, m_db.lastError().text());
        return OpenResult::Damaged;
    }
    // Installed before the first statement, because the check below can already meet another
    // program's lock. A failure here is logged and the opening goes on.
    if (!m_busyWait.install(m_db, path))
        VXLog(VXLogStore, "database %@: no wait for other programs' locks can be set", path);
    QString code;
    {
        // Reading the whole file once tells a damaged or foreign file from a database.
        QSqlQuery check(m_db);
        if (!check.exec(QStringLiteral("PRAGMA quick_check"))) {
            code = check.lastError().nativeErrorCode();
            VXLog(VXLogStore, "database %@ cannot be read: %@", path, check.lastError().text());
            // A busy file must not count as damaged, or open() would rename a database that
            // another program is using.
            return isBusy(code) ? OpenResult::Unusable : OpenResult::Damaged;
        }
        if (!check.next() || check.value(0).toString() != QLatin1String("ok")) {
            VXLog(VXLogStore, "database %@ is damaged: %@", path, check.value(0).toString());
            return OpenResult::Damaged;
        }
    }
    // A transaction that returned has reached the disk; a crash keeps the last one whole.
    if (!VXSql::exec(m_db, QStringLiteral("PRAGMA journal_mode = DELETE"), &code)
        || !VXSql::exec(m_db, QStringLiteral("PRAGMA synchronous = FULL"), &code))
        return isBusy(code) ? OpenResult::Unusable : OpenResult::Damaged;

    // Ends the open transaction without keeping its changes and passes the result through, so a
    // failing step needs only one return.
    auto abort = [&](OpenResult r) {
        QSqlQuery(m_db).exec(QStringLiteral("ROLLBACK"));
        return r;
    };
    // Other programs may open the same file at this moment. Looking takes only a read lock, so
    // that a hundred programs starting together do not each hold the write lock while they look
    // (a write lock that changes nothing looks to every waiter like a stalled file). Creating,
    // migrating or completing the tables happens under the exclusive lock (no reader sees a file
    // in between), after looking again, as another program may have done it meanwhile.
    quint64 storedVersion = 0;
    bool created = false;
    bool migrate = false;
    QStringList changes;
    // A file that needs nothing leaves the loop in the first round, inside the plain transaction.
    // Otherwise that one is rolled back and the second round looks again under the exclusive lock.
    // Either way a transaction is still open after the loop, and the COMMIT further down ends it.
    for (const char *begin : {"BEGIN", "BEGIN EXCLUSIVE"}) {
        if (!VXSql::exec(m_db, QLatin1String(begin), &code))
            return isBusy(code) ? OpenResult::Unusable : OpenResult::Damaged;
        QSqlQuery q(m_db);
        if (!q.exec(QStringLiteral("PRAGMA user_version")) || !q.next())
            return abort(isBusy(q.lastError().nativeErrorCode()) ? OpenResult::Unusable : OpenResult::Damaged);
        storedVersion = q.value(0).toULongLong();
        if (!q.exec(QStringLiteral("SELECT count(*) FROM sqlite_master")) || !q.next())
            return abort(isBusy(q.lastError().nativeErrorCode()) ? OpenResult::Unusable : OpenResult::Damaged);
        const int objectCount = q.value(0).toInt();
        q.finish();
        // A new file has no tables and version 0. It is given the current version directly and is
        // not migrated, whereas a file with tables and version 0 counts as an old one.
        created = objectCount == 0 && storedVersion == 0;
        migrate = !created && storedVersion < m_config.schemaVersion;
        // Worked out again in each round, since another program may have created the tables
        // between the two.
        if (!schemaChanges(&changes, &code))
            return abort(isBusy(code) ? OpenResult::Unusable : OpenResult::Damaged);
        if ((!created && !migrate && changes.isEmpty()) || qstrcmp(begin, "BEGIN EXCLUSIVE") == 0)
            break;
        if (!VXSql::exec(m_db, QStringLiteral("ROLLBACK"), &code))
            return abort(OpenResult::Unusable);
    }

    VXMigration::Snapshot before;
    // The old rows are copied before any change is made. SELECT * also picks up columns that the
    // schema no longer names, so the migration can still read them. Tables that do not exist yet
    // have no columns and are passed over.
    if (migrate) {
        for (const Table &t : m_tables) {
            QSqlQuery q(m_db);
            if (VXSql::columns(m_db, t.schema->typeName).isEmpty())
                continue;
            if (!q.exec(QStringLiteral("SELECT * FROM %1 ORDER BY \"_id\"").arg(VXSql::quoted(t.schema->typeName))))
                return abort(OpenResult::Damaged);
            while (q.next()) {
                QVariantMap row;
                const QSqlRecord rec = q.record();
                for (int i = 0; i < rec.count(); ++i)
                    row.insert(rec.fieldName(i), q.isNull(i) ? QVariant() : q.value(i));
                before[t.schema->typeName].append({q.value(0).toLongLong(), row});
            }
        }
    }
    // These run before the migration block, so that new tables and columns are in place when it
    // starts.
    for (const QString &change : std::as_const(changes))
        if (!VXSql::exec(m_db, change, &code))
            return abort(isBusy(code) ? OpenResult::Unusable : OpenResult::Damaged);
    if (migrate) {
        VXLog(VXLogStore, "database %@: migrating from version %llu to %llu", path, storedVersion, m_config.schemaVersion);
        VXMigration migration(m_db, storedVersion, std::move(before));
        // The block is optional. Without it a migration only adds what is missing and raises the
        // version.
        if (m_config.migrationBlock)
            m_config.migrationBlock(migration, storedVersion);
        // The file stays as it was; this run works in memory rather than on a half-converted file.
        if (migration.failed()) {
            VXLog(VXLogStore, "database %@: migration failed", path);
            return abort(OpenResult::Unusable);
        }
    }
    if (storedVersion > m_config.schemaVersion)
        VXLog(VXLogStore, "database %@ has the newer version %llu; it is used as it is", path, storedVersion);
    // A newer file keeps its number: with 5 stored and 3 configured, neither flag is set and 5
    // stays, although missing columns were still added above.
    if ((created || migrate)
        && !VXSql::exec(m_db, QStringLiteral("PRAGMA user_version = %1").arg(m_config.schemaVersion), &code))
        return abort(isBusy(code) ? OpenResult::Unusable : OpenResult::Damaged);
    // Needed even when nothing was changed, as it also ends the plain transaction and its read
    // lock.
    if (!VXSql::exec(m_db, QStringLiteral("COMMIT"), &code))
        return abort(isBusy(code) ? OpenResult::Unusable : OpenResult::Damaged);
    if (!loadAll())
        return OpenResult::Damaged;
    return OpenResult::Ok;
}

// Only collects the statements and runs none of them, so it can be called under the read lock. The
// changes only ever add: a column that no field names any more stays in the file, and a changed
// field type is not noticed.
bool VXObjectStore::schemaChanges(QStringList *changes, QString *code)
{
    changes->clear();
    QSet<QString> indexes;
    {
        QSqlQuery q(m_db);
        if (!q.exec(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'index'"))) {
            *code = q.lastError().nativeErrorCode();
            return false;
        }
        while (q.next())
            indexes.insert(q.value(0).toString());
    }
    for (const Table &t : m_tables) {
        const VXRecordSchema &s = *t.schema;
        const QString name = VXSql::quoted(s.typeName);
        const QStringList existing = VXSql::columns(m_db, s.typeName);
        if (existing.isEmpty()) {
            // An INTEGER PRIMARY KEY is SQLite's own row id, which is why insert() can take the
            // _id from lastInsertId().
            QStringList defs{QStringLiteral("\"_id\" INTEGER PRIMARY KEY")};
            for (const VXFieldSchema &f : s.fields)
                if (f.type != VXFieldType::List)
                    defs << columnDefinition(f);
            *changes << QStringLiteral("CREATE TABLE %1 (%2)").arg(name, defs.join(QStringLiteral(", ")));
        } else {
            for (const VXFieldSchema &f : s.fields)
                if (f.type != VXFieldType::List && !existing.contains(f.name))
                    *changes << QStringLiteral("ALTER TABLE %1 ADD COLUMN %2").arg(name, columnDefinition(f));
        }
        // Uniqueness comes from a separate index because ALTER TABLE cannot add a UNIQUE column.
        // This way the rule is the same for new and for extended tables.
        if (s.primaryKey >= 0 && !indexes.contains(s.typeName + QStringLiteral("_primaryKey")))
            *changes << QStringLiteral("CREATE UNIQUE INDEX IF NOT EXISTS %1 ON %2 (%3)")
                            .arg(VXSql::quoted(s.typeName + QStringLiteral("_primaryKey")), name,
                                 VXSql::quoted(s.fields[s.primaryKey].name));
        for (const VXFieldSchema &f : s.fields) {
            if (f.type != VXFieldType::List || !VXSql::columns(m_db, listTable(s, f)).isEmpty())
                continue;
            *changes << QStringLiteral("CREATE TABLE IF NOT EXISTS %1 (\"owner\" INTEGER NOT NULL, \"position\" "
                                       "INTEGER NOT NULL, \"target\" INTEGER NOT NULL, PRIMARY KEY (\"owner\", \"position\"))")
                            .arg(VXSql::quoted(listTable(s, f)));
        }
    }
    return true;
}

// The order matters: Qt wants no query or QSqlDatabase copy in use when a connection is removed,
// so the prepared queries and m_db are let go first.
void VXObjectStore::closeConnection()
{
    m_queries.clear();
    if (m_db.isValid())
        m_db.close();
    m_db = QSqlDatabase();
    if (QSqlDatabase::contains(m_connectionName))
        QSqlDatabase::removeDatabase(m_connectionName);
}

// Returns the new path, or an empty string when there is no file or it cannot be renamed; open()
// then makes no second attempt.
QString VXObjectStore::moveAside(const QString &path)
{
    if (!QFileInfo::exists(path))
        return QString();
    const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    QString target = path + QStringLiteral(".damaged-") + stamp;
    // If the name is taken, as after two moves within the same second, the next one ends in -2,
    // then -3.
    for (int n = 2; QFileInfo::exists(target); ++n)
        target = path + QStringLiteral(".damaged-") + stamp + QLatin1Char('-') + QString::number(n);
    if (!QFile::rename(path, target))
        return QString();
    // The journal belongs to the file it was written for.
    for (const char *suffix : {"-journal", "-wal", "-shm"})
        if (QFileInfo::exists(path + QLatin1String(suffix)))
            QFile::rename(path + QLatin1String(suffix), target + QLatin1String(suffix));
    return target;
}
