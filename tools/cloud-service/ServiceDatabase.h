#pragma once
// The service's SQLite file: accounts, sign-in tokens, recovery codes and stored
// configuration documents. Not thread-safe; the caller serialises access.
#include <cstdint>
#include <optional>
#include <string>

struct sqlite3;

class ServiceDatabase
{
public:
    struct Account {
        std::string email;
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
        std::optional<std::string> email; // set when the token is known and still valid
        bool expired = false;             // known, but unused for too long (now deleted)
    };
    // The time of a token's last use is kept to this many seconds.
    static constexpr int64_t kLastUseGranularity = 60 * 60;
    struct Config {
        std::string content;
        std::string filePath;
    };

    ~ServiceDatabase();
    // Opens (creating when needed) the file; false with a message on failure.
    bool open(const std::string &path, std::string *error);

    std::optional<Account> account(const std::string &email);
    bool insertAccount(const Account &account);
    bool setPasswordHash(const std::string &email, const std::string &hash);

    bool insertToken(const std::string &tokenHash, const std::string &email, int64_t now);
    // The account of a token; a token unused for more than maxIdle seconds is deleted and
    // reported expired, a valid one has its time of last use moved to now.
    TokenOwner tokenOwner(const std::string &tokenHash, int64_t now, int64_t maxIdle);
    bool deleteTokensUnusedSince(int64_t time);
    bool deleteTokens(const std::string &email);

    std::optional<RecoveryCode> recoveryCode(const std::string &email);
    bool putRecoveryCode(const std::string &email, const RecoveryCode &code);
    bool deleteRecoveryCode(const std::string &email);
    // Counts one more code request for the day and returns the new count (0 on failure).
    int countCodeRequest(const std::string &email, const std::string &day);

    std::optional<Config> config(const std::string &email, const std::string &type);
    bool putConfig(const std::string &email, const std::string &type, const Config &config,
                   int64_t now);

private:
    bool exec(const char *sql);
    bool hasColumn(const char *table, const char *column);
    sqlite3 *m_db = nullptr;
};
