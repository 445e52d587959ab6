#pragma once
// The database on a PostgreSQL server (libpq), shared by any number of service nodes.
#include "SqlConnection.h"

#include <unordered_map>

struct pg_conn;

class PostgresConnection : public SqlConnection
{
public:
    ~PostgresConnection() override;
    // address: a "postgresql://" URI or a libpq connection string. False with libpq's message
    // (which names no password) when the server cannot be reached or refuses.
    bool open(const std::string &address, std::string *error);

    SqlResult exec(const std::string &sql, const std::vector<SqlValue> &params = {}) override;
    std::string beginWrite() const override { return "BEGIN"; }
    std::string forUpdate() const override { return " FOR UPDATE"; }
    // One constant key: every node's migration takes the same lock, held until the commit.
    std::string migrationLock() const override { return "SELECT pg_advisory_xact_lock(7358210)"; }
    bool healthy() const override;
    const char *engine() const override { return "postgresql"; }

    // "?" placeholders as PostgreSQL's "$1", "$2"… (outside quoted text).
    static std::string numberedParameters(const std::string &sql);

private:
    // The name of the statement prepared for sql on this connection (prepared at first use:
    // the server parses and plans each of the service's few statements once, not per request).
    std::string prepared(const std::string &sql, int parameters);

    pg_conn *m_conn = nullptr;
    std::unordered_map<std::string, std::string> m_prepared;
};
