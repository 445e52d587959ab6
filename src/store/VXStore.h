#pragma once
// Where the mapping database lies and how it is configured.
#include <QString>

class VXObjectStore;

class VXStore
{
public:
    // Installs the process-wide default configuration of the mapping database: the file
    // "Vexlo/db/vexloOptions.sqlite" under the data home, schema version 2 and its migration.
    static void setupStoreConfiguration();
    // The default store; installs the configuration first when nothing has installed one.
    static VXObjectStore &defaultStore();

    static constexpr quint64 kSchemaVersion = 2;
    // The data home ("Application Support" folder) and the application's folder in it.
    static QString supportFolder();
    static QString vexloFolder();
    static QString databaseFolder();
    static QString databaseFilePath();
};
