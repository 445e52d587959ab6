#include "CloudService.h"

#include "PasswordHash.h"
#include "util/VXTexts.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>

#include <fcntl.h>
#include <unistd.h>

namespace {
constexpr int64_t kCodeLifetimeSeconds = 10 * 60;
constexpr int kMaxCodeAttempts = 5;
constexpr int kMaxCodesPerDay = 5;

int64_t now()
{
    return QDateTime::currentSecsSinceEpoch();
}

std::string member(const QJsonObject &p, const char *name)
{
    return p.value(QLatin1String(name)).toString().toStdString();
}

// Addresses compare without regard to case or surrounding blanks.
std::string normalisedEmail(const QJsonObject &p)
{
    return p.value(QLatin1String("email")).toString().trimmed().toLower().toStdString();
}

bool plausibleEmail(const std::string &email)
{
    const size_t at = email.find('@');
    return at != std::string::npos && at > 0 && email.find('.', at) != std::string::npos
        && email.find_first_of(" \t\r\n") == std::string::npos && email.size() <= 254;
}

CloudService::Result fail(int code)
{
    CloudService::Result r;
    r.code = code;
    return r;
}

int messageEntry(int code)
{
    return code == CloudService::Ok ? 118 : code - 1000;
}
} // namespace

CloudService::CloudService(ServiceOptions options) : m_options(std::move(options)) {}

bool CloudService::open(std::string *error)
{
    return m_db.open(m_options.dataDir + "/service.sqlite", error);
}

CloudService::Response CloudService::handle(const Request &request)
{
    Response response;
    QJsonParseError parseError{};
    QJsonObject params;
    bool wellFormed = true;
    if (!request.body.empty()) {
        const QJsonDocument doc = QJsonDocument::fromJson(QByteArray::fromStdString(request.body), &parseError);
        wellFormed = parseError.error == QJsonParseError::NoError && doc.isObject();
        params = doc.object();
        // Every member the endpoints read is a text.
        for (auto it = params.begin(); wellFormed && it != params.end(); ++it)
            wellFormed = it.value().isString();
    }

    Result result;
    bool known = true;
    if (!wellFormed) {
        result.code = WrongRequest;
    } else {
        std::lock_guard<std::mutex> lock(m_mutex);
        result = dispatch(request.path, params, request, &known);
    }
    if (!known) {
        response.httpStatus = 404;
        result.code = WrongRequest;
    }

    const QString lang = request.lang == "cn" ? QStringLiteral("cn") : QStringLiteral("en");
    QJsonObject envelope{{"code", result.code}, {"msg", VXText::entry(messageEntry(result.code), lang)}};
    if (result.code == Ok)
        envelope.insert(QStringLiteral("data"), result.data);
    response.body = QJsonDocument(envelope).toJson(QJsonDocument::Compact).toStdString();
    response.token = result.token;
    response.code = result.code;
    return response;
}

CloudService::Result CloudService::dispatch(const std::string &path, const Params &p,
                                            const Request &request, bool *known)
{
    if (path == "user/register")
        return userRegister(p);
    if (path == "user/login")
        return userLogin(p);
    // Recovery is for users who cannot sign in: these three ignore the authorization header.
    if (path == "user/findPassword")
        return findPassword(p);
    if (path == "user/validatePassword")
        return validatePassword(p);
    if (path == "user/newPassword")
        return newPassword(p);
    if (path == "driver/version")
        return driverVersion(p);
    if (path == "driver/latest/version")
        return latestVersion();

    const bool needsAccount = path == "user/updatePassword" || path == "driver/config2/save"
        || path == "driver/config2/get" || path == "driver/config/get" || path == "driver/config/save";
    if (!needsAccount) {
        *known = false;
        return {};
    }
    std::optional<std::string> email;
    if (request.hasAuthorization && !request.authorization.empty())
        email = m_db.emailForToken(PasswordHash::sha256Hex(request.authorization));
    if (!email)
        return fail(NoPermission);
    if (path == "user/updatePassword")
        return updatePassword(p, *email);
    if (path == "driver/config2/save")
        return configSave(p, *email, true);
    if (path == "driver/config/save")
        return configSave(p, *email, false);
    if (path == "driver/config2/get")
        return configGet(p, *email, true);
    return configGet(p, *email, false);
}

std::string CloudService::newToken(const std::string &email)
{
    const std::string token = PasswordHash::randomHex(32);
    if (token.empty() || !m_db.insertToken(PasswordHash::sha256Hex(token), email, now()))
        return {};
    return token;
}

CloudService::Result CloudService::userRegister(const Params &p)
{
    const std::string email = normalisedEmail(p);
    const std::string nickname = member(p, "nickname");
    const std::string password = member(p, "password");
    if (email.empty() || nickname.empty() || password.empty() || member(p, "rePassword").empty())
        return fail(LackOfValues);
    if (!plausibleEmail(email))
        return fail(InvalidAccount);
    if (password != member(p, "rePassword"))
        return fail(PasswordsDiffer);
    if (m_db.account(email))
        return fail(EmailRegistered);
    const std::string hash = PasswordHash::make(password);
    if (hash.empty() || !m_db.insertAccount({email, nickname, hash}))
        return fail(Failed);
    Result r;
    r.token = newToken(email);
    r.data = QJsonObject{{"email", QString::fromStdString(email)}, {"nickname", QString::fromStdString(nickname)}};
    return r;
}

CloudService::Result CloudService::userLogin(const Params &p)
{
    const std::string email = normalisedEmail(p);
    const std::string password = member(p, "password");
    if (email.empty() || password.empty())
        return fail(LackOfValues);
    const auto account = m_db.account(email);
    if (!account)
        return fail(NotAMember);
    if (!PasswordHash::verify(password, account->passwordHash))
        return fail(WrongPassword);
    Result r;
    r.token = newToken(email);
    if (r.token.empty())
        return fail(Failed);
    r.data = QJsonObject{{"nickname", QString::fromStdString(account->nickname)}};
    return r;
}

CloudService::Result CloudService::findPassword(const Params &p)
{
    const std::string email = normalisedEmail(p);
    if (email.empty())
        return fail(LackOfValues);
    if (!m_db.account(email))
        return fail(NoSuchAccount);
    const std::string day = QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyy-MM-dd")).toStdString();
    if (m_db.countCodeRequest(email, day) > kMaxCodesPerDay)
        return fail(TooManyCodes);
    const std::string code = PasswordHash::randomDigits(6);
    if (code.empty() || !m_db.putRecoveryCode(email, {PasswordHash::sha256Hex(code), now() + kCodeLifetimeSeconds, false, 0})
        || !writeOutbox(email, code))
        return fail(Failed);
    return {};
}

CloudService::Result CloudService::validatePassword(const Params &p)
{
    const std::string email = normalisedEmail(p);
    const std::string captcha = member(p, "captcha");
    if (email.empty() || captcha.empty())
        return fail(LackOfValues);
    auto code = m_db.recoveryCode(email);
    if (!code || code->expires < now() || code->attempts >= kMaxCodeAttempts)
        return fail(CodeExpired);
    if (code->codeHash != PasswordHash::sha256Hex(captcha)) {
        ++code->attempts;
        m_db.putRecoveryCode(email, *code);
        return fail(WrongCode);
    }
    if (code->verified)
        return fail(AlreadyVerified);
    code->verified = true;
    return m_db.putRecoveryCode(email, *code) ? Result{} : fail(Failed);
}

CloudService::Result CloudService::newPassword(const Params &p)
{
    const std::string email = normalisedEmail(p);
    const std::string captcha = member(p, "captcha");
    const std::string password = member(p, "password");
    if (email.empty() || captcha.empty() || password.empty())
        return fail(LackOfValues);
    const auto code = m_db.recoveryCode(email);
    if (!code || code->expires < now())
        return fail(CodeExpired);
    if (!code->verified || code->codeHash != PasswordHash::sha256Hex(captcha))
        return fail(NotVerified);
    const std::string hash = PasswordHash::make(password);
    if (hash.empty() || !m_db.setPasswordHash(email, hash))
        return fail(Failed);
    // The old password may be known to someone else: end every session of the account.
    m_db.deleteRecoveryCode(email);
    m_db.deleteTokens(email);
    return {};
}

CloudService::Result CloudService::updatePassword(const Params &p, const std::string &signedInEmail)
{
    const std::string email = normalisedEmail(p);
    const std::string oldPassword = member(p, "password");
    const std::string newPassword = member(p, "rePassword");
    if (email.empty() || oldPassword.empty() || newPassword.empty())
        return fail(LackOfValues);
    if (email != signedInEmail)
        return fail(NoPermission);
    const auto account = m_db.account(email);
    if (!account)
        return fail(NoSuchAccount);
    if (!PasswordHash::verify(oldPassword, account->passwordHash))
        return fail(WrongPassword);
    if (oldPassword == newPassword)
        return fail(SamePassword);
    const std::string hash = PasswordHash::make(newPassword);
    if (hash.empty() || !m_db.setPasswordHash(email, hash))
        return fail(Failed);
    m_db.deleteTokens(email);
    return {};
}

CloudService::Result CloudService::configSave(const Params &p, const std::string &email, bool typed)
{
    const std::string type = typed ? member(p, "configType") : std::string();
    if (typed && type.empty())
        return fail(LackOfValues);
    if (!m_db.putConfig(email, type, {member(p, "configContent"), member(p, "filePath")}, now()))
        return fail(Failed);
    return {};
}

CloudService::Result CloudService::configGet(const Params &p, const std::string &email, bool typed)
{
    const std::string type = typed ? member(p, "configType") : std::string();
    if (typed && type.empty())
        return fail(LackOfValues);
    const auto config = m_db.config(email, type).value_or(ServiceDatabase::Config{});
    QJsonObject data{{"configContent", QString::fromStdString(config.content)},
                     {"filePath", QString::fromStdString(config.filePath)}};
    if (typed)
        data.insert(QStringLiteral("configType"), QString::fromStdString(type));
    Result r;
    r.data = data;
    return r;
}

CloudService::Result CloudService::driverVersion(const Params &p)
{
    const std::string type = member(p, "versionType");
    if (type.empty())
        return fail(LackOfValues);
    Result r;
    if (type != m_options.versionType) {
        r.data = QJsonObject{{"downloadUrl", ""}, {"version", ""}, {"versionDate", ""}, {"versionType", QString::fromStdString(type)}};
        return r;
    }
    r.data = QJsonObject{{"downloadUrl", QString::fromStdString(m_options.downloadUrl)},
                         {"version", QString::fromStdString(m_options.driverVersion)},
                         {"versionDate", QString::fromStdString(m_options.versionDate)},
                         {"versionType", QString::fromStdString(m_options.versionType)}};
    return r;
}

CloudService::Result CloudService::latestVersion()
{
    Result r;
    r.data = QJsonArray{QJsonObject{{"downloadUrl", QString::fromStdString(m_options.downloadUrl)},
                                    {"version", QString::fromStdString(m_options.driverVersion)},
                                    {"versionType", QString::fromStdString(m_options.versionType)}}};
    return r;
}

bool CloudService::writeOutbox(const std::string &email, const std::string &code)
{
    // The outbox stands in for mail: only the owner of the data folder may read it.
    const std::string path = m_options.dataDir + "/outbox.txt";
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    const std::string line = QDateTime::currentDateTimeUtc().toString(Qt::ISODate).toStdString() + "\t"
        + email + "\t" + code + "\n";
    const bool ok = ::write(fd, line.data(), line.size()) == static_cast<ssize_t>(line.size());
    ::close(fd);
    return ok;
}
