#pragma once
// A fresh mapping database in the test process's private data home for every test.
#include "store/VXStore.h"
#include "store/db/VXObjectStore.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QSqlDatabase>
#include <QSqlQuery>

class StoreTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        VXObjectStore::closeDefaultStore();
        QDir(VXStore::vexloFolder()).removeRecursively();
        VXStore::setupStoreConfiguration();
    }
    void TearDown() override { VXObjectStore::closeDefaultStore(); }

    static VXObjectStore &store() { return VXStore::defaultStore(); }

    // Closes the default store and opens it again from the file.
    static void reopen()
    {
        VXObjectStore::closeDefaultStore();
        VXStore::setupStoreConfiguration();
    }

    // The same database as another process of ours sees it: a connection of its own.
    static std::unique_ptr<VXObjectStore> otherProcess()
    {
        return VXObjectStore::open(VXObjectStore::defaultConfiguration());
    }

    // Runs one statement against the database file with a connection of the test's own.
    static QVariant querySingle(const QString &path, const QString &sql)
    {
        QVariant result;
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("store-test-probe"));
            db.setDatabaseName(path);
            if (db.open()) {
                QSqlQuery q(db);
                if (q.exec(sql) && q.next())
                    result = q.value(0);
            }
            db.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("store-test-probe"));
        return result;
    }
};
