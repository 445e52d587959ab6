/*
 * Builds the path of the mapping database and the configuration it is opened with. Each path
 * function extends the one before it, from the data home down to the file. defaultStore() installs
 * the configuration on demand, so callers need no setup call first.
 */
#include "store/VXStore.h"

#include "store/VXConfigAllModel.h"
#include "store/VXKeyBoardCombinationModel.h"
#include "store/VXMouseKeyModel.h"
#include "store/VXMouseStoreModel.h"
#include "store/VXScreenShotModel.h"
#include "store/db/VXMigration.h"
#include "store/db/VXObjectStore.h"
#include "util/VXLog.h"

#include <QDir>
#include <QStandardPaths>

QString VXStore::supportFolder()
{
    // On Linux with XDG_DATA_HOME unset this is ~/.local/share, which puts the database at
    // ~/.local/share/Vexlo/db/vexloOptions.sqlite.
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
}

QString VXStore::vexloFolder()
{
    return supportFolder() + QStringLiteral("/Vexlo");
}

QString VXStore::databaseFolder()
{
    return vexloFolder() + QStringLiteral("/db");
}

QString VXStore::databaseFilePath()
{
    return databaseFolder() + QStringLiteral("/vexloOptions.sqlite");
}

void VXStore::setupStoreConfiguration()
{
    // A folder that cannot be created shows up when the database is opened.
    QDir().mkpath(databaseFolder());

    VXStoreConfiguration config;
    config.filePath = databaseFilePath();
    config.schemaVersion = kSchemaVersion;
    VXLog(VXLogStore, "数据库目录 = %@", config.filePath);
    // Linked and listed record types are named here as well, not just the mapping record that
    // leads to them.
    config.objectTypes = {&VXMouseStoreModel::recordSchema(), &VXMouseKeyModel::recordSchema(),
                          &VXScreenShotModel::recordSchema(), &VXKeyBoardCombinationModel::recordSchema(),
                          &VXConfigAllModel::recordSchema()};
    config.migrationBlock = [](VXMigration &migration, quint64 oldSchemaVersion) {
        // With kSchemaVersion at 2, a version 1 file gets both texts set to "" and a version 2
        // file is left alone. Raised to 3, this test would let version 2 files through and blank
        // their texts, so a further step needs its own version check.
        if (oldSchemaVersion >= kSchemaVersion)
            return;
        migration.enumerateObjects(QStringLiteral("VXMouseStoreModel"),
                                   [](const VXMigrationObject &, VXMigrationObject &newObject) {
                                       newObject.setValue(QStringLiteral("localizedName"), QStringLiteral(""));
                                       newObject.setValue(QStringLiteral("fullPath"), QStringLiteral(""));
                                   });
    };
    VXObjectStore::setDefaultConfiguration(config);
}

VXObjectStore &VXStore::defaultStore()
{
    // A configuration installed earlier is kept, so the process can choose another file before
    // first use.
    if (!VXObjectStore::hasDefaultConfiguration())
        setupStoreConfiguration();
    return VXObjectStore::defaultStore();
}
