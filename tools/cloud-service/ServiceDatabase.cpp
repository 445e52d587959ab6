#include "ServiceDatabase.h"

#include <sqlite3.h>

#include <initializer_list>
#include <variant>

namespace {
using Value = std::variant<std::string, int64_t>;

// One prepared statement with its bindings; finalised on scope exit.
class Statement
{
public:
    Statement(sqlite3 *db, const char *sql, std::initializer_list<Value> values)
    {
        if (sqlite3_prepare_v2(db, sql, -1, &m_stmt, nullptr) != SQLITE_OK) {
            m_stmt = nullptr;
            return;
        }
        int i = 1;
        for (const Value &v : values) {
            if (const auto *s = std::get_if<std::string>(&v))
                sqlite3_bind_text(m_stmt, i, s->data(), static_cast<int>(s->size()), SQLITE_TRANSIENT);
            else
                sqlite3_bind_int64(m_stmt, i, std::get<int64_t>(v));
            ++i;
        }
    }
    ~Statement() { sqlite3_finalize(m_stmt); }
    Statement(const Statement &) = delete;
    Statement &operator=(const Statement &) = delete;

    bool row() { return m_stmt && sqlite3_step(m_stmt) == SQLITE_ROW; }
    bool run() { return m_stmt && sqlite3_step(m_stmt) == SQLITE_DONE; }
    std::string text(int col)
    {
        const unsigned char *t = sqlite3_column_text(m_stmt, col);
        return t ? std::string(reinterpret_cast<const char *>(t),
                               static_cast<size_t>(sqlite3_column_bytes(m_stmt, col)))
                 : std::string();
    }
    int64_t integer(int col) { return sqlite3_column_int64(m_stmt, col); }

private:
    sqlite3_stmt *m_stmt = nullptr;
};
} // namespace

ServiceDatabase::~ServiceDatabase()
{
    sqlite3_close(m_db);
}

bool ServiceDatabase::exec(const char *sql)
{
    return sqlite3_exec(m_db, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

bool ServiceDatabase::open(const std::string &path, std::string *error)
{
    if (sqlite3_open_v2(path.c_str(), &m_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr)
        != SQLITE_OK) {
        *error = "cannot open " + path + ": " + (m_db ? sqlite3_errmsg(m_db) : "out of memory");
        return false;
    }
    sqlite3_busy_timeout(m_db, 2000);
    const bool ok = exec("PRAGMA journal_mode=WAL")
        && exec("CREATE TABLE IF NOT EXISTS accounts (email TEXT PRIMARY KEY, nickname TEXT NOT NULL,"
                " password_hash TEXT NOT NULL)")
        && exec("CREATE TABLE IF NOT EXISTS tokens (token_hash TEXT PRIMARY KEY,"
                " email TEXT NOT NULL, created INTEGER NOT NULL)")
        && exec("CREATE TABLE IF NOT EXISTS recovery_codes (email TEXT PRIMARY KEY,"
                " code_hash TEXT NOT NULL, expires INTEGER NOT NULL, verified INTEGER NOT NULL,"
                " attempts INTEGER NOT NULL)")
        && exec("CREATE TABLE IF NOT EXISTS code_requests (email TEXT NOT NULL, day TEXT NOT NULL,"
                " count INTEGER NOT NULL, PRIMARY KEY (email, day))")
        && exec("CREATE TABLE IF NOT EXISTS configs (email TEXT NOT NULL, type TEXT NOT NULL,"
                " content TEXT NOT NULL, file_path TEXT NOT NULL, updated INTEGER NOT NULL,"
                " PRIMARY KEY (email, type))");
    // Files of earlier versions: tokens without a time of last use count as used now (their
    // owners are not all signed out at once by the upgrade), and verification codes stored as
    // plain SHA-256 are dropped (they could be read back).
    const bool migrated = ok && (hasColumn("tokens", "last_used")
                                 || (exec("ALTER TABLE tokens ADD COLUMN last_used INTEGER NOT NULL DEFAULT 0")
                                     && exec("UPDATE tokens SET last_used = CAST(strftime('%s', 'now') AS INTEGER)")))
        && exec("DELETE FROM recovery_codes WHERE code_hash NOT LIKE 'hmac-sha256$%'");
    if (!migrated)
        *error = std::string("cannot set up the database: ") + sqlite3_errmsg(m_db);
    return ok;
}

std::optional<ServiceDatabase::Account> ServiceDatabase::account(const std::string &email)
{
    Statement s(m_db, "SELECT email, nickname, password_hash FROM accounts WHERE email = ?", {email});
    if (!s.row())
        return std::nullopt;
    return Account{s.text(0), s.text(1), s.text(2)};
}

bool ServiceDatabase::insertAccount(const Account &a)
{
    return Statement(m_db, "INSERT INTO accounts (email, nickname, password_hash) VALUES (?, ?, ?)",
                     {a.email, a.nickname, a.passwordHash})
        .run();
}

bool ServiceDatabase::setPasswordHash(const std::string &email, const std::string &hash)
{
    return Statement(m_db, "UPDATE accounts SET password_hash = ? WHERE email = ?", {hash, email}).run();
}

bool ServiceDatabase::hasColumn(const char *table, const char *column)
{
    Statement s(m_db, "SELECT 1 FROM pragma_table_info(?) WHERE name = ?", {std::string(table), std::string(column)});
    return s.row();
}

bool ServiceDatabase::insertToken(const std::string &tokenHash, const std::string &email, int64_t now)
{
    return Statement(m_db, "INSERT INTO tokens (token_hash, email, created, last_used) VALUES (?, ?, ?, ?)",
                     {tokenHash, email, now, now})
        .run();
}

ServiceDatabase::TokenOwner ServiceDatabase::tokenOwner(const std::string &tokenHash, int64_t now, int64_t maxIdle)
{
    TokenOwner owner;
    int64_t lastUsed = 0;
    {
        Statement s(m_db, "SELECT email, last_used FROM tokens WHERE token_hash = ?", {tokenHash});
        if (!s.row())
            return owner;
        owner.email = s.text(0);
        lastUsed = s.integer(1);
    }
    if (now - lastUsed > maxIdle) {
        Statement(m_db, "DELETE FROM tokens WHERE token_hash = ?", {tokenHash}).run();
        owner.email.reset();
        owner.expired = true;
    } else if (now - lastUsed > kLastUseGranularity) {
        // Written coarsely: a write per request would cost more than the expiry needs.
        Statement(m_db, "UPDATE tokens SET last_used = ? WHERE token_hash = ?", {now, tokenHash}).run();
    }
    return owner;
}

bool ServiceDatabase::deleteTokensUnusedSince(int64_t time)
{
    return Statement(m_db, "DELETE FROM tokens WHERE last_used < ?", {time}).run();
}

bool ServiceDatabase::deleteTokens(const std::string &email)
{
    return Statement(m_db, "DELETE FROM tokens WHERE email = ?", {email}).run();
}

std::optional<ServiceDatabase::RecoveryCode> ServiceDatabase::recoveryCode(const std::string &email)
{
    Statement s(m_db, "SELECT code_hash, expires, verified, attempts FROM recovery_codes WHERE email = ?",
                {email});
    if (!s.row())
        return std::nullopt;
    return RecoveryCode{s.text(0), s.integer(1), s.integer(2) != 0, static_cast<int>(s.integer(3))};
}

bool ServiceDatabase::putRecoveryCode(const std::string &email, const RecoveryCode &c)
{
    return Statement(m_db,
                     "INSERT OR REPLACE INTO recovery_codes (email, code_hash, expires, verified, attempts)"
                     " VALUES (?, ?, ?, ?, ?)",
                     {email, c.codeHash, c.expires, int64_t(c.verified ? 1 : 0), int64_t(c.attempts)})
        .run();
}

bool ServiceDatabase::deleteRecoveryCode(const std::string &email)
{
    return Statement(m_db, "DELETE FROM recovery_codes WHERE email = ?", {email}).run();
}

int ServiceDatabase::countCodeRequest(const std::string &email, const std::string &day)
{
    if (!Statement(m_db,
                   "INSERT INTO code_requests (email, day, count) VALUES (?, ?, 1)"
                   " ON CONFLICT (email, day) DO UPDATE SET count = count + 1",
                   {email, day})
             .run())
        return 0;
    Statement s(m_db, "SELECT count FROM code_requests WHERE email = ? AND day = ?", {email, day});
    return s.row() ? static_cast<int>(s.integer(0)) : 0;
}

std::optional<ServiceDatabase::Config> ServiceDatabase::config(const std::string &email,
                                                               const std::string &type)
{
    Statement s(m_db, "SELECT content, file_path FROM configs WHERE email = ? AND type = ?", {email, type});
    if (!s.row())
        return std::nullopt;
    return Config{s.text(0), s.text(1)};
}

bool ServiceDatabase::putConfig(const std::string &email, const std::string &type, const Config &c,
                                int64_t now)
{
    return Statement(m_db,
                     "INSERT OR REPLACE INTO configs (email, type, content, file_path, updated)"
                     " VALUES (?, ?, ?, ?, ?)",
                     {email, type, c.content, c.filePath, now})
        .run();
}
