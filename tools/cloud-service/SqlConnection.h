#pragma once
// One connection to the service's database, whatever holds it: statements with "?" parameters,
// text results. The two realisations speak the same SQL; where the engines differ (write
// transactions, row locks, the migration lock) the connection says how. Not thread-safe: one
// user at a time (the pool lends it out).
#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

using SqlValue = std::variant<std::string, int64_t>;

struct SqlResult {
    bool ok = false;
    // The connection is gone (server stopped, network cut): the statement may be tried again on
    // a new connection; the service answers 503 meanwhile.
    bool lost = false;
    std::string error;
    std::vector<std::vector<std::optional<std::string>>> rows;
    int64_t changed = 0; // rows written by INSERT, UPDATE or DELETE

    bool hasRow() const { return ok && !rows.empty(); }
    std::string text(size_t row, size_t col) const { return rows[row][col].value_or(std::string()); }
    int64_t integer(size_t row, size_t col) const;
};

class SqlConnection
{
public:
    virtual ~SqlConnection() = default;
    virtual SqlResult exec(const std::string &sql, const std::vector<SqlValue> &params = {}) = 0;
    // A transaction that writes: SQLite takes its write lock at once, so that what a transaction
    // read is still true when it writes.
    virtual std::string beginWrite() const = 0;
    // Appended to a SELECT whose rows the transaction will change ("" where the whole database is
    // locked already).
    virtual std::string forUpdate() const = 0;
    // Statements that serialise schema changes between processes, inside a write transaction.
    virtual std::string migrationLock() const = 0;
    // The connection still works (false after it was lost).
    virtual bool healthy() const = 0;
    virtual const char *engine() const = 0;
};
