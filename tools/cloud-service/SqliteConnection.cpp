/*
 * Runs SQL on one SQLite file and hands every value back as text or null. open() has to succeed
 * before exec() is used. Each exec() prepares, binds, steps and finalizes its own statement, so
 * none is left over when the destructor closes the handle.
 */
#include "SqliteConnection.h"

#include <sqlite3.h>

#include <cstdlib>

// Null reads as 0, and so does text that does not start with a number. The indexes are not
// checked, so the caller makes sure of the row first.
int64_t SqlResult::integer(size_t row, size_t col) const
{
    const std::optional<std::string> &v = rows[row][col];
    return v ? std::strtoll(v->c_str(), nullptr, 10) : 0;
}

SqliteConnection::~SqliteConnection()
{
    sqlite3_close(m_db);
}

bool SqliteConnection::open(const std::string &path, std::string *error)
{
    // NOMUTEX turns off SQLite's locking of the connection, which relies on the rule of one user
    // at a time.
    if (sqlite3_open_v2(path.c_str(), &m_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr)
        != SQLITE_OK) {
        *error = "cannot open " + path + ": " + (m_db ? sqlite3_errmsg(m_db) : "out of memory");
        // A failed open can still leave a handle, which holds the message and must be closed.
        // Resetting it keeps the destructor from closing it again and makes healthy() false.
        sqlite3_close(m_db);
        m_db = nullptr;
        return false;
    }
    // Several processes may share the file (a migration next to a running service): wait for
    // the other's lock rather than fail at once.
    sqlite3_busy_timeout(m_db, 5000);
    const SqlResult wal = exec("PRAGMA journal_mode=WAL");
    if (!wal.ok) {
        *error = "cannot open " + path + ": " + wal.error;
        return false;
    }
    return true;
}

SqlResult SqliteConnection::exec(const std::string &sql, const std::vector<SqlValue> &params)
{
    SqlResult result;
    sqlite3_stmt *stmt = nullptr;
    if (sqlite3_prepare_v2(m_db, sql.c_str(), static_cast<int>(sql.size()), &stmt, nullptr) != SQLITE_OK) {
        result.error = sqlite3_errmsg(m_db);
        return result;
    }
    // SQLite numbers parameters from 1, but result columns from 0.
    int i = 1;
    for (const SqlValue &v : params) {
        if (const auto *s = std::get_if<std::string>(&v))
            sqlite3_bind_text(stmt, i, s->data(), static_cast<int>(s->size()), SQLITE_TRANSIENT);
        else
            sqlite3_bind_int64(stmt, i, std::get<int64_t>(v));
        ++i;
    }
    const int columns = sqlite3_column_count(stmt);
    int rc;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        auto &row = result.rows.emplace_back(static_cast<size_t>(columns));
        for (int c = 0; c < columns; ++c) {
            if (sqlite3_column_type(stmt, c) == SQLITE_NULL)
                continue;
            // The text call comes first because it may convert the value, and the byte count then
            // refers to the converted text: the integer 42 gives 2 bytes.
            const unsigned char *t = sqlite3_column_text(stmt, c);
            row[static_cast<size_t>(c)] = std::string(reinterpret_cast<const char *>(t),
                                                      static_cast<size_t>(sqlite3_column_bytes(stmt, c)));
        }
    }
    result.ok = rc == SQLITE_DONE;
    if (!result.ok)
        result.error = sqlite3_errmsg(m_db);
    result.changed = sqlite3_changes64(m_db);
    sqlite3_finalize(stmt);
    return result;
}
