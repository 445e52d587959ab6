/*
 * Runs SQL written with "?" placeholders on one libpq connection and copies rows and change counts
 * out of libpq's memory. open must succeed first; it sets the client encoding through the same
 * exec that callers use. exec sends repeated statements through a cache of prepared names and the
 * others directly. The cache belongs to the connection, since prepared statements exist only in
 * the session that made them. A broken connection is reported as lost, and nothing here
 * reconnects.
 */
#include "PostgresConnection.h"

#include <libpq-fe.h>

#include <cstdlib>

#include <memory>

PostgresConnection::~PostgresConnection()
{
    if (m_conn)
        PQfinish(m_conn);
}

bool PostgresConnection::open(const std::string &address, std::string *error)
{
    // A server that does not answer must not hold a worker for long; the address may say
    // otherwise (later values win).
    const char *keywords[] = {"connect_timeout", "application_name", "dbname", nullptr};
    const char *values[] = {"5", "vexlo-cloud-service", address.c_str(), nullptr};
    // The last argument makes libpq expand dbname as a URI or connection string, so settings in
    // the address replace the timeout and name listed before it.
    m_conn = PQconnectdbParams(keywords, values, 1);
    if (!m_conn || PQstatus(m_conn) != CONNECTION_OK) {
        std::string message = m_conn ? PQerrorMessage(m_conn) : "out of memory";
        while (!message.empty() && (message.back() == '\n' || message.back() == ' '))
            message.pop_back();
        *error = "cannot connect to PostgreSQL: " + message;
        // Even a failed attempt returns an object that must be finished, but only after its
        // message was copied; the cleared pointer keeps the destructor from finishing it again.
        if (m_conn)
            PQfinish(m_conn);
        m_conn = nullptr;
        return false;
    }
    // Quiet: notices (such as "relation already exists, skipping") are not errors.
    PQsetNoticeProcessor(m_conn, [](void *, const char *) {}, nullptr);
    const SqlResult setup = exec("SET client_encoding = 'UTF8'");
    if (!setup.ok) {
        *error = "cannot set up the PostgreSQL connection: " + setup.error;
        return false;
    }
    return true;
}

bool PostgresConnection::healthy() const
{
    return m_conn && PQstatus(m_conn) == CONNECTION_OK;
}

// Turns "a = ? AND b = '?'" into "a = $1 AND b = '?'". A doubled quote inside quoted text closes
// and reopens it at once, so the state stays right.
std::string PostgresConnection::numberedParameters(const std::string &sql)
{
    std::string out;
    out.reserve(sql.size() + 16);
    int n = 0;
    char quote = 0;
    for (const char c : sql) {
        if (quote) {
            if (c == quote)
                quote = 0;
            out += c;
        } else if (c == '\'' || c == '"') {
            quote = c;
            out += c;
        } else if (c == '?') {
            out += '$' + std::to_string(++n);
        } else {
            out += c;
        }
    }
    return out;
}

std::string PostgresConnection::prepared(const std::string &sql, int parameters)
{
    // Only the statements requests repeat; schema changes and transaction control run as sent.
    const bool repeated = sql.rfind("SELECT", 0) == 0 || sql.rfind("INSERT", 0) == 0 || sql.rfind("UPDATE", 0) == 0
        || sql.rfind("DELETE", 0) == 0;
    // An empty name tells exec to send the statement unprepared.
    if (!repeated || sql.find("information_schema") != std::string::npos)
        return {};
    const auto found = m_prepared.find(sql);
    if (found != m_prepared.end())
        return found->second;
    // The map grows only after a successful prepare, so names run vx0, vx1 and on without repeats,
    // and a failed attempt leaves its name free.
    const std::string name = "vx" + std::to_string(m_prepared.size());
    std::unique_ptr<PGresult, void (*)(PGresult *)> res(
        PQprepare(m_conn, name.c_str(), numberedParameters(sql).c_str(), parameters, nullptr), PQclear);
    // A statement that cannot be prepared is sent as it is, and fails with its own message.
    if (!res || PQresultStatus(res.get()) != PGRES_COMMAND_OK)
        return {};
    m_prepared.emplace(sql, name);
    return name;
}

SqlResult PostgresConnection::exec(const std::string &sql, const std::vector<SqlValue> &params)
{
    SqlResult result;
    if (!healthy()) {
        result.lost = true;
        result.error = "no connection to PostgreSQL";
        return result;
    }
    // Numbers travel as decimal text, and the server infers the parameter types. The texts must be
    // complete before pointers into them are taken, and must outlive the call that sends them.
    std::vector<std::string> texts;
    texts.reserve(params.size());
    for (const SqlValue &v : params)
        texts.push_back(std::holds_alternative<std::string>(v) ? std::get<std::string>(v)
                                                               : std::to_string(std::get<int64_t>(v)));
    std::vector<const char *> values;
    std::vector<int> lengths;
    for (const std::string &t : texts) {
        values.push_back(t.c_str());
        lengths.push_back(static_cast<int>(t.size()));
    }
    const std::string name = prepared(sql, static_cast<int>(values.size()));
    std::unique_ptr<PGresult, void (*)(PGresult *)> res(
        name.empty() ? PQexecParams(m_conn, numberedParameters(sql).c_str(), static_cast<int>(values.size()), nullptr,
                                    values.data(), lengths.data(), nullptr, 0)
                     : PQexecPrepared(m_conn, name.c_str(), static_cast<int>(values.size()), values.data(),
                                      lengths.data(), nullptr, 0),
        PQclear);
    const ExecStatusType status = res ? PQresultStatus(res.get()) : PGRES_FATAL_ERROR;
    if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK) {
        // Without a result object, only the connection holds the error message.
        result.error = res ? PQresultErrorMessage(res.get()) : PQerrorMessage(m_conn);
        while (!result.error.empty() && result.error.back() == '\n')
            result.error.pop_back();
        result.lost = PQstatus(m_conn) != CONNECTION_OK;
        // A failed statement leaves a transaction unusable; the caller's ROLLBACK ends it.
        return result;
    }
    result.ok = true;
    const int rows = PQntuples(res.get());
    const int columns = PQnfields(res.get());
    result.rows.resize(static_cast<size_t>(rows));
    for (int r = 0; r < rows; ++r) {
        auto &row = result.rows[static_cast<size_t>(r)];
        row.resize(static_cast<size_t>(columns));
        // A NULL keeps the cell's default value instead of the empty string libpq returns for it.
        for (int c = 0; c < columns; ++c)
            if (!PQgetisnull(res.get(), r, c))
                row[static_cast<size_t>(c)] = std::string(PQgetvalue(res.get(), r, c),
                                                          static_cast<size_t>(PQgetlength(res.get(), r, c)));
    }
    const char *changed = PQcmdTuples(res.get());
    // PQcmdTuples returns text: "3" after an update of three rows, and an empty string for
    // commands without a count, which becomes 0.
    result.changed = changed && *changed ? std::strtoll(changed, nullptr, 10) : 0;
    return result;
}
