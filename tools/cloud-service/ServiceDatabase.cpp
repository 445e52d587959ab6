/*
 * Keeps the service's records by handing small lambdas of SQL to run(), which lends a pooled
 * connection, wraps writes in a transaction and turns the outcome into a DbStatus. Inside a
 * lambda, Work carries the failure state, so bodies issue statements in a row and rely on later
 * ones being skipped. setUp() must come first because it makes the pool, then migrate() because
 * the other queries expect its tables. Results in output parameters are filled before the commit,
 * so they count only when the returned status is Ok. Attempt limiting spans two calls:
 * reserveAttempt() records guesses in flight, and settleAttempt() turns them into counted failures
 * or lets them go.
 */
#include "ServiceDatabase.h"

#include "EmailAddress.h"
#include "PasswordHash.h"
#include "PostgresConnection.h"
#include "SqliteConnection.h"

#include <QString>

#include <algorithm>
#include <ctime>

namespace {

// Takes its argument by value because the caller's list stays in its own order; only the copy is
// sorted. Two transactions given {b, a} and {a, b} both lock a first, so one simply waits for the
// other instead of each holding what the other needs.
std::vector<ServiceDatabase::AttemptKey> sortedKeys(std::vector<ServiceDatabase::AttemptKey> keys)
{
    // Rows are locked in one order everywhere, so that two transactions never wait for each other.
    std::sort(keys.begin(), keys.end(), [](const auto &a, const auto &b) { return a.key < b.key; });
    return keys;
}

// The attempt row of a key, locked for the rest of the transaction (made when missing).
AttemptLimiter::State lockAttemptRow(ServiceDatabase::Work &w, const std::string &key)
{
    // Returned as it stands, with no failures and no lock, when a statement fails. The caller's
    // later statements are then skipped too, so this blank state is not written over a real row.
    AttemptLimiter::State s;
    // A row swept away between the two statements is made again.
    for (int round = 0; round < 3 && !w.failed(); ++round) {
        // The insert guarantees that there is a row to lock. With the SELECT alone, two first
        // attempts on a new key would both find nothing and go on side by side.
        w.exec("INSERT INTO attempts (key, failures, window_start, locked_until, lockouts, last_failure)"
               " VALUES (?, 0, 0, 0, 0, 0) ON CONFLICT (key) DO NOTHING",
               {key});
        const SqlResult r = w.exec("SELECT failures, window_start, locked_until, lockouts, last_failure FROM attempts"
                                   " WHERE key = ?" + w.connection().forUpdate(),
                                   {key});
        if (r.hasRow()) {
            s.failures = static_cast<int>(r.integer(0, 0));
            s.windowStart = r.integer(0, 1);
            s.lockedUntil = r.integer(0, 2);
            s.lockouts = static_cast<int>(r.integer(0, 3));
            s.lastFailure = r.integer(0, 4);
            break;
        }
    }
    return s;
}

// Overwrites the whole state, so the row must have been read by lockAttemptRow() in the same
// transaction. Without that lock, two failures at once could both start from 2 and both store 3.
void storeAttemptRow(ServiceDatabase::Work &w, const std::string &key, const AttemptLimiter::State &s)
{
    w.exec("UPDATE attempts SET failures = ?, window_start = ?, locked_until = ?, lockouts = ?, last_failure = ?"
           " WHERE key = ?",
           {int64_t(s.failures), s.windowStart, s.lockedUntil, int64_t(s.lockouts), s.lastFailure, key});
}

// Asks the engine's own catalogue, since SQLite has no information_schema. On PostgreSQL only the
// current schema counts, so a table of the same name in another schema is not mistaken for this
// one.
bool tableExists(ServiceDatabase::Work &w, const std::string &table)
{
    const bool sqlite = std::string(w.connection().engine()) == "sqlite";
    return w.exec(sqlite ? "SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = ?"
                         : "SELECT 1 FROM information_schema.tables WHERE table_schema = current_schema()"
                           " AND table_name = ?",
                  {table})
        .hasRow();
}

// Both queries take the table first and the column second, so one parameter list serves either
// engine.
bool columnExists(ServiceDatabase::Work &w, const std::string &table, const std::string &column)
{
    const bool sqlite = std::string(w.connection().engine()) == "sqlite";
    return w.exec(sqlite ? "SELECT 1 FROM pragma_table_info(?) WHERE name = ?"
                         : "SELECT 1 FROM information_schema.columns WHERE table_schema = current_schema()"
                           " AND table_name = ? AND column_name = ?",
                  {table, column})
        .hasRow();
}

// Version 1: the layout of the first service (one SQLite file), with the repairs it made to
// files of its own earlier versions.
void migrateTo1(ServiceDatabase::Work &w, int64_t now)
{
    // IF NOT EXISTS matters here: a database without schema_version may still hold these tables
    // with data, and they are kept as they are.
    w.exec("CREATE TABLE IF NOT EXISTS accounts (email TEXT PRIMARY KEY, nickname TEXT NOT NULL,"
           " password_hash TEXT NOT NULL)");
    w.exec("CREATE TABLE IF NOT EXISTS tokens (token_hash TEXT PRIMARY KEY, email TEXT NOT NULL,"
           " created BIGINT NOT NULL)");
    w.exec("CREATE TABLE IF NOT EXISTS recovery_codes (email TEXT PRIMARY KEY, code_hash TEXT NOT NULL,"
           " expires BIGINT NOT NULL, verified INTEGER NOT NULL, attempts INTEGER NOT NULL)");
    w.exec("CREATE TABLE IF NOT EXISTS code_requests (email TEXT NOT NULL, day TEXT NOT NULL,"
           " count INTEGER NOT NULL, PRIMARY KEY (email, day))");
    w.exec("CREATE TABLE IF NOT EXISTS configs (email TEXT NOT NULL, type TEXT NOT NULL, content TEXT NOT NULL,"
           " file_path TEXT NOT NULL, updated BIGINT NOT NULL, PRIMARY KEY (email, type))");
    // Tokens without a time of last use count as used now (their owners are not all signed out
    // at once by the upgrade); codes stored as plain SHA-256 are dropped (they could be read back).
    if (!columnExists(w, "tokens", "last_used")) {
        // A NOT NULL column added to a table with rows needs a default. The 0 would read as unused
        // since 1970 and expire those tokens at once, which is why the UPDATE follows.
        w.exec("ALTER TABLE tokens ADD COLUMN last_used BIGINT NOT NULL DEFAULT 0");
        w.exec("UPDATE tokens SET last_used = ?", {now});
    }
    w.exec("DELETE FROM recovery_codes WHERE code_hash NOT LIKE 'hmac-sha256$%'");
    // Written in the same transaction as the tables, so a version number is not seen without the
    // layout it stands for.
    w.exec("CREATE TABLE schema_version (version INTEGER NOT NULL)");
    w.exec("INSERT INTO schema_version (version) VALUES (1)");
}

// Version 2: attempt limits and the key check shared by all nodes, and addresses compared by
// their full case folding. Accounts whose addresses only now fold alike are all kept; sign-in
// finds the one registered first.
void migrateTo2(ServiceDatabase::Work &w)
{
    const bool sqlite = std::string(w.connection().engine()) == "sqlite";
    // The empty default only satisfies NOT NULL for existing rows; the loop below fills in the
    // real keys before the transaction commits.
    w.exec("ALTER TABLE accounts ADD COLUMN fold_key TEXT NOT NULL DEFAULT ''");
    w.exec("ALTER TABLE accounts ADD COLUMN registered BIGINT NOT NULL DEFAULT 0");
    // No time was kept before: the order of insertion stands in for it (all earlier than any
    // registration from now on).
    if (sqlite)
        w.exec("UPDATE accounts SET registered = rowid");
    // The result holds the complete list in memory, so updating accounts inside the loop does not
    // disturb the reading of it.
    const SqlResult accounts = w.exec("SELECT email FROM accounts");
    for (size_t i = 0; accounts.ok && i < accounts.rows.size() && !w.failed(); ++i) {
        const std::string email = accounts.text(i, 0);
        std::string key;
        // An address that no longer passes normalisation is kept under its own text as key. The
        // account stays in the table, reachable by exactly that string.
        if (EmailAddress::normalise(QString::fromStdString(email), &key) != EmailAddress::Check::Ok)
            key = email;
        w.exec("UPDATE accounts SET fold_key = ? WHERE email = ?", {key, email});
    }
    // Not a unique index, because several old accounts may share a fold_key. Its column order
    // matches account(), which looks up by key and takes the lowest registered value.
    w.exec("CREATE INDEX accounts_fold_key ON accounts (fold_key, registered)");
    w.exec("CREATE INDEX IF NOT EXISTS tokens_email ON tokens (email)");
    w.exec("CREATE INDEX IF NOT EXISTS tokens_last_used ON tokens (last_used)");
    w.exec("CREATE TABLE attempts (key TEXT PRIMARY KEY, failures INTEGER NOT NULL, window_start BIGINT NOT NULL,"
           " locked_until BIGINT NOT NULL, lockouts INTEGER NOT NULL, last_failure BIGINT NOT NULL)");
    w.exec("CREATE TABLE attempt_reservations (id TEXT NOT NULL, key TEXT NOT NULL, expires BIGINT NOT NULL,"
           " PRIMARY KEY (id, key))");
    w.exec("CREATE INDEX attempt_reservations_key ON attempt_reservations (key, expires)");
    w.exec("CREATE TABLE service_settings (name TEXT PRIMARY KEY, value TEXT NOT NULL)");
    w.exec("UPDATE schema_version SET version = 2");
}

// One table for copyInto(). The column list serves both the SELECT and the INSERT, so values line
// up by position.
struct TableCopy {
    const char *table;
    const char *columns;
    // Must equal the number of names in columns, as it sets both how many values are read per row
    // and how many placeholders are written: 3 gives "?, ?, ?".
    int count;
};
// A table or column added by a later migration has to be added here as well, or copyInto() leaves
// it behind. Reservations are not listed, since they lapse within kReservationLifetime, nor is
// schema_version, which the target has from its own migrate().
constexpr TableCopy kTables[] = {
    {"accounts", "email, nickname, password_hash, fold_key, registered", 5},
    {"tokens", "token_hash, email, created, last_used", 4},
    {"recovery_codes", "email, code_hash, expires, verified, attempts", 5},
    {"code_requests", "email, day, count", 3},
    {"configs", "email, type, content, file_path, updated", 5},
    {"attempts", "key, failures, window_start, locked_until, lockouts, last_failure", 6},
    {"service_settings", "name, value", 2},
};

} // namespace

// The first error is the one kept, because once m_failed is set nothing more reaches the
// connection. A skipped statement yields a default SqlResult, so callers test ok, hasRow() or
// failed() before using values.
SqlResult ServiceDatabase::Work::exec(const std::string &sql, const std::vector<SqlValue> &params)
{
    if (m_failed)
        return {};
    SqlResult r = m_connection.exec(sql, params);
    if (!r.ok) {
        m_failed = true;
        m_lost = r.lost;
        m_error = r.error;
    } else {
        // Counts successes, BEGIN included. retryable() needs this to be 0, so a unit is repeated
        // only when nothing of it has taken effect.
        ++m_done;
    }
    return r;
}

// The URL prefixes must stand at the very start, while an equals sign counts anywhere: "host=db
// dbname=service" goes to PostgreSQL, "data/service.db" to SQLite.
bool ServiceDatabase::isPostgresAddress(const std::string &address)
{
    return address.rfind("postgresql://", 0) == 0 || address.rfind("postgres://", 0) == 0
        || address.find('=') != std::string::npos;
}

ServiceDatabase::ServiceDatabase() = default;
ServiceDatabase::~ServiceDatabase() = default;

// Must run before any operation, as run() uses m_pool without checking it. The factories capture
// address by value because the pool calls them later, after this function has returned.
void ServiceDatabase::setUp(const std::string &address, size_t poolSize)
{
    if (isPostgresAddress(address)) {
        m_engine = "postgresql";
        m_pool = std::make_unique<ConnectionPool>(
            [address](std::string *error) -> std::unique_ptr<SqlConnection> {
                auto c = std::make_unique<PostgresConnection>();
                return c->open(address, error) ? std::move(c) : nullptr;
            },
            poolSize);
    } else {
        // One connection: SQLite lets one writer in at a time anyway.
        m_engine = "sqlite";
        // poolSize is ignored here. As a lease is held while a body runs, a body must not call
        // run() on the same SQLite database: the only connection is already lent to it.
        m_pool = std::make_unique<ConnectionPool>(
            [address](std::string *error) -> std::unique_ptr<SqlConnection> {
                auto c = std::make_unique<SqliteConnection>();
                return c->open(address, error) ? std::move(c) : nullptr;
            },
            1);
    }
}

// A body may be called twice when its first statement finds the connection gone, so it should not
// depend on being entered once. For writes that cannot happen: BEGIN comes before the body, and
// once BEGIN has succeeded the unit is no longer retried.
DbStatus ServiceDatabase::run(bool write, const std::function<void(Work &)> &body, std::string *error)
{
    for (int attempt = 0; attempt < 2; ++attempt) {
        std::string why;
        ConnectionPool::Lease lease = m_pool->acquire(&why);
        if (!lease) {
            if (error)
                *error = why;
            return DbStatus::Unavailable;
        }
        Work w(*lease);
        if (write)
            w.exec(lease->beginWrite());
        // Skipped when BEGIN failed, so a write body does not run outside a transaction.
        if (!w.failed())
            body(w);
        // A failed COMMIT goes through w and makes the whole unit fail. ROLLBACK goes straight to
        // the connection instead, because w skips statements after a failure, and only if the
        // connection still works.
        if (write) {
            if (!w.failed())
                w.exec("COMMIT");
            else if (lease->healthy())
                lease->exec("ROLLBACK");
        }
        if (!w.failed())
            return DbStatus::Ok;
        if (error)
            *error = w.error();
        // An error of the statement itself, such as a violated constraint, would come back on a
        // second try, so it is reported at once.
        if (!w.lost())
            return DbStatus::Failed;
        // The server went away: the other idle connections went with it.
        m_pool->dropIdle();
        // Losing the connection at COMMIT leaves open whether the server applied it. Repeating the
        // unit then could count or insert twice, so the caller gets Unavailable instead.
        if (!w.retryable())
            return DbStatus::Unavailable;
    }
    return DbStatus::Unavailable;
}

// error must not be null, since the messages below are written through it. The steps share one
// transaction: if the second fails, the first is undone too and the old version remains.
DbStatus ServiceDatabase::migrate(int *migratedFrom, std::string *error)
{
    *migratedFrom = -1;
    bool tooNew = false;
    int found = 0;
    const int64_t now = static_cast<int64_t>(std::time(nullptr));
    const DbStatus status = run(
        true,
        [&](Work &w) {
            // Taken before the version is read. A node that waited here then sees what the first
            // one committed and finds nothing left to do; had it read the version earlier, it
            // would repeat the changes.
            const std::string lock = w.connection().migrationLock();
            if (!lock.empty())
                w.exec(lock);
            if (m_migrationProbe)
                m_migrationProbe();
            // Without the table, found stays 0 and both migrations run; a database at 1 gets only
            // the second, and one at 2 returns with *migratedFrom still -1.
            if (tableExists(w, "schema_version")) {
                const SqlResult v = w.exec("SELECT version FROM schema_version");
                found = v.hasRow() ? static_cast<int>(v.integer(0, 0)) : 0;
            }
            // Leaves without failing the unit, so the transaction ends normally with nothing
            // changed. The flag turns that Ok into Failed further down, with a message of its own.
            if (found > kSchemaVersion) {
                tooNew = true;
                return;
            }
            if (found == kSchemaVersion)
                return;
            *migratedFrom = found;
            if (found < 1)
                migrateTo1(w, now);
            if (found < 2)
                migrateTo2(w);
        },
        error);
    if (status == DbStatus::Ok && tooNew) {
        *error = "the database has schema version " + std::to_string(found) + "; this program knows up to "
            + std::to_string(kSchemaVersion) + " (a newer service wrote it)";
        return DbStatus::Failed;
    }
    // The body may have set this before a later statement or the commit failed; as those changes
    // were not kept, no migration is reported.
    if (status != DbStatus::Ok)
        *migratedFrom = -1;
    if (status == DbStatus::Failed)
        *error = "cannot set up the database: " + *error;
    return status;
}

// An unknown key gives Ok with *out empty. Of several accounts under one key the smallest
// registered wins, so 3 comes before 7, and the email breaks ties to keep the choice stable
// between calls.
DbStatus ServiceDatabase::account(const std::string &foldKey, std::optional<Account> *out)
{
    out->reset();
    return run(false, [&](Work &w) {
        const SqlResult r = w.exec("SELECT email, fold_key, nickname, password_hash FROM accounts WHERE fold_key = ?"
                                   " ORDER BY registered, email LIMIT 1",
                                   {foldKey});
        if (r.hasRow())
            *out = Account{r.text(0, 0), r.text(0, 1), r.text(0, 2), r.text(0, 3)};
    });
}

// An address already taken is not an error: the status is Ok and *inserted stays false.
DbStatus ServiceDatabase::insertAccount(const Account &a, int64_t now, bool *inserted)
{
    *inserted = false;
    return run(true, [&](Work &w) {
        // Compares fold_key, which the table does not hold unique, so this query is what turns
        // away a differently written form of a stored address. The ON CONFLICT below covers the
        // same email only.
        if (w.exec("SELECT 1 FROM accounts WHERE fold_key = ?", {a.foldKey}).hasRow())
            return;
        const SqlResult r = w.exec("INSERT INTO accounts (email, fold_key, nickname, password_hash, registered)"
                                   " VALUES (?, ?, ?, ?, ?) ON CONFLICT (email) DO NOTHING",
                                   {a.email, a.foldKey, a.nickname, a.passwordHash, now});
        *inserted = r.ok && r.changed == 1;
    });
}

// An email without an account changes nothing and still gives Ok. Existing tokens stay valid,
// unlike in resetPassword().
DbStatus ServiceDatabase::setPasswordHash(const std::string &email, const std::string &hash)
{
    return run(false, [&](Work &w) { w.exec("UPDATE accounts SET password_hash = ? WHERE email = ?", {hash, email}); });
}

// Starts last_used at now, so the idle time runs from the sign-in. A token hash that exists
// already breaks the primary key and gives Failed.
DbStatus ServiceDatabase::insertToken(const std::string &tokenHash, const std::string &email, int64_t now)
{
    return run(false, [&](Work &w) {
        w.exec("INSERT INTO tokens (token_hash, email, created, last_used) VALUES (?, ?, ?, ?)",
               {tokenHash, email, now, now});
    });
}

// Ok covers three cases: an unknown token (no account, expired false), one idle for too long
// (expired true) and a valid one (account set).
DbStatus ServiceDatabase::tokenOwner(const std::string &tokenHash, int64_t now, int64_t maxIdle, TokenOwner *out)
{
    *out = TokenOwner{};
    return run(false, [&](Work &w) {
        // A token names its account by the account's stored key (what the token was made for).
        const SqlResult r = w.exec("SELECT t.email, COALESCE(a.fold_key, t.email), COALESCE(a.nickname, ''),"
                                   " COALESCE(a.password_hash, ''), t.last_used"
                                   " FROM tokens t LEFT JOIN accounts a ON a.email = t.email WHERE t.token_hash = ?",
                                   {tokenHash});
        if (!r.hasRow())
            return;
        const int64_t lastUsed = r.integer(0, 4);
        // A token idle for exactly maxIdle seconds still passes. The idle time is measured from
        // the stored last_used, which may lag behind the real last use by up to
        // kLastUseGranularity, so maxIdle should be well above an hour.
        if (now - lastUsed > maxIdle) {
            w.exec("DELETE FROM tokens WHERE token_hash = ?", {tokenHash});
            out->expired = true;
            return;
        }
        // The LEFT JOIN also returns a token whose account row is gone. It then yields an account
        // with the token's email as fold key and an empty nickname and password hash. The time is
        // rewritten only after more than 3600 seconds: stored 10000, a request at 13600 writes
        // nothing and one at 13601 does.
        out->account = Account{r.text(0, 0), r.text(0, 1), r.text(0, 2), r.text(0, 3)};
        // Written coarsely: a write per request would cost more than the expiry needs.
        if (now - lastUsed > kLastUseGranularity)
            w.exec("UPDATE tokens SET last_used = ? WHERE token_hash = ?", {now, tokenHash});
    });
}

DbStatus ServiceDatabase::sweep(int64_t tokensUnusedSince, int64_t now)
{
    return run(false, [&](Work &w) {
        // The strict comparison agrees with tokenOwner() if the caller passes now minus the same
        // maxIdle: a token exactly that old survives both.
        w.exec("DELETE FROM tokens WHERE last_used < ?", {tokensUnusedSince});
        w.exec("DELETE FROM attempt_reservations WHERE expires <= ?", {now});
        // Both conditions are needed, so that a key still locked out keeps its row however old its
        // last failure is. Rows made by lockAttemptRow() that never saw a failure have zeros in
        // both columns and go as well.
        w.exec("DELETE FROM attempts WHERE locked_until <= ? AND last_failure < ?", {now, now - AttemptLimiter::kForgetAfter});
    });
}

DbStatus ServiceDatabase::deleteTokens(const std::string &email)
{
    return run(false, [&](Work &w) { w.exec("DELETE FROM tokens WHERE email = ?", {email}); });
}

// Returns the row even when it has expired or was verified; judging that is left to the caller.
DbStatus ServiceDatabase::recoveryCode(const std::string &email, std::optional<RecoveryCode> *out)
{
    out->reset();
    return run(false, [&](Work &w) {
        const SqlResult r = w.exec("SELECT code_hash, expires, verified, attempts FROM recovery_codes WHERE email = ?",
                                   {email});
        if (r.hasRow())
            *out = RecoveryCode{r.text(0, 0), r.integer(0, 1), r.integer(0, 2) != 0, static_cast<int>(r.integer(0, 3))};
    });
}

// The email is the primary key, so an account has one code at a time. A new one replaces the old
// completely, its verified mark and count of wrong tries included.
DbStatus ServiceDatabase::putRecoveryCode(const std::string &email, const RecoveryCode &c)
{
    return run(false, [&](Work &w) {
        w.exec("INSERT INTO recovery_codes (email, code_hash, expires, verified, attempts) VALUES (?, ?, ?, ?, ?)"
               " ON CONFLICT (email) DO UPDATE SET code_hash = excluded.code_hash, expires = excluded.expires,"
               " verified = excluded.verified, attempts = excluded.attempts",
               {email, c.codeHash, c.expires, int64_t(c.verified ? 1 : 0), int64_t(c.attempts)});
    });
}

// The addition happens in the database, so two wrong codes arriving at different nodes both count.
// Reading, adding and writing back here could lose one.
DbStatus ServiceDatabase::countWrongCode(const std::string &email)
{
    return run(false, [&](Work &w) { w.exec("UPDATE recovery_codes SET attempts = attempts + 1 WHERE email = ?", {email}); });
}

DbStatus ServiceDatabase::markCodeVerified(const std::string &email, const std::string &codeHash, bool *marked)
{
    *marked = false;
    return run(false, [&](Work &w) {
        // Matching the hash keeps a code that was replaced in the meantime from being marked. The
        // verified = 0 condition lets only one of two simultaneous calls change the row, and only
        // that one gets *marked true.
        const SqlResult r = w.exec("UPDATE recovery_codes SET verified = 1 WHERE email = ? AND code_hash = ? AND verified = 0",
                                   {email, codeHash});
        *marked = r.ok && r.changed == 1;
    });
}

// The first request of a day inserts 1, the next makes it 2. The transaction holds the row from
// the upsert to the commit, so the count read back is this call's own and two callers do not both
// see 2.
DbStatus ServiceDatabase::countCodeRequest(const std::string &email, const std::string &day, int *count)
{
    *count = 0;
    return run(true, [&](Work &w) {
        w.exec("INSERT INTO code_requests (email, day, count) VALUES (?, ?, 1)"
               " ON CONFLICT (email, day) DO UPDATE SET count = code_requests.count + 1",
               {email, day});
        const SqlResult r = w.exec("SELECT count FROM code_requests WHERE email = ? AND day = ?", {email, day});
        if (r.hasRow())
            *count = static_cast<int>(r.integer(0, 0));
    });
}

DbStatus ServiceDatabase::resetPassword(const std::string &email, const std::string &codeHash, const std::string &hash,
                                        int64_t now, bool *done)
{
    *done = false;
    return run(true, [&](Work &w) {
        // The lock makes a second reset with the same code wait; once the first commits, the row
        // is gone and the second ends with *done false.
        const SqlResult r = w.exec("SELECT code_hash, expires, verified FROM recovery_codes WHERE email = ?"
                                       + w.connection().forUpdate(),
                                   {email});
        // Reads the code again within the transaction, since it may have been replaced after the
        // caller looked. A code whose expires equals now is still accepted. Leaving here gives Ok
        // with *done false.
        if (!r.hasRow() || r.integer(0, 1) < now || r.integer(0, 2) == 0 || !PasswordHash::sameText(r.text(0, 0), codeHash))
            return;
        w.exec("UPDATE accounts SET password_hash = ? WHERE email = ?", {hash, email});
        // The old password may be known to someone else: end every session of the account.
        w.exec("DELETE FROM recovery_codes WHERE email = ?", {email});
        w.exec("DELETE FROM tokens WHERE email = ?", {email});
        *done = !w.failed();
    });
}

// A missing document is Ok with *out empty, which differs from a document whose content is empty.
DbStatus ServiceDatabase::config(const std::string &email, const std::string &type, std::optional<Config> *out)
{
    out->reset();
    return run(false, [&](Work &w) {
        const SqlResult r = w.exec("SELECT content, file_path FROM configs WHERE email = ? AND type = ?", {email, type});
        if (r.hasRow())
            *out = Config{r.text(0, 0), r.text(0, 1)};
    });
}

// Keeps one document per account and type; the last write wins, and the earlier content is not
// kept.
DbStatus ServiceDatabase::putConfig(const std::string &email, const std::string &type, const Config &c, int64_t now)
{
    return run(false, [&](Work &w) {
        w.exec("INSERT INTO configs (email, type, content, file_path, updated) VALUES (?, ?, ?, ?, ?)"
               " ON CONFLICT (email, type) DO UPDATE SET content = excluded.content, file_path = excluded.file_path,"
               " updated = excluded.updated",
               {email, type, c.content, c.filePath, now});
    });
}

// The row locks make the check and the inserts one step: a concurrent call for a shared key waits
// until this one commits, then counts its reservation. The keys must differ from each other, as
// (id, key) is the primary key of the reservations and a repeated key would fail the whole unit.
DbStatus ServiceDatabase::reserveAttempt(const std::vector<AttemptKey> &keys, int64_t now, std::string *reservation,
                                         int64_t *wait)
{
    reservation->clear();
    *wait = 0;
    const std::string id = PasswordHash::randomHex(16);
    // Without an id the attempt could not be settled later, so it is refused before the database
    // is touched.
    if (id.empty())
        return DbStatus::Failed;
    return run(true, [&](Work &w) {
        *wait = 0;
        for (const AttemptKey &k : sortedKeys(keys)) {
            // The stored state is passed through the rule for this moment only to decide; the
            // result is not written back.
            const AttemptLimiter::State s = AttemptLimiter::current(lockAttemptRow(w, k.key), k.rule, now);
            // A reservation made at 1000 expires at 1060: it counts at 1059 and no longer at 1060,
            // when sweep() may delete it.
            const SqlResult pending = w.exec("SELECT COUNT(*) FROM attempt_reservations WHERE key = ? AND expires > ?",
                                             {k.key, now});
            const int64_t inFlight = pending.hasRow() ? pending.integer(0, 0) : 0;
            const int64_t locked = AttemptLimiter::lockedFor(s, now);
            // The longest wait of the keys is reported, so locks of 30 and 120 seconds give 120.
            // With a limit of 5, 3 failures and 2 attempts in flight make 5 and give a wait of 1
            // second; with 1 in flight the attempt goes ahead.
            if (locked > 0)
                *wait = std::max(*wait, locked);
            else if (s.failures + inFlight >= k.rule.maxFailures)
                // Enough guesses are being evaluated already; they may still lock the key.
                *wait = std::max<int64_t>(*wait, 1);
        }
        // Checked after the loop has seen every key, so a refusal leaves no reservation behind on
        // the keys that had room.
        if (*wait > 0)
            return;
        for (const AttemptKey &k : keys)
            w.exec("INSERT INTO attempt_reservations (id, key, expires) VALUES (?, ?, ?)",
                   {id, k.key, now + kReservationLifetime});
        *reservation = id;
    });
}

// Removing the reservation and storing the failure happen in one transaction. Otherwise a guess
// could for a moment be counted neither as in flight nor as failed, leaving room for one too many.
DbStatus ServiceDatabase::settleAttempt(const std::string &reservation,
                                        const std::vector<std::pair<AttemptKey, Outcome>> &outcomes, int64_t now)
{
    auto sorted = outcomes;
    // The same key order as in reserveAttempt(), because both lock attempt rows and may overlap on
    // shared keys.
    std::sort(sorted.begin(), sorted.end(), [](const auto &a, const auto &b) { return a.first.key < b.first.key; });
    return run(true, [&](Work &w) {
        // Finds nothing if the reservation has lapsed and been swept; the outcomes below are
        // recorded all the same. For Released this deletion is the only effect.
        w.exec("DELETE FROM attempt_reservations WHERE id = ?", {reservation});
        for (const auto &[k, outcome] : sorted) {
            if (outcome == Outcome::Forget) {
                w.exec("DELETE FROM attempts WHERE key = ?", {k.key});
            } else if (outcome == Outcome::Failed) {
                const AttemptLimiter::State s = lockAttemptRow(w, k.key);
                storeAttemptRow(w, k.key, AttemptLimiter::afterFailure(s, k.rule, now));
            }
        }
    });
}

// Reads without locking or creating a row, so an unknown key gives the default state. The values
// are as stored, not adjusted to the present by AttemptLimiter::current(): a lock that has ended
// may still appear in lockedUntil.
DbStatus ServiceDatabase::attemptState(const std::string &key, AttemptLimiter::State *out)
{
    *out = {};
    return run(false, [&](Work &w) {
        const SqlResult r = w.exec("SELECT failures, window_start, locked_until, lockouts, last_failure FROM attempts"
                                   " WHERE key = ?",
                                   {key});
        if (r.hasRow())
            *out = {static_cast<int>(r.integer(0, 0)), r.integer(0, 1), r.integer(0, 2), static_cast<int>(r.integer(0, 3)),
                    r.integer(0, 4)};
    });
}

DbStatus ServiceDatabase::setting(const std::string &name, std::optional<std::string> *out)
{
    out->reset();
    return run(false, [&](Work &w) {
        const SqlResult r = w.exec("SELECT value FROM service_settings WHERE name = ?", {name});
        if (r.hasRow())
            *out = r.text(0, 0);
    });
}

// The first writer wins. A node that gets *inserted false should read the value with setting() and
// use that one, so that the nodes agree.
DbStatus ServiceDatabase::addSetting(const std::string &name, const std::string &value, bool *inserted)
{
    *inserted = false;
    return run(false, [&](Work &w) {
        const SqlResult r = w.exec("INSERT INTO service_settings (name, value) VALUES (?, ?) ON CONFLICT (name) DO NOTHING",
                                   {name, value});
        *inserted = r.ok && r.changed == 1;
    });
}

// Expired and verified codes count too, as only the presence of a row is tested.
DbStatus ServiceDatabase::hasRecoveryCodes(bool *any)
{
    *any = false;
    return run(false, [&](Work &w) { *any = w.exec("SELECT 1 FROM recovery_codes LIMIT 1").hasRow(); });
}

// One transaction, so codes made under the old key do not remain beside the new check value. The
// UPDATE creates nothing: the name must have been stored before, through addSetting().
DbStatus ServiceDatabase::replaceKeyCheck(const std::string &name, const std::string &value)
{
    return run(true, [&](Work &w) {
        w.exec("DELETE FROM recovery_codes");
        w.exec("UPDATE service_settings SET value = ? WHERE name = ?", {value, name});
    });
}

// Two units are nested here, one on each database, so target must be a different object with a
// pool of its own. error must not be null, as it also carries a failure of the source to the
// target.
DbStatus ServiceDatabase::copyInto(ServiceDatabase &target, std::string *error)
{
    bool occupied = false;
    DbStatus status = target.run(
        true,
        [&](Work &to) {
            if (to.exec("SELECT 1 FROM accounts LIMIT 1").hasRow()) {
                occupied = true;
                return;
            }
            // What the first start of a node recorded (the key check) gives way to the source's.
            to.exec("DELETE FROM service_settings");
            const DbStatus read = run(false, [&](Work &from) {
                for (const TableCopy &t : kTables) {
                    // Reads a complete table into memory before inserting it, so the largest table
                    // sets the memory needed.
                    const SqlResult rows = from.exec(std::string("SELECT ") + t.columns + " FROM " + t.table);
                    std::string marks;
                    for (int i = 0; i < t.count; ++i)
                        marks += i ? ", ?" : "?";
                    const std::string insert = std::string("INSERT INTO ") + t.table + " (" + t.columns + ") VALUES ("
                        + marks + ")";
                    for (size_t r = 0; rows.ok && r < rows.rows.size() && !to.failed(); ++r) {
                        std::vector<SqlValue> values;
                        // Values travel as text whatever the column's type, which lets one loop
                        // serve tables of any shape.
                        for (int c = 0; c < t.count; ++c)
                            values.emplace_back(rows.text(r, static_cast<size_t>(c)));
                        to.exec(insert, values);
                    }
                }
            }, error);
            // The target has seen no error of its own when the source fails, and would commit a
            // partial copy. Failing its unit rolls back the rows copied so far and the deletion of
            // its settings.
            if (read != DbStatus::Ok)
                to.fail(*error);
        },
        error);
    if (status == DbStatus::Ok && occupied) {
        *error = "the target database holds accounts already; move into an empty database";
        return DbStatus::Failed;
    }
    return status;
}
