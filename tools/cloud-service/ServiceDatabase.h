#pragma once
// Everything the service keeps, in SQLite (one file) or PostgreSQL (shared by several nodes):
// accounts, sign-in tokens, recovery codes, stored configuration documents, the attempt limits
// and the check of the recovery-code key. Each operation is one statement or one transaction on
// a connection from the pool, so any node may serve any request and a node that dies leaves the
// database consistent. Thread-safe.
#include "AttemptLimiter.h"
#include "ConnectionPool.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

enum class DbStatus {
    Ok,
    Failed,      // the statement failed (full disk, broken file)
    Unavailable, // no connection to the database server now
};

class ServiceDatabase
{
public:
    struct Account {
        std::string email;   // the account's key as stored (tokens, codes and documents use it)
        std::string foldKey; // the address's comparison form (EmailAddress::normalise)
        std::string nickname;
        std::string passwordHash;
    };
    struct RecoveryCode {
        std::string codeHash;
        int64_t expires = 0;
        bool verified = false;
        int attempts = 0;
    };
    struct TokenOwner {
        std::optional<Account> account; // set when the token is known and still valid
        bool expired = false;           // known, but unused for too long (now deleted)
    };
    struct Config {
        std::string content;
        std::string filePath;
    };
    // One key of the attempt limits and its rule.
    struct AttemptKey {
        std::string key;
        AttemptLimiter::Rule rule;
    };
    // How an attempt ended, per key of its reservation.
    enum class Outcome { Released, Failed, Forget };

    // The time of a token's last use is kept to this many seconds.
    static constexpr int64_t kLastUseGranularity = 60 * 60;
    // A reservation for an attempt that is never settled (its node died) lapses after this.
    static constexpr int64_t kReservationLifetime = 60;
    // The schema this program reads and writes.
    static constexpr int kSchemaVersion = 2;

    // An address names PostgreSQL ("postgresql://…", "postgres://…" or a libpq connection string
    // "key=value …"); anything else is the path of an SQLite file.
    static bool isPostgresAddress(const std::string &address);

    ServiceDatabase();
    ~ServiceDatabase();
    ServiceDatabase(const ServiceDatabase &) = delete;
    ServiceDatabase &operator=(const ServiceDatabase &) = delete;

    // Opens the database; connections are made when first needed (at most poolSize).
    void setUp(const std::string &address, size_t poolSize);
    // Brings the schema to the current version under the database's migration lock, so that
    // several nodes starting at once migrate once. *migratedFrom receives the version found (-1
    // when nothing was to be done). Unavailable while the server cannot be reached; Failed with a
    // message for a database this program cannot use (a newer schema).
    DbStatus migrate(int *migratedFrom, std::string *error);
    // The migration's lock as a hook for tests: runs while it is held (before any change).
    void setMigrationProbe(std::function<void()> probe) { m_migrationProbe = std::move(probe); }
    const std::string &engine() const { return m_engine; }

    DbStatus account(const std::string &foldKey, std::optional<Account> *out);
    // false in *inserted when an account of that key exists already.
    DbStatus insertAccount(const Account &account, int64_t now, bool *inserted);
    DbStatus setPasswordHash(const std::string &email, const std::string &hash);

    DbStatus insertToken(const std::string &tokenHash, const std::string &email, int64_t now);
    // The account of a token; a token unused for more than maxIdle seconds is deleted and
    // reported expired, a valid one has its time of last use moved to now.
    DbStatus tokenOwner(const std::string &tokenHash, int64_t now, int64_t maxIdle, TokenOwner *out);
    // Tokens unused since time, lapsed reservations and attempt counts nobody needs any more.
    DbStatus sweep(int64_t tokensUnusedSince, int64_t now);
    DbStatus deleteTokens(const std::string &email);

    DbStatus recoveryCode(const std::string &email, std::optional<RecoveryCode> *out);
    DbStatus putRecoveryCode(const std::string &email, const RecoveryCode &code);
    // One wrong code more.
    DbStatus countWrongCode(const std::string &email);
    // Marks the pending code verified; false in *marked when it was verified already.
    DbStatus markCodeVerified(const std::string &email, const std::string &codeHash, bool *marked);
    // Counts one more code request for the day; the new count in *count.
    DbStatus countCodeRequest(const std::string &email, const std::string &day, int *count);
    // Sets the password when the account's verified code is still the given one and unexpired,
    // consuming the code and ending every session, in one transaction; false in *done otherwise.
    DbStatus resetPassword(const std::string &email, const std::string &codeHash, const std::string &hash,
                           int64_t now, bool *done);

    DbStatus config(const std::string &email, const std::string &type, std::optional<Config> *out);
    DbStatus putConfig(const std::string &email, const std::string &type, const Config &config, int64_t now);

    // Reserves an attempt for every key before it is evaluated: refused (the seconds to wait in
    // *wait) while a key is locked out or its failures and the attempts in flight already reach
    // its limit, so that no more guesses are evaluated than the rules allow at any concurrency.
    // On success *reservation names it for settleAttempt.
    DbStatus reserveAttempt(const std::vector<AttemptKey> &keys, int64_t now, std::string *reservation, int64_t *wait);
    DbStatus settleAttempt(const std::string &reservation, const std::vector<std::pair<AttemptKey, Outcome>> &outcomes,
                           int64_t now);
    // The state of one key (tests and the administrator).
    DbStatus attemptState(const std::string &key, AttemptLimiter::State *out);

    // A named value shared by every node; *inserted false when another value was there first.
    DbStatus setting(const std::string &name, std::optional<std::string> *out);
    DbStatus addSetting(const std::string &name, const std::string &value, bool *inserted);
    DbStatus hasRecoveryCodes(bool *any);
    // Sets the value and drops every pending code (they were made under the key it checks).
    DbStatus replaceKeyCheck(const std::string &name, const std::string &value);

    // Copies every row of this database into an empty other one (both at the current schema).
    DbStatus copyInto(ServiceDatabase &target, std::string *error);

    // Runs body in one unit of work on a lent connection: a transaction when write is set. A
    // unit whose first statement finds the connection gone is tried once more on a new one.
    class Work;
    DbStatus run(bool write, const std::function<void(Work &)> &body, std::string *error = nullptr);

private:
    std::unique_ptr<ConnectionPool> m_pool;
    std::string m_engine;
    std::function<void()> m_migrationProbe;
};

// A unit of work's statements: after the first failure the rest are skipped.
class ServiceDatabase::Work
{
public:
    explicit Work(SqlConnection &connection) : m_connection(connection) {}
    SqlResult exec(const std::string &sql, const std::vector<SqlValue> &params = {});
    SqlConnection &connection() { return m_connection; }
    bool failed() const { return m_failed; }
    bool lost() const { return m_lost; }
    bool retryable() const { return m_lost && m_done == 0; }
    // Ends the unit as failed (nothing of a transaction is kept).
    void fail(const std::string &why)
    {
        m_failed = true;
        m_error = why;
    }
    const std::string &error() const { return m_error; }

private:
    SqlConnection &m_connection;
    bool m_failed = false;
    bool m_lost = false;
    int m_done = 0;
    std::string m_error;
};
