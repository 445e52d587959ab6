#pragma once
// How a store is opened: its file, the schema version of the record types and the migration
// that brings an older file up to that version.
#include "store/db/VXRecordSchema.h"

#include <QString>

#include <functional>
#include <vector>

class VXMigration;

struct VXStoreConfiguration {
    // The database file; empty keeps the store in memory.
    QString filePath;
    quint64 schemaVersion = 0;
    // Runs inside the opening transaction when the file's version is lower than schemaVersion.
    std::function<void(VXMigration &migration, quint64 oldSchemaVersion)> migrationBlock;
    // The record types the store holds.
    std::vector<const VXRecordSchema *> objectTypes;
};
