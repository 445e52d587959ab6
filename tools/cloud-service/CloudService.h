#pragma once
// The endpoints of the web service, independent of the HTTP server: one call per request,
// answered with the envelope {"code", "msg", "data"} and, after sign-in or registration, a
// fresh token for the "Authorization" response header. Thread-safe and stateless: whatever
// several nodes must agree on (accounts, tokens, codes, attempt limits) is in the database, so
// any node may answer any request. While the database cannot be reached, requests are answered
// 503.
#include "AttemptLimiter.h"
#include "ServiceDatabase.h"
#include "ServiceOptions.h"

#include <QJsonObject>
#include <QJsonValue>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

class CloudService
{
public:
    struct Request {
        std::string path;          // endpoint path without the "/v1/" prefix, e.g. "user/login"
        std::string lang;          // "cn" or anything else for English
        bool hasAuthorization = false;
        std::string authorization; // the token as sent in the "authorization" header
        std::string body;          // JSON object, may be empty
        std::string clientAddress; // where the request came from, for the attempt limits
    };
    struct Response {
        int httpStatus = 200;
        std::string body;
        std::string token; // non-empty: send as "Authorization" header
        int code = 0;      // the envelope's code, for the request log
    };

    explicit CloudService(ServiceOptions options);
    ~CloudService();
    CloudService(const CloudService &) = delete;
    CloudService &operator=(const CloudService &) = delete;
    // Prepares the data folder, opens the database, migrates it and loads the recovery-code key;
    // false with a message when this cannot work (a newer schema, a key that differs from the
    // other nodes'). A PostgreSQL server that cannot be reached yet is no failure: it is tried
    // again in the background with a growing pause, and requests are answered 503 until then.
    bool open(std::string *error);
    // The database is set up and the service answers requests.
    bool ready() const { return m_ready; }
    Response handle(const Request &request);
    ServiceDatabase &database() { return m_db; }

    // The service's failure codes: 1000 + the number of the message text.
    enum Code {
        Ok = 0,
        Failed = 1119,
        WrongRequest = 1122,
        NoPermission = 1124,
        LackOfValues = 1125,
        NoSuchAccount = 1126,
        InvalidAccount = 1127,
        WrongPassword = 1128,
        EmailRegistered = 1131,
        SamePassword = 1132,
        NotAMember = 1133,
        PasswordsDiffer = 1134,
        CodeExpired = 1135,
        TooManyCodes = 1136,
        WrongCode = 1137,
        AlreadyVerified = 1138,
        NotVerified = 1139,
        // The service's own codes, with messages of its own (ServiceTexts).
        TooManyAttempts = 1201,
        NicknameTooLong = 1202,
        PasswordTooLong = 1203,
        UnknownConfigType = 1204,
        SignInExpired = 1205,
    };

    static constexpr int kMaxNickname = 64;         // characters
    static constexpr int kMaxPassword = 1024;       // characters
    static constexpr int64_t kTokenMaxIdle = 30 * 24 * 60 * 60; // seconds without use

public:
    struct Result {
        int code = Ok;
        QJsonValue data = QJsonValue::Null;
        std::string token;
        int64_t wait = 0; // TooManyAttempts: seconds to wait
        bool unavailable = false; // the database could not be reached: 503
    };

private:
    using Params = QJsonObject;
    class Attempt;
    enum class Start { Ready, Retry, Fatal };

    Result dispatch(const std::string &path, const Params &p, const Request &request, bool *known);
    Result userRegister(const Params &p);
    Result userLogin(const Params &p, const std::string &address);
    Result findPassword(const Params &p, const std::string &address);
    Result validatePassword(const Params &p, const std::string &address);
    Result newPassword(const Params &p, const std::string &address);
    Result updatePassword(const Params &p, const ServiceDatabase::Account &signedIn, const std::string &address);
    Result configSave(const Params &p, const std::string &email, bool typed);
    Result configGet(const Params &p, const std::string &email, bool typed);
    Result driverVersion(const Params &p);
    Result latestVersion();

    Start startStore(std::string *error);
    void keepTrying();
    bool loadSecretKey(std::string *error, bool *retry);
    // A token for the account, or a Result to answer with when none could be stored.
    std::optional<Result> newToken(const std::string &email, std::string *token);
    // The account of the address and its recovery code, each empty when there is none; a
    // Result to answer with when the database fails.
    std::optional<Result> recoveryCodeOf(const std::string &email, std::optional<ServiceDatabase::Account> *account,
                                         std::optional<ServiceDatabase::RecoveryCode> *code);
    bool writeOutbox(const std::string &email, const std::string &code);
    std::string codeHash(const std::string &email, const std::string &code) const;

    ServiceOptions m_options;
    ServiceDatabase m_db;
    std::string m_secretKey;
    std::atomic<bool> m_ready{false};
    std::atomic<int64_t> m_lastSweep{0};
    // The background start while the database server cannot be reached.
    std::thread m_starter;
    std::mutex m_stopMutex;
    std::condition_variable m_stopSignal;
    bool m_stopping = false;
};
