#pragma once
// A fresh mapping database in the test process's private data home for every test.
#include "store/VXStore.h"
#include "store/db/VXObjectStore.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlQuery>

#include <sqlite3.h>

// Counts the commits of the default store's SQLite connection; with refuse set, every commit
// fails (SQLite turns it into a rollback), as a full disk would make it.
class CommitCounter
{
public:
    CommitCounter()
    {
        int newest = -1;
        const QStringList names = QSqlDatabase::connectionNames();
        for (const QString &name : names) {
            const QString prefix = QStringLiteral("vexlo-object-store-");
            if (!name.startsWith(prefix))
                continue;
            QSqlDatabase db = QSqlDatabase::database(name, false);
            const QVariant handle = db.isOpen() ? db.driver()->handle() : QVariant();
            const int n = name.mid(prefix.size()).toInt();
            if (handle.isValid() && qstrcmp(handle.typeName(), "sqlite3*") == 0 && n > newest) {
                newest = n;
                m_db = *static_cast<sqlite3 *const *>(handle.constData());
            }
        }
        if (m_db)
            sqlite3_commit_hook(m_db, &CommitCounter::onCommit, this);
    }
    ~CommitCounter()
    {
        if (m_db)
            sqlite3_commit_hook(m_db, nullptr, nullptr);
    }
    bool attached() const { return m_db != nullptr; }
    int commits = 0;
    bool refuse = false;

private:
    static int onCommit(void *self)
    {
        auto *counter = static_cast<CommitCounter *>(self);
        ++counter->commits;
        return counter->refuse ? 1 : 0;
    }
    sqlite3 *m_db = nullptr;
};

// Another program reading the database: while it holds its read transaction, no commit can be done.
class ReadLock
{
public:
    explicit ReadLock(const QString &path)
    {
        if (sqlite3_open(QFile::encodeName(path).constData(), &m_db) == SQLITE_OK)
            m_held = sqlite3_exec(m_db, "BEGIN; SELECT count(*) FROM sqlite_master;", nullptr, nullptr, nullptr)
                == SQLITE_OK;
    }
    ~ReadLock()
    {
        release();
        sqlite3_close(m_db);
    }
    bool held() const { return m_held; }
    void release()
    {
        if (m_held)
            sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
        m_held = false;
    }

private:
    sqlite3 *m_db = nullptr;
    bool m_held = false;
};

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
