#pragma once
// The endpoints of the web service, independent of the HTTP server: one call per request,
// answered with the envelope {"code", "msg", "data"} and, after sign-in or registration, a
// fresh token for the "Authorization" response header. Thread-safe (one request at a time).
#include "ServiceDatabase.h"
#include "ServiceOptions.h"

#include <QJsonObject>
#include <QJsonValue>

#include <mutex>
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
    };
    struct Response {
        int httpStatus = 200;
        std::string body;
        std::string token; // non-empty: send as "Authorization" header
        int code = 0;      // the envelope's code, for the request log
    };

    explicit CloudService(ServiceOptions options);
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
    };

public:
    struct Result {
        int code = Ok;
        QJsonValue data = QJsonValue::Null;
        std::string token;
    };

private:
    using Params = QJsonObject;

    Result dispatch(const std::string &path, const Params &p, const Request &request, bool *known);
    Result userRegister(const Params &p);
    Result userLogin(const Params &p);
    Result findPassword(const Params &p);
    Result validatePassword(const Params &p);
    Result newPassword(const Params &p);
    Result updatePassword(const Params &p, const std::string &signedInEmail);
    Result configSave(const Params &p, const std::string &email, bool typed);
    Result configGet(const Params &p, const std::string &email, bool typed);
    Result driverVersion(const Params &p);
    Result latestVersion();

    std::string newToken(const std::string &email);
    bool writeOutbox(const std::string &email, const std::string &code);

    ServiceOptions m_options;
    ServiceDatabase m_db;
    std::mutex m_mutex;
};
