#pragma once
// The database in one SQLite file (the default, in the data folder).
#include "SqlConnection.h"

struct sqlite3;

class SqliteConnection : public SqlConnection
{
public:
    ~SqliteConnection() override;
    // Opens (creating when needed) the file in WAL mode; false with a message on failure.
    bool open(const std::string &path, std::string *error);

    SqlResult exec(const std::string &sql, const std::vector<SqlValue> &params = {}) override;
    std::string beginWrite() const override { return "BEGIN IMMEDIATE"; }
    std::string forUpdate() const override { return {}; }
    std::string migrationLock() const override { return {}; }
    bool healthy() const override { return m_db != nullptr; }
    const char *engine() const override { return "sqlite"; }

private:
    sqlite3 *m_db = nullptr;
};
