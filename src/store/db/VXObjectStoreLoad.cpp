// Reading the stored records into their live objects. Objects that already exist are kept
// (callers may hold them) and refreshed; records that are gone invalidate theirs.
#include "store/db/VXObjectStore.h"
#include "store/db/VXSql.h"
#include "util/VXLog.h"

#include <QSqlError>
#include <QSqlRecord>

// Rebuilds the in-memory tables from the database in three passes: the rows of each table with
// their scalar values, then the links, then the lists. Links and lists have to wait because they
// may point into a table that is read later. Each table's rows and its key lookup are replaced
// once that table has been read. A query that fails ends the load with false, and by then the
// tables read before it have already been replaced.
bool VXObjectStore::loadAll()
{
    struct PendingLink {
        VXRecord *record;
        int field;
        qint64 target;
    };
    std::vector<PendingLink> links;

    for (Table &t : m_tables) {
        const VXRecordSchema &s = *t.schema;
        QSqlQuery q(m_db);
        q.setForwardOnly(true);
        if (!q.exec(QStringLiteral("SELECT * FROM %1 ORDER BY \"_id\"").arg(VXSql::quoted(s.typeName)))) {
            VXLog(VXLogStore, "records of %@ cannot be read: %@", s.typeName, q.lastError().text());
            return false;
        }
        const QSqlRecord rec = q.record();
        // Columns are found by name, since ALTER TABLE appends new ones and the file's order can
        // differ from the schema's. A list field has no column and keeps -1.
        std::vector<int> column(s.fields.size(), -1);
        for (size_t i = 0; i < s.fields.size(); ++i)
            column[i] = rec.indexOf(s.fields[i].name);

        std::map<qint64, std::shared_ptr<VXRecord>> rows;
        while (q.next()) {
            const qint64 id = q.value(0).toLongLong();
            auto existing = t.rows.find(id);
            // An object already known under this id is filled again, so pointers held elsewhere
            // see the new values. A new row needs the schema's make and is skipped without one.
            std::shared_ptr<VXRecord> o = existing != t.rows.end() ? existing->second : (s.make ? s.make() : nullptr);
            if (!o)
                continue;
            o->m_store = this;
            o->m_rowId = id;
            o->m_invalidated = false;
            for (size_t i = 0; i < s.fields.size(); ++i) {
                const VXFieldSchema &f = s.fields[i];
                VXRecord::Slot &slot = o->m_slots[i];
                const int c = column[i];
                switch (f.type) {
                case VXFieldType::List:
                    slot.list.clear();
                    break;
                case VXFieldType::Link:
                    slot.link.reset();
                    if (c >= 0 && !q.isNull(c))
                        links.push_back({o.get(), static_cast<int>(i), q.value(c).toLongLong()});
                    break;
                default:
                    slot.value = c >= 0 && !q.isNull(c) ? VXNormalizedValue(f.type, q.value(c)) : QVariant();
                    break;
                }
            }
            rows[id] = o;
        }
        // t.rows still holds the previous load here. With old ids 1, 2, 3 and new ids 1, 3, object
        // 2 is detached and marked invalid.
        for (auto &[id, o] : t.rows) {
            if (!rows.count(id)) {
                o->m_store = nullptr;
                o->m_invalidated = true;
            }
        }
        t.rows.swap(rows);
        // byKey holds raw pointers, so it is built anew from the rows that now own the objects.
        t.byKey.clear();
        if (s.primaryKey >= 0)
            for (auto &[id, o] : t.rows)
                t.byKey.insert(o->m_slots[s.primaryKey].value.toString(), o.get());
    }

    for (const PendingLink &l : links) {
        const VXFieldSchema &f = l.record->schema().fields[l.field];
        Table *target = f.target ? table(f.target().typeName) : nullptr;
        if (!target)
            continue;
        auto it = target->rows.find(l.target);
        // An id without a row leaves the link null.
        if (it != target->rows.end())
            l.record->m_slots[l.field].link = it->second;
    }

    for (Table &t : m_tables) {
        const VXRecordSchema &s = *t.schema;
        for (size_t i = 0; i < s.fields.size(); ++i) {
            const VXFieldSchema &f = s.fields[i];
            if (f.type != VXFieldType::List)
                continue;
            Table *target = f.target ? table(f.target().typeName) : nullptr;
            QSqlQuery q(m_db);
            q.setForwardOnly(true);
            // Sorting by position restores the order of the elements: the rows (5, 0, 9) and (5,
            // 1, 7) give owner 5 the list 9, 7.
            if (!q.exec(QStringLiteral("SELECT \"owner\", \"target\" FROM %1 ORDER BY \"owner\", \"position\"")
                            .arg(VXSql::quoted(s.typeName + QLatin1Char('_') + f.name)))) {
                VXLog(VXLogStore, "list %@.%@ cannot be read: %@", s.typeName, f.name, q.lastError().text());
                return false;
            }
            while (q.next()) {
                auto owner = t.rows.find(q.value(0).toLongLong());
                if (owner == t.rows.end() || !target)
                    continue;
                auto element = target->rows.find(q.value(1).toLongLong());
                if (element != target->rows.end())
                    owner->second->m_slots[i].list.push_back(element->second);
            }
        }
    }
    return true;
}
