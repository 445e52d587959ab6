#include "CloudService.h"

#include "DataFolder.h"
#include "EmailAddress.h"
#include "PasswordHash.h"
#include "ServiceTexts.h"
#include "util/VXTexts.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QList>

#include <fcntl.h>
#include <unistd.h>

namespace {
constexpr int64_t kCodeLifetimeSeconds = 10 * 60;
constexpr int kMaxCodeAttempts = 5;
constexpr int kMaxCodesPerDay = 5;
constexpr const char *kCodeHashPrefix = "hmac-sha256$";
// The configuration types the application stores ("" is the slot of the untyped pair). A
// fixed set also bounds how many documents one account keeps.
constexpr const char *kConfigTypes[] = {"mac_zr420s"};

// Five wrong passwords or codes for one account within a minute lock it for a minute; twenty
// failures from one address (any accounts) lock the address. Lock-outs in a row double.
constexpr AttemptLimiter::Rule kAccountRule{5, 60, 60, 60 * 60};
constexpr AttemptLimiter::Rule kAddressRule{20, 60, 60, 60 * 60};

int64_t now()
{
    return QDateTime::currentSecsSinceEpoch();
}

std::string member(const QJsonObject &p, const char *name)
{
    return p.value(QLatin1String(name)).toString().toStdString();
}

int characters(const QJsonObject &p, const char *name)
{
    return static_cast<int>(p.value(QLatin1String(name)).toString().toUcs4().size());
}

CloudService::Result fail(int code)
{
    CloudService::Result r;
    r.code = code;
    return r;
}

bool knownConfigType(const std::string &type)
{
    for (const char *known : kConfigTypes)
        if (type == known)
            return true;
    return false;
}

QString message(const CloudService::Result &result, const QString &lang)
{
    if (result.code == CloudService::Ok)
        return VXText::entry(118, lang);
    if (result.code < 1200)
        return VXText::entry(result.code - 1000, lang);
    // Whole minutes, rounded up: "0 minutes" would read as "now".
    return ServiceTexts::message(result.code, lang, static_cast<int>((result.wait + 59) / 60));
}

// Reads the request's address into *email; a Result with the endpoint's own code when it is
// missing (emptyCode) or breaks the address rules (invalidCode).
std::optional<CloudService::Result> readEmail(const QJsonObject &p, std::string *email, int emptyCode, int invalidCode)
{
    switch (EmailAddress::normalise(p.value(QLatin1String("email")).toString(), email)) {
    case EmailAddress::Check::Empty:
        return fail(emptyCode);
    case EmailAddress::Check::Invalid:
        return fail(invalidCode);
    case EmailAddress::Check::Ok:
        break;
    }
    return std::nullopt;
}
} // namespace

CloudService::CloudService(ServiceOptions options)
    : m_options(std::move(options)), m_accountAttempts(kAccountRule), m_addressAttempts(kAddressRule)
{
}

bool CloudService::open(std::string *error)
{
    return DataFolder::prepare(m_options.dataDir, &m_secretKey, error)
        && m_db.open(m_options.dataDir + "/service.sqlite", error);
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
    if (!wellFormed)
        result.code = WrongRequest;
    else
        result = dispatch(request.path, params, request, &known);
    if (!known) {
        response.httpStatus = 404;
        result.code = WrongRequest;
    }

    const QString lang = request.lang == "cn" ? QStringLiteral("cn") : QStringLiteral("en");
    QJsonObject envelope{{"code", result.code}, {"msg", message(result, lang)}};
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
    const std::string &address = request.clientAddress;
    if (path == "user/register")
        return userRegister(p);
    if (path == "user/login")
        return userLogin(p, address);
    // Recovery is for users who cannot sign in: these three ignore the authorization header.
    if (path == "user/findPassword")
        return findPassword(p, address);
    if (path == "user/validatePassword")
        return validatePassword(p, address);
    if (path == "user/newPassword")
        return newPassword(p, address);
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
    ServiceDatabase::TokenOwner owner;
    if (request.hasAuthorization && !request.authorization.empty()) {
        std::lock_guard<std::mutex> lock(m_mutex);
        owner = m_db.tokenOwner(PasswordHash::sha256Hex(request.authorization), now(), kTokenMaxIdle);
    }
    if (!owner.email)
        return fail(owner.expired ? SignInExpired : NoPermission);
    const std::string &email = *owner.email;
    if (path == "user/updatePassword")
        return updatePassword(p, email, address);
    if (path == "driver/config2/save")
        return configSave(p, email, true);
    if (path == "driver/config/save")
        return configSave(p, email, false);
    if (path == "driver/config2/get")
        return configGet(p, email, true);
    return configGet(p, email, false);
}

std::optional<CloudService::Result> CloudService::lockedOut(const std::string &email, const std::string &address)
{
    const int64_t t = now();
    const int64_t wait = std::max(m_accountAttempts.wait(email, t), address.empty() ? 0 : m_addressAttempts.wait(address, t));
    if (wait <= 0)
        return std::nullopt;
    Result r = fail(TooManyAttempts);
    r.wait = wait;
    return r;
}

void CloudService::attemptFailed(const std::string &email, const std::string &address)
{
    const int64_t t = now();
    if (!email.empty())
        m_accountAttempts.failed(email, t);
    if (!address.empty())
        m_addressAttempts.failed(address, t);
}

std::string CloudService::newToken(const std::string &email)
{
    const std::string token = PasswordHash::randomHex(32);
    const int64_t t = now();
    std::lock_guard<std::mutex> lock(m_mutex);
    // Tokens nobody used for the whole idle time are of no more use; sweep them now and then.
    if (t - m_lastTokenSweep > ServiceDatabase::kLastUseGranularity) {
        m_db.deleteTokensUnusedSince(t - kTokenMaxIdle);
        m_lastTokenSweep = t;
    }
    if (token.empty() || !m_db.insertToken(PasswordHash::sha256Hex(token), email, t))
        return {};
    return token;
}

std::string CloudService::codeHash(const std::string &email, const std::string &code) const
{
    // The address is part of the text, so one code does not look the same for two accounts.
    const std::string mac = PasswordHash::keyedHex(m_secretKey, email + "\n" + code);
    return mac.empty() ? std::string() : kCodeHashPrefix + mac;
}

CloudService::Result CloudService::userRegister(const Params &p)
{
    const std::string nickname = member(p, "nickname");
    const std::string password = member(p, "password");
    if (member(p, "email").empty() || nickname.empty() || password.empty() || member(p, "rePassword").empty())
        return fail(LackOfValues);
    std::string email;
    if (auto refusal = readEmail(p, &email, LackOfValues, InvalidAccount))
        return *refusal;
    if (characters(p, "nickname") > kMaxNickname)
        return fail(NicknameTooLong);
    if (characters(p, "password") > kMaxPassword)
        return fail(PasswordTooLong);
    if (password != member(p, "rePassword"))
        return fail(PasswordsDiffer);
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_db.account(email))
            return fail(EmailRegistered);
    }
    const std::string hash = PasswordHash::make(password);
    if (hash.empty())
        return fail(Failed);
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // Another request may have registered the address while the hash was made.
        if (m_db.account(email))
            return fail(EmailRegistered);
        if (!m_db.insertAccount({email, nickname, hash}))
            return fail(Failed);
    }
    Result r;
    r.token = newToken(email);
    r.data = QJsonObject{{"email", QString::fromStdString(email)}, {"nickname", QString::fromStdString(nickname)}};
    return r;
}

CloudService::Result CloudService::userLogin(const Params &p, const std::string &address)
{
    const std::string password = member(p, "password");
    if (member(p, "email").empty() || password.empty())
        return fail(LackOfValues);
    std::string email;
    if (auto refusal = readEmail(p, &email, LackOfValues, NotAMember))
        return *refusal;
    if (characters(p, "password") > kMaxPassword)
        return fail(PasswordTooLong);
    if (auto refusal = lockedOut(email, address))
        return *refusal;
    std::optional<ServiceDatabase::Account> account;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        account = m_db.account(email);
    }
    if (!account) {
        attemptFailed({}, address);
        return fail(NotAMember);
    }
    if (!PasswordHash::verify(password, account->passwordHash)) {
        attemptFailed(email, address);
        return fail(WrongPassword);
    }
    m_accountAttempts.succeeded(email);
    Result r;
    r.token = newToken(email);
    if (r.token.empty())
        return fail(Failed);
    r.data = QJsonObject{{"nickname", QString::fromStdString(account->nickname)}};
    return r;
}

CloudService::Result CloudService::findPassword(const Params &p, const std::string &address)
{
    std::string email;
    if (auto refusal = readEmail(p, &email, LackOfValues, NoSuchAccount))
        return *refusal;
    if (auto refusal = lockedOut({}, address))
        return *refusal;
    std::lock_guard<std::mutex> lock(m_mutex);
    if (!m_db.account(email)) {
        attemptFailed({}, address);
        return fail(NoSuchAccount);
    }
    const std::string day = QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyy-MM-dd")).toStdString();
    if (m_db.countCodeRequest(email, day) > kMaxCodesPerDay)
        return fail(TooManyCodes);
    const std::string code = PasswordHash::randomDigits(6);
    const std::string hash = code.empty() ? std::string() : codeHash(email, code);
    if (hash.empty() || !m_db.putRecoveryCode(email, {hash, now() + kCodeLifetimeSeconds, false, 0})
        || !writeOutbox(email, code))
        return fail(Failed);
    return {};
}

CloudService::Result CloudService::validatePassword(const Params &p, const std::string &address)
{
    const std::string captcha = member(p, "captcha");
    if (member(p, "email").empty() || captcha.empty())
        return fail(LackOfValues);
    std::string email;
    if (auto refusal = readEmail(p, &email, LackOfValues, CodeExpired))
        return *refusal;
    if (auto refusal = lockedOut(email, address))
        return *refusal;
    std::lock_guard<std::mutex> lock(m_mutex);
    auto code = m_db.recoveryCode(email);
    if (!code || code->expires < now() || code->attempts >= kMaxCodeAttempts)
        return fail(CodeExpired);
    if (!PasswordHash::sameText(code->codeHash, codeHash(email, captcha))) {
        ++code->attempts;
        m_db.putRecoveryCode(email, *code);
        attemptFailed(email, address);
        return fail(WrongCode);
    }
    if (code->verified)
        return fail(AlreadyVerified);
    code->verified = true;
    return m_db.putRecoveryCode(email, *code) ? Result{} : fail(Failed);
}

CloudService::Result CloudService::newPassword(const Params &p, const std::string &address)
{
    const std::string captcha = member(p, "captcha");
    const std::string password = member(p, "password");
    if (member(p, "email").empty() || captcha.empty() || password.empty())
        return fail(LackOfValues);
    std::string email;
    if (auto refusal = readEmail(p, &email, LackOfValues, CodeExpired))
        return *refusal;
    if (characters(p, "password") > kMaxPassword)
        return fail(PasswordTooLong);
    if (auto refusal = lockedOut(email, address))
        return *refusal;
    const std::string expected = codeHash(email, captcha);
    auto codeMatches = [&] {
        const auto code = m_db.recoveryCode(email);
        if (!code || code->expires < now())
            return fail(CodeExpired);
        if (!code->verified || !PasswordHash::sameText(code->codeHash, expected))
            return fail(NotVerified);
        return Result{};
    };
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        const Result check = codeMatches();
        if (check.code != Ok) {
            if (check.code == NotVerified)
                attemptFailed(email, address);
            return check;
        }
    }
    const std::string hash = PasswordHash::make(password);
    if (hash.empty())
        return fail(Failed);
    std::lock_guard<std::mutex> lock(m_mutex);
    // The code may have been used by a parallel request while the hash was made.
    const Result check = codeMatches();
    if (check.code != Ok)
        return check;
    if (!m_db.setPasswordHash(email, hash))
        return fail(Failed);
    // The old password may be known to someone else: end every session of the account.
    m_db.deleteRecoveryCode(email);
    m_db.deleteTokens(email);
    m_accountAttempts.succeeded(email);
    return {};
}

CloudService::Result CloudService::updatePassword(const Params &p, const std::string &signedInEmail,
                                                  const std::string &address)
{
    const std::string oldPassword = member(p, "password");
    const std::string newPassword = member(p, "rePassword");
    if (member(p, "email").empty() || oldPassword.empty() || newPassword.empty())
        return fail(LackOfValues);
    std::string email;
    if (auto refusal = readEmail(p, &email, LackOfValues, NoPermission))
        return *refusal;
    if (email != signedInEmail)
        return fail(NoPermission);
    if (characters(p, "password") > kMaxPassword || characters(p, "rePassword") > kMaxPassword)
        return fail(PasswordTooLong);
    if (auto refusal = lockedOut(email, address))
        return *refusal;
    std::optional<ServiceDatabase::Account> account;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        account = m_db.account(email);
    }
    if (!account)
        return fail(NoSuchAccount);
    if (!PasswordHash::verify(oldPassword, account->passwordHash)) {
        attemptFailed(email, address);
        return fail(WrongPassword);
    }
    if (oldPassword == newPassword)
        return fail(SamePassword);
    const std::string hash = PasswordHash::make(newPassword);
    std::lock_guard<std::mutex> lock(m_mutex);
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
    if (typed && !knownConfigType(type))
        return fail(UnknownConfigType);
    std::lock_guard<std::mutex> lock(m_mutex);
    if (!m_db.putConfig(email, type, {member(p, "configContent"), member(p, "filePath")}, now()))
        return fail(Failed);
    return {};
}

CloudService::Result CloudService::configGet(const Params &p, const std::string &email, bool typed)
{
    const std::string type = typed ? member(p, "configType") : std::string();
    if (typed && type.empty())
        return fail(LackOfValues);
    if (typed && !knownConfigType(type))
        return fail(UnknownConfigType);
    ServiceDatabase::Config config;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        config = m_db.config(email, type).value_or(ServiceDatabase::Config{});
    }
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
