#pragma once
// The endpoints of the web service, independent of the HTTP server: one call per request,
// answered with the envelope {"code", "msg", "data"} and, after sign-in or registration, a
// fresh token for the "Authorization" response header. Thread-safe: the database is used by one
// request at a time, password hashing runs outside that lock.
#include "AttemptLimiter.h"
#include "ServiceDatabase.h"
#include "ServiceOptions.h"

#include <QJsonObject>
#include <QJsonValue>

#include <mutex>
#include <optional>
#include <string>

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
    // Prepares the data folder and opens the database; false with a message on failure.
    bool open(std::string *error);
    Response handle(const Request &request);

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
    };

private:
    using Params = QJsonObject;

    Result dispatch(const std::string &path, const Params &p, const Request &request, bool *known);
    Result userRegister(const Params &p);
    Result userLogin(const Params &p, const std::string &address);
    Result findPassword(const Params &p, const std::string &address);
    Result validatePassword(const Params &p, const std::string &address);
    Result newPassword(const Params &p, const std::string &address);
    Result updatePassword(const Params &p, const std::string &signedInEmail, const std::string &address);
    Result configSave(const Params &p, const std::string &email, bool typed);
    Result configGet(const Params &p, const std::string &email, bool typed);
    Result driverVersion(const Params &p);
    Result latestVersion();

    std::string newToken(const std::string &email);
    bool writeOutbox(const std::string &email, const std::string &code);
    std::string codeHash(const std::string &email, const std::string &code) const;
    // Sign-in and recovery attempts: a Result to answer with while the account or the address
    // is locked out, and the bookkeeping of each outcome.
    std::optional<Result> lockedOut(const std::string &email, const std::string &address);
    void attemptFailed(const std::string &email, const std::string &address);

    ServiceOptions m_options;
    ServiceDatabase m_db;
    std::string m_secretKey;
    std::mutex m_mutex; // guards m_db and m_lastTokenSweep
    int64_t m_lastTokenSweep = 0;
    AttemptLimiter m_accountAttempts;
    AttemptLimiter m_addressAttempts;
};
