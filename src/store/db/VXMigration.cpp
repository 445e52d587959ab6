/*
 * Lets an upgrade callback compute new field values from the records as they were before the
 * upgrade. enumerateObjects walks the old snapshot and pairs each entry with the row that now has
 * the same id; a value set on the new object goes through write as an immediate UPDATE of that
 * row. A failed step does not stop the walk: it sets m_failed, which then stays set.
 */
#include "store/db/VXMigration.h"

#include "store/db/VXSql.h"
#include "util/VXLog.h"

#include <QSqlQuery>
#include <QSqlRecord>

void VXMigrationObject::setValue(const QString &field, const QVariant &value)
{
    if (!m_migration)
        return;
    m_migration->write(m_type, m_id, field, value);
    m_values.insert(field, value);
}

VXMigration::VXMigration(QSqlDatabase db, quint64 oldSchemaVersion, Snapshot oldRecords)
    : m_db(db), m_oldVersion(oldSchemaVersion), m_old(std::move(oldRecords))
{
}

QVariantMap VXMigration::currentRow(const QString &type, qint64 id)
{
    QVariantMap row;
    QSqlQuery q(m_db);
    q.prepare(QStringLiteral("SELECT * FROM %1 WHERE \"_id\" = ?").arg(VXSql::quoted(type)));
    q.addBindValue(id);
    // A row missing from the table now counts as a failure too; the block still runs for it, with
    // an empty new record.
    if (!VXSql::exec(q) || !q.next()) {
        m_failed = true;
        return row;
    }
    const QSqlRecord r = q.record();
    for (int i = 0; i < r.count(); ++i)
        row.insert(r.fieldName(i), q.isNull(i) ? QVariant() : q.value(i));
    return row;
}

void VXMigration::enumerateObjects(
    const QString &typeName,
    const std::function<void(const VXMigrationObject &oldObject, VXMigrationObject &newObject)> &block)
{
    const auto rows = m_old.value(typeName);
    for (const auto &[id, values] : rows) {
        const VXMigrationObject oldObject(nullptr, typeName, id, values);
        VXMigrationObject newObject(this, typeName, id, currentRow(typeName, id));
        block(oldObject, newObject);
    }
}

void VXMigration::write(const QString &type, qint64 id, const QString &field, const QVariant &value)
{
    // The UPDATE finds its row by _id, so a callback cannot change that field.
    if (field == QLatin1String("_id") || !VXSql::columns(m_db, type).contains(field)) {
        VXLog(VXLogStore, "migration: %@ has no field %@", type, field);
        m_failed = true;
        return;
    }
    QSqlQuery q(m_db);
    q.prepare(QStringLiteral("UPDATE %1 SET %2 = ? WHERE \"_id\" = ?").arg(VXSql::quoted(type), VXSql::quoted(field)));
    q.addBindValue(VXSql::bindable(value));
    q.addBindValue(id);
    if (!VXSql::exec(q))
        m_failed = true;
}
