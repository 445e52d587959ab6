// Writing: adding records with everything they link to, field and list changes, deletion.
// Every statement runs inside the open write transaction; a failure marks the transaction so
// that its commit rolls everything back.
#include "store/db/VXObjectStore.h"
#include "store/db/VXSql.h"
#include "util/VXLog.h"

namespace {
// Turns changes to live records into SQL statements and keeps the row and key tables in memory in
// step with them. Adding a record first checks everything reachable from it, then inserts it, with
// linked records ahead of it because their row ids go into its columns. Field, link and list
// changes are written from the record's slot, which already holds the new value. Statements go
// through run(), which marks the transaction on failure and then holds back the rest, so several
// callers can ignore its result.
QString listTable(const VXRecordSchema &s, int field)
{
    return VXSql::quoted(s.typeName + QLatin1Char('_') + s.fields[field].name);
}
} // namespace

bool VXObjectStore::run(QSqlQuery &query)
{
    // Once a write transaction failed (or never started) no statement runs: outside a
    // transaction each would be committed on its own, and the commit could not take it back.
    if (m_inWrite && m_failed)
        return false;
    if (VXSql::exec(query))
        return true;
    // Outside a transaction there is nothing to mark, and the caller learns of the failure from
    // the result alone.
    if (m_inWrite)
        fail();
    return false;
}

// A null object is refused without harm to the transaction, but a record that fails its checks or
// its insert fails the whole transaction.
bool VXObjectStore::add(const std::shared_ptr<VXRecord> &object)
{
    if (!object)
        return false;
    if (!m_inWrite) {
        VXLog(VXLogStore, "%@ added outside a write transaction", object->schema().typeName);
        Q_ASSERT_X(false, "VXObjectStore", "records are added inside a write transaction");
        bool ok = false;
        // Calls itself again inside a transaction of its own. ok starts as false, so it reports
        // success only if the block ran and the add worked.
        write([&] { ok = add(object); });
        return ok;
    }
    if (!ensureAdded(object)) {
        fail();
        return false;
    }
    return true;
}

// Shared by add() and by link and list changes, so a new record that is merely linked to gets
// stored as well. The check covers the whole graph before the first INSERT, so a record refused
// deep inside leaves no rows behind.
bool VXObjectStore::ensureAdded(const std::shared_ptr<VXRecord> &object)
{
    if (object->m_store == this && !object->m_invalidated)
        return true;
    QHash<QString, QSet<QString>> keys;
    QSet<const VXRecord *> visited;
    if (!validateForAdd(object, keys, visited))
        return false;
    return insert(object);
}

// Walks links and lists depth first and changes nothing in the store. Null counts as valid, since
// a link may be empty. keys and visited are shared by the whole walk.
bool VXObjectStore::validateForAdd(const std::shared_ptr<VXRecord> &object, QHash<QString, QSet<QString>> &keys,
                                   QSet<const VXRecord *> &visited) const
{
    if (!object || visited.contains(object.get()))
        return true;
    // Without this mark a record reached by two paths would meet its own key in keys and be
    // refused as a duplicate.
    visited.insert(object.get());
    const VXRecordSchema &s = object->schema();
    if (object->m_store == this && !object->m_invalidated)
        return true;
    // A deleted record ends up here too, because m_invalidated is set on it; it cannot be added
    // again.
    if (object->m_store || object->m_invalidated) {
        VXLog(VXLogStore, "a %@ of another or a closed store cannot be added", s.typeName);
        return false;
    }
    const Table *t = table(s.typeName);
    // The schema is compared by address, so a different schema with the same type name is refused.
    if (!t || t->schema != &s) {
        VXLog(VXLogStore, "this store does not hold the class %@", s.typeName);
        return false;
    }
    for (size_t i = 0; i < s.fields.size(); ++i) {
        const VXFieldSchema &f = s.fields[i];
        const VXRecord::Slot &slot = object->m_slots[i];
        if (f.isScalar() && f.required && !slot.value.isValid()) {
            VXLog(VXLogStore, "%@ cannot be added: the required field %@ is not set", s.typeName, f.name);
            return false;
        }
        if (f.type == VXFieldType::Link && !validateForAdd(slot.link, keys, visited))
            return false;
        if (f.type == VXFieldType::List)
            for (const auto &e : slot.list)
                if (!validateForAdd(e, keys, visited))
                    return false;
    }
    if (s.primaryKey >= 0) {
        const QString key = object->m_slots[s.primaryKey].value.toString();
        // byKey knows the stored records, keys the new ones of this walk. If two new records both
        // have the key "a", the first enters it in keys and the second is refused.
        if (t->byKey.contains(key) || keys[s.typeName].contains(key)) {
            VXLog(VXLogStore, "%@ cannot be added: the primary key %@ exists", s.typeName, key);
            return false;
        }
        keys[s.typeName].insert(key);
    }
    return true;
}

// Relies on validateForAdd having passed, so the table is known to exist and is not tested again.
bool VXObjectStore::insert(const std::shared_ptr<VXRecord> &object)
{
    if (object->m_store == this)
        return true;
    const VXRecordSchema &s = object->schema();
    Table *t = table(s.typeName);
    QStringList columns, marks;
    for (size_t i = 0; i < s.fields.size(); ++i) {
        const VXFieldSchema &f = s.fields[i];
        if (f.type == VXFieldType::List)
            continue;
        // The linked record goes first because its row id is bound into this row below.
        if (f.type == VXFieldType::Link && object->m_slots[i].link && !insert(object->m_slots[i].link))
            return false;
        columns << VXSql::quoted(f.name);
        marks << QStringLiteral("?");
    }
    QSqlQuery &q = prepared(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                .arg(VXSql::quoted(s.typeName), columns.join(QLatin1Char(',')), marks.join(QLatin1Char(','))));
    // Must skip the same fields in the same order as the loop above, or values would land in the
    // wrong columns.
    for (size_t i = 0; i < s.fields.size(); ++i) {
        const VXFieldSchema &f = s.fields[i];
        if (f.type == VXFieldType::Link) {
            const auto &l = object->m_slots[i].link;
            q.addBindValue(l ? QVariant::fromValue<qlonglong>(l->m_rowId) : VXSql::bindable(QVariant()));
        } else if (f.type != VXFieldType::List) {
            q.addBindValue(VXSql::bindable(object->m_slots[i].value));
        }
    }
    if (!run(q))
        return false;
    object->m_rowId = q.lastInsertId().toLongLong();
    // Set before the lists are handled, so an element that links back to this record finds it
    // stored, with its row id known.
    object->m_store = this;
    object->m_invalidated = false;
    t->rows[object->m_rowId] = object;
    if (s.primaryKey >= 0)
        t->byKey.insert(object->m_slots[s.primaryKey].value.toString(), object.get());
    for (size_t i = 0; i < s.fields.size(); ++i) {
        if (s.fields[i].type != VXFieldType::List)
            continue;
        for (const auto &e : object->m_slots[i].list)
            if (!insert(e))
                return false;
        // Written after the elements are inserted, since their row ids are what the list table
        // holds.
        if (!writeList(object.get(), static_cast<int>(i)))
            return false;
    }
    return true;
}

// Replaces the stored list as a whole. For owner 5 with the elements 9, 7, 9 it writes (5, 0, 9),
// (5, 1, 7) and (5, 2, 9); repeats are fine because the key is owner and position. The old rows
// must go first, as they would clash on that key. Each element needs its row id by now.
bool VXObjectStore::writeList(VXRecord *owner, int field)
{
    const QString name = listTable(owner->schema(), field);
    QSqlQuery &clear = prepared(QStringLiteral("DELETE FROM %1 WHERE \"owner\" = ?").arg(name));
    clear.addBindValue(owner->m_rowId);
    if (!run(clear))
        return false;
    QSqlQuery &add = prepared(QStringLiteral("INSERT INTO %1 (\"owner\", \"position\", \"target\") VALUES (?, ?, ?)").arg(name));
    qint64 position = 0;
    for (const auto &e : owner->m_slots[field].list) {
        add.addBindValue(owner->m_rowId);
        add.addBindValue(position++);
        add.addBindValue(e->m_rowId);
        if (!run(add))
            return false;
    }
    return true;
}

// The slot already holds the new value; oldValue serves only to find the old entry in byKey.
void VXObjectStore::recordFieldChanged(VXRecord *record, int field, const QVariant &oldValue)
{
    const VXRecordSchema &s = record->schema();
    Table *t = table(s.typeName);
    if (!t)
        return;
    const QVariant &value = record->m_slots[field].value;
    if (field == s.primaryKey) {
        const QString key = value.toString();
        // Checked before byKey is touched. Going from "a" to "b" moves the entry, but if "b" is
        // taken the transaction fails and the entry for "a" stays.
        if (t->byKey.contains(key)) {
            VXLog(VXLogStore, "%@: the primary key %@ exists", s.typeName, key);
            fail();
            return;
        }
        t->byKey.remove(oldValue.toString());
        t->byKey.insert(key, record);
    }
    QSqlQuery &q = prepared(QStringLiteral("UPDATE %1 SET %2 = ? WHERE \"_id\" = ?")
                                .arg(VXSql::quoted(s.typeName), VXSql::quoted(s.fields[field].name)));
    q.addBindValue(VXSql::bindable(value));
    q.addBindValue(record->m_rowId);
    run(q);
}

void VXObjectStore::recordLinkChanged(VXRecord *record, int field)
{
    const VXRecordSchema &s = record->schema();
    const auto &target = record->m_slots[field].link;
    // A target that is new to the store is added first, because the UPDATE binds its row id. A
    // null target stores NULL.
    if (target && !ensureAdded(target)) {
        fail();
        return;
    }
    QSqlQuery &q = prepared(QStringLiteral("UPDATE %1 SET %2 = ? WHERE \"_id\" = ?")
                                .arg(VXSql::quoted(s.typeName), VXSql::quoted(s.fields[field].name)));
    q.addBindValue(target ? QVariant::fromValue<qlonglong>(target->m_rowId) : VXSql::bindable(QVariant()));
    q.addBindValue(record->m_rowId);
    run(q);
}

void VXObjectStore::recordListChanged(VXRecord *record, int field)
{
    // New elements need row ids before writeList can store them.
    for (const auto &e : record->m_slots[field].list) {
        if (!ensureAdded(e)) {
            fail();
            return;
        }
    }
    writeList(record, field);
}

// Null, a record of another store and one already deleted are ignored, so a second delete does no
// harm.
void VXObjectStore::deleteObject(const std::shared_ptr<VXRecord> &object)
{
    if (!object || object->m_store != this || object->m_invalidated)
        return;
    if (!m_inWrite) {
        VXLog(VXLogStore, "%@ deleted outside a write transaction", object->schema().typeName);
        Q_ASSERT_X(false, "VXObjectStore", "records are deleted inside a write transaction");
        write([&] { deleteObject(object); });
        return;
    }
    const VXRecordSchema &s = object->schema();
    Table *t = table(s.typeName);
    QSqlQuery &del = prepared(QStringLiteral("DELETE FROM %1 WHERE \"_id\" = ?").arg(VXSql::quoted(s.typeName)));
    del.addBindValue(object->m_rowId);
    run(del);
    // Only the list rows go; the records that were in the list stay stored.
    for (size_t i = 0; i < s.fields.size(); ++i) {
        if (s.fields[i].type != VXFieldType::List)
            continue;
        QSqlQuery &q = prepared(QStringLiteral("DELETE FROM %1 WHERE \"owner\" = ?").arg(listTable(s, static_cast<int>(i))));
        q.addBindValue(object->m_rowId);
        run(q);
    }
    // Links to the record become null and lists drop it.
    for (Table &u : m_tables) {
        const VXRecordSchema &us = *u.schema;
        for (size_t i = 0; i < us.fields.size(); ++i) {
            const VXFieldSchema &f = us.fields[i];
            if (!f.target || f.target().typeName != s.typeName)
                continue;
            if (f.type == VXFieldType::Link) {
                // arg() fills both places of %2 with the column name, so one statement clears the
                // link in every row that holds it.
                QSqlQuery &q = prepared(QStringLiteral("UPDATE %1 SET %2 = NULL WHERE %2 = ?")
                                            .arg(VXSql::quoted(us.typeName), VXSql::quoted(f.name)));
                q.addBindValue(object->m_rowId);
                run(q);
                // The live objects are changed directly, without recordLinkChanged, as the
                // statement above already covers their rows.
                for (auto &[id, o] : u.rows)
                    if (o->m_slots[i].link == object)
                        o->m_slots[i].link.reset();
            } else if (f.type == VXFieldType::List) {
                // This can leave a gap, such as positions 0 and 2, which does no harm: loadAll
                // only sorts by position.
                QSqlQuery &q = prepared(QStringLiteral("DELETE FROM %1 WHERE \"target\" = ?").arg(listTable(us, static_cast<int>(i))));
                q.addBindValue(object->m_rowId);
                run(q);
                for (auto &[id, o] : u.rows)
                    std::erase(o->m_slots[i].list, object);
            }
        }
    }
    if (t) {
        t->rows.erase(object->m_rowId);
        if (s.primaryKey >= 0)
            t->byKey.remove(object->m_slots[s.primaryKey].value.toString());
    }
    // m_store stays set for now. The entry in m_deletedInWrite also makes writeInBackground commit
    // on the calling thread instead of the worker.
    object->m_invalidated = true;
    m_deletedInWrite.push_back(object);
}
