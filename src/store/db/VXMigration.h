#pragma once
// What a migration callback sees: the records of a type as they were stored before the
// upgrade and as they are now, with the means to set fields on the new version.
#include <QHash>
#include <QSqlDatabase>
#include <QString>
#include <QVariant>
#include <QVariantMap>

#include <functional>

class VXMigrationObject
{
public:
    QVariant value(const QString &field) const { return m_values.value(field); }
    // Sets a field of the new version (ignored on the old version).
    void setValue(const QString &field, const QVariant &value);

private:
    friend class VXMigration;
    VXMigrationObject(class VXMigration *migration, const QString &type, qint64 id, const QVariantMap &values)
        : m_migration(migration), m_type(type), m_id(id), m_values(values)
    {
    }
    class VXMigration *m_migration;
    QString m_type;
    qint64 m_id;
    QVariantMap m_values;
};

class VXMigration
{
public:
    // The file's stored records of each type before the upgrade, keyed by row.
    using Snapshot = QHash<QString, QList<QPair<qint64, QVariantMap>>>;
    VXMigration(QSqlDatabase db, quint64 oldSchemaVersion, Snapshot oldRecords);

    quint64 oldSchemaVersion() const { return m_oldVersion; }
    // Calls the block once per stored record of the type, in storage order.
    void enumerateObjects(const QString &typeName,
                          const std::function<void(const VXMigrationObject &oldObject, VXMigrationObject &newObject)> &block);
    bool failed() const { return m_failed; }

private:
    friend class VXMigrationObject;
    void write(const QString &type, qint64 id, const QString &field, const QVariant &value);
    QVariantMap currentRow(const QString &type, qint64 id);

    QSqlDatabase m_db;
    quint64 m_oldVersion;
    Snapshot m_old;
    bool m_failed = false;
};
