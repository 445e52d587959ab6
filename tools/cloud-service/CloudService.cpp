/*
 * Answers the account, password-recovery, configuration and version requests of the cloud service,
 * keeping its state in a database that several nodes may share. open() prepares folder, database
 * and key; until startStore() has succeeded, handle() answers 503. For each request handle()
 * parses the body, dispatch() picks the endpoint and checks the token where an account is needed,
 * and the Result becomes a JSON envelope. Endpoints that compare a password or code first reserve
 * a try through Attempt, which settles the outcome when it goes out of scope.
 */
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
#include <cstdio>
#include <cstdlib>
#include <unistd.h>

namespace {
// Runs from the moment findPassword() stores the code; validatePassword() and newPassword() both
// check the stored expiry.
constexpr int64_t kCodeLifetimeSeconds = 10 * 60;
// Wrong tries against one code, counted with the code itself and apart from the account and
// address limits below.
constexpr int kMaxCodeAttempts = 5;
constexpr int kMaxCodesPerDay = 5;
constexpr const char *kCodeHashPrefix = "hmac-sha256$";
// The configuration types the application stores ("" is the slot of the untyped pair). A
// fixed set also bounds how many documents one account keeps.
constexpr const char *kConfigTypes[] = {"mac_zr420s"};

// Five wrong passwords or codes for one account within a minute lock it for a minute; twenty
// failures from one address (any accounts) lock the address. Lock-outs in a row double.
constexpr AttemptLimiter::Rule kAccountRule{5, 60, 60, 60 * 60};
// The values are failures, window, first and longest lock-out, in seconds. Lock-outs in a row thus
// last 60, 120, 240, 480, 960 and 1920 seconds, and 3600 from then on.
constexpr AttemptLimiter::Rule kAddressRule{20, 60, 60, 60 * 60};
// Expired tokens and stale attempt counts are swept this often (by whichever node comes first).
constexpr int64_t kSweepInterval = 60 * 60;
// The stored check of the recovery-code key: a MAC of this text under the key.
constexpr const char *kKeyCheckSetting = "recovery_key_check";
// Changing this text makes every stored check differ: a SQLite service would void its pending
// codes, and a node on a shared database would refuse to serve.
constexpr const char *kKeyCheckText = "vexlo recovery-code key check";

// Wall-clock time since the epoch, so times stored by one node mean the same to the others.
int64_t now()
{
    return QDateTime::currentSecsSinceEpoch();
}

// A missing member gives an empty text, so the endpoints treat missing and empty alike.
std::string member(const QJsonObject &p, const char *name)
{
    return p.value(QLatin1String(name)).toString().toStdString();
}

// Counts code points, so that an emoji is one character, although it takes two units in a QString
// and four bytes in UTF-8.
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

// What a database failure is answered with: 503 while the database cannot be reached.
CloudService::Result failed(DbStatus status)
{
    CloudService::Result r = fail(CloudService::Failed);
    r.unavailable = status == DbStatus::Unavailable;
    return r;
}

bool knownConfigType(const std::string &type)
{
    for (const char *known : kConfigTypes)
        if (type == known)
            return true;
    return false;
}

// Codes below 1200 are 1000 plus the number of a table entry, so 1137 reads entry 137; higher ones
// have their texts in ServiceTexts. A wait of 61 seconds becomes (61 + 59) / 60 = 2 minutes.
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

// One sign-in or recovery attempt: reserved in the database before anything secret is
// compared, settled with its outcome when it goes out of scope (released when nothing was said).
class CloudService::Attempt
{
public:
    explicit Attempt(ServiceDatabase &db) : m_db(db) {}
    ~Attempt()
    {
        // An empty reservation means that none was handed out, so there is nothing to settle.
        if (!m_reservation.empty())
            m_db.settleAttempt(m_reservation, m_outcomes, now());
    }
    Attempt(const Attempt &) = delete;
    Attempt &operator=(const Attempt &) = delete;

    // A Result to answer with while the account or the address may not try (locked out, or as
    // many guesses in flight as its limit allows), or when the limits cannot be read.
    std::optional<Result> reserve(const std::string &accountKey, const std::string &address)
    {
        // Outcomes start as Released, so a request that ends early, for example on a database
        // failure, costs neither the account nor the address a try. An empty key is left out, as
        // findPassword() does with the account.
        if (!accountKey.empty())
            m_outcomes.push_back({{"account:" + accountKey, kAccountRule}, ServiceDatabase::Outcome::Released});
        if (!address.empty())
            m_outcomes.push_back({{"address:" + address, kAddressRule}, ServiceDatabase::Outcome::Released});
        std::vector<ServiceDatabase::AttemptKey> keys;
        for (const auto &o : m_outcomes)
            keys.push_back(o.first);
        int64_t wait = 0;
        const DbStatus status = m_db.reserveAttempt(keys, now(), &m_reservation, &wait);
        if (status != DbStatus::Ok)
            return failed(status);
        // Zero means the try may go ahead; otherwise the seconds travel in the Result, so that
        // message() can name the minutes.
        if (wait <= 0)
            return std::nullopt;
        Result r = fail(TooManyAttempts);
        r.wait = wait;
        return r;
    }
    // A wrong guess: counted against the address and, when one was named, the account.
    void guessedWrong(bool account)
    {
        // rfind with position 0 matches only at the start and so tests the prefix that reserve()
        // put there.
        for (auto &o : m_outcomes)
            if (account || o.first.key.rfind("address:", 0) == 0)
                o.second = ServiceDatabase::Outcome::Failed;
    }
    // The account proved itself: its failures are forgotten.
    void proven()
    {
        // The address keeps its failures: otherwise signing in to one's own account would clear
        // the count of guesses made against others from the same address.
        for (auto &o : m_outcomes)
            if (o.first.key.rfind("account:", 0) == 0)
                o.second = ServiceDatabase::Outcome::Forget;
    }

private:
    ServiceDatabase &m_db;
    std::string m_reservation;
    std::vector<std::pair<ServiceDatabase::AttemptKey, ServiceDatabase::Outcome>> m_outcomes;
};

// Without a path of its own the key lies in the data folder; nodes that share a database are given
// the same key file instead.
CloudService::CloudService(ServiceOptions options) : m_options(std::move(options))
{
    if (m_options.secretKeyFile.empty())
        m_options.secretKeyFile = m_options.dataDir + "/secret.key";
}

CloudService::~CloudService()
{
    {
        // The flag changes under the mutex keepTrying() waits with, so the signal cannot fall
        // between its check and its wait.
        std::lock_guard<std::mutex> lock(m_stopMutex);
        m_stopping = true;
    }
    m_stopSignal.notify_all();
    // Waits for a try that is still running. Destroying a std::thread that was not joined would
    // end the program.
    if (m_starter.joinable())
        m_starter.join();
}

// Returns true also when a shared database cannot be reached yet, so the caller can start serving
// and clients get 503 in the meantime.
bool CloudService::open(std::string *error)
{
    if (!DataFolder::prepare(m_options.dataDir, error))
        return false;
    const bool postgres = !m_options.database.empty();
    m_db.setUp(postgres ? m_options.database : m_options.dataDir + "/service.sqlite",
               static_cast<size_t>(m_options.databaseConnections));
    switch (startStore(error)) {
    case Start::Ready:
        return true;
    case Start::Fatal:
        return false;
    case Start::Retry:
        break;
    }
    // A local file has no server to wait for, so for SQLite a failure that could be retried is
    // final too.
    if (!postgres)
        return false;
    std::printf("database not reachable yet (%s); answering 503 and trying again\n", error->c_str());
    std::fflush(stdout);
    error->clear();
    m_starter = std::thread([this] { keepTrying(); });
    return true;
}

// Pauses 250 ms before the first try, then 500 ms, 1, 2 and 4 seconds, and 5 seconds from there
// on.
void CloudService::keepTrying()
{
    std::chrono::milliseconds pause(250);
    for (;;) {
        {
            std::unique_lock<std::mutex> lock(m_stopMutex);
            // Returns the value of the predicate, so true means stopping, even in the middle of a
            // pause. The lock is released before startStore(), which may take long, so the
            // destructor can still set the flag.
            if (m_stopSignal.wait_for(lock, pause, [this] { return m_stopping; }))
                return;
        }
        std::string error;
        switch (startStore(&error)) {
        case Start::Ready:
            std::printf("database reachable; serving\n");
            std::fflush(stdout);
            return;
        case Start::Fatal:
            // Nothing was served but 503s: ending here is the clearest report.
            std::fprintf(stderr, "vexlo-cloud-service: %s\n", error.c_str());
            // _Exit() runs no destructors or exit handlers, which keeps objects alive under
            // threads still answering requests, but it may also leave stdio buffers unwritten;
            // hence the flush by hand.
            std::fflush(stdout);
            std::_Exit(1);
        case Start::Retry:
            pause = std::min(pause * 2, std::chrono::milliseconds(5000));
            break;
        }
    }
}

// The schema comes first because the key check reads from the database. m_ready is set last, since
// handle() takes it as leave to use both the database and the key.
CloudService::Start CloudService::startStore(std::string *error)
{
    int migratedFrom = -1;
    const DbStatus status = m_db.migrate(&migratedFrom, error);
    if (status != DbStatus::Ok)
        return status == DbStatus::Unavailable ? Start::Retry : Start::Fatal;
    if (migratedFrom >= 0) {
        std::printf("database schema migrated from version %d to %d\n", migratedFrom, ServiceDatabase::kSchemaVersion);
        std::fflush(stdout);
    }
    bool retry = false;
    if (!loadSecretKey(error, &retry))
        return retry ? Start::Retry : Start::Fatal;
    m_ready = true;
    return Start::Ready;
}

// Computes a MAC of a fixed text and compares it with the one stored. Without a stored one, this
// key becomes the reference. A different one is replaced for SQLite, but refused for a shared
// database with *retry left false, which startStore() reports as Fatal.
bool CloudService::loadSecretKey(std::string *error, bool *retry)
{
    // The key is checked against the database, so that nodes with different keys (one would
    // refuse the codes the other mailed) do not both serve it.
    std::optional<std::string> check;
    bool codes = false;
    DbStatus status = m_db.setting(kKeyCheckSetting, &check);
    if (status == DbStatus::Ok)
        status = m_db.hasRecoveryCodes(&codes);
    if (status != DbStatus::Ok) {
        *retry = status == DbStatus::Unavailable;
        *error = "cannot read the database";
        return false;
    }
    // A shared database depends on the one key all nodes have: a node never makes its own. The
    // SQLite file has one node only; a lost key there costs the pending codes, as it always did.
    const bool single = m_db.engine() == "sqlite";
    // For a shared database the flag is true only while it holds neither a check nor recovery
    // codes, so that nothing depends on an existing key yet.
    if (!DataFolder::loadKey(m_options.secretKeyFile, single || (!check && !codes), &m_secretKey, error)) {
        if (!single)
            *error += " (the database holds recovery codes under an existing key: give this node the same"
                      " --secret-key-file as the others)";
        return false;
    }
    const std::string mine = PasswordHash::keyedHex(m_secretKey, kKeyCheckText);
    if (!check) {
        // Two nodes may start on a new database at once. The one whose insert came second reads
        // the other's check and is measured against it below.
        bool inserted = false;
        status = m_db.addSetting(kKeyCheckSetting, mine, &inserted);
        if (status == DbStatus::Ok && !inserted)
            status = m_db.setting(kKeyCheckSetting, &check);
    } else if (single && !PasswordHash::sameText(*check, mine)) {
        std::printf("the recovery-code key changed; pending recovery codes are void\n");
        std::fflush(stdout);
        status = m_db.replaceKeyCheck(kKeyCheckSetting, mine);
        // Keeps the comparison below from refusing the key that was just accepted.
        check = mine;
    }
    if (status != DbStatus::Ok) {
        *retry = status == DbStatus::Unavailable;
        *error = "cannot write the database";
        return false;
    }
    // check is still empty when this node stored its own, and then there is nothing to compare.
    if (check && !PasswordHash::sameText(*check, mine)) {
        *error = m_options.secretKeyFile + " is not the key this database's recovery codes are made with: give"
                 " every node the same --secret-key-file";
        return false;
    }
    return true;
}

// Refusals travel in the envelope's code and msg, and data is added only on success. The HTTP
// status is changed just for an unknown path (404) and an unreachable database (503); other
// refusals keep the default of Response.
CloudService::Response CloudService::handle(const Request &request)
{
    Response response;
    QJsonParseError parseError{};
    QJsonObject params;
    bool wellFormed = true;
    // An empty body counts as an object without members, so requests without parameters pass and
    // the others report their missing values.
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
    if (!m_ready)
        result = failed(DbStatus::Unavailable);
    else if (!wellFormed)
        result.code = WrongRequest;
    else
        result = dispatch(request.path, params, request, &known);
    // dispatch() returns a default Result for an unknown path, so the code has to be set here.
    if (!known) {
        response.httpStatus = 404;
        result.code = WrongRequest;
    }
    if (result.unavailable)
        response.httpStatus = 503;

    // Any language other than "cn" is answered in English.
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

    // An unknown path is refused before the token is looked at, so it gives 404 whether the client
    // is signed in or not. A path added here also needs a branch below, because the last return
    // treats whatever is left as driver/config/get.
    const bool needsAccount = path == "user/updatePassword" || path == "driver/config2/save"
        || path == "driver/config2/get" || path == "driver/config/get" || path == "driver/config/save";
    if (!needsAccount) {
        *known = false;
        return {};
    }
    ServiceDatabase::TokenOwner owner;
    if (request.hasAuthorization && !request.authorization.empty()) {
        // Tokens are stored only as hashes, so the one sent is hashed the same way as in
        // newToken().
        const DbStatus status = m_db.tokenOwner(PasswordHash::sha256Hex(request.authorization), now(), kTokenMaxIdle, &owner);
        if (status != DbStatus::Ok)
            return failed(status);
    }
    // Reached as well when no token was sent: owner then holds no account.
    if (!owner.account)
        return fail(owner.expired ? SignInExpired : NoPermission);
    const ServiceDatabase::Account &account = *owner.account;
    if (path == "user/updatePassword")
        return updatePassword(p, account, address);
    // The config2 paths name a configType; the config paths use the single slot stored under an
    // empty type.
    if (path == "driver/config2/save")
        return configSave(p, account.email, true);
    if (path == "driver/config/save")
        return configSave(p, account.email, false);
    if (path == "driver/config2/get")
        return configGet(p, account.email, true);
    return configGet(p, account.email, false);
}

// Returns nothing on success. *token is then the text for the client, of which the database gets
// only the hash.
std::optional<CloudService::Result> CloudService::newToken(const std::string &email, std::string *token)
{
    const int64_t t = now();
    // Tokens nobody used for the whole idle time are of no more use; sweep them now and then.
    int64_t last = m_lastSweep;
    // Several threads may find the interval over at once; the exchange lets one of them sweep
    // while the others go on. The sweep's result is not looked at, so a failed one does not stop
    // the sign-in.
    if (t - last > kSweepInterval && m_lastSweep.compare_exchange_strong(last, t))
        m_db.sweep(t - kTokenMaxIdle, t);
    *token = PasswordHash::randomHex(32);
    if (token->empty())
        return fail(Failed);
    const DbStatus status = m_db.insertToken(PasswordHash::sha256Hex(*token), email, t);
    if (status != DbStatus::Ok)
        return failed(status);
    return std::nullopt;
}

std::string CloudService::codeHash(const std::string &email, const std::string &code) const
{
    // The address is part of the text, so one code does not look the same for two accounts.
    const std::string mac = PasswordHash::keyedHex(m_secretKey, email + "\n" + code);
    // A failed MAC stays empty instead of becoming a bare prefix, so findPassword() can recognise
    // it.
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
    // Spares the slow password hash when the address is already taken. It does not settle the
    // matter: insertAccount() does, through inserted.
    std::optional<ServiceDatabase::Account> existing;
    if (const DbStatus status = m_db.account(email, &existing); status != DbStatus::Ok)
        return failed(status);
    if (existing)
        return fail(EmailRegistered);
    const std::string hash = PasswordHash::make(password);
    if (hash.empty())
        return fail(Failed);
    // Another request (on any node) may have registered the address while the hash was made.
    bool inserted = false;
    if (const DbStatus status = m_db.insertAccount({email, email, nickname, hash}, now(), &inserted); status != DbStatus::Ok)
        return failed(status);
    if (!inserted)
        return fail(EmailRegistered);
    Result r;
    if (auto refusal = newToken(email, &r.token))
        return *refusal;
    r.data = QJsonObject{{"email", QString::fromStdString(email)}, {"nickname", QString::fromStdString(nickname)}};
    return r;
}

// Malformed input is turned away before a try is reserved, and the reservation comes before the
// account is read, so a locked-out key gets the same answer whether or not the account exists.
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
    Attempt attempt(m_db);
    if (auto refusal = attempt.reserve(email, address))
        return *refusal;
    std::optional<ServiceDatabase::Account> account;
    if (const DbStatus status = m_db.account(email, &account); status != DbStatus::Ok)
        return failed(status);
    if (!account) {
        // Charges the address alone, as there is no account whose failures could be counted.
        attempt.guessedWrong(false);
        return fail(NotAMember);
    }
    if (!PasswordHash::verify(password, account->passwordHash)) {
        attempt.guessedWrong(true);
        return fail(WrongPassword);
    }
    // Comes before the token is made, so the right password clears the account's failures even if
    // newToken() fails.
    attempt.proven();
    Result r;
    if (auto refusal = newToken(account->email, &r.token))
        return *refusal;
    r.data = QJsonObject{{"nickname", QString::fromStdString(account->nickname)}};
    return r;
}

// The try is reserved for the address only, because no secret is guessed here; what counts as a
// failure is asking for an account that does not exist.
CloudService::Result CloudService::findPassword(const Params &p, const std::string &address)
{
    std::string email;
    if (auto refusal = readEmail(p, &email, LackOfValues, NoSuchAccount))
        return *refusal;
    Attempt attempt(m_db);
    if (auto refusal = attempt.reserve({}, address))
        return *refusal;
    std::optional<ServiceDatabase::Account> account;
    if (const DbStatus status = m_db.account(email, &account); status != DbStatus::Ok)
        return failed(status);
    if (!account) {
        attempt.guessedWrong(false);
        return fail(NoSuchAccount);
    }
    // The day is taken in UTC, so it changes at the same moment on every node.
    const std::string day = QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyy-MM-dd")).toStdString();
    int count = 0;
    if (const DbStatus status = m_db.countCodeRequest(account->email, day, &count); status != DbStatus::Ok)
        return failed(status);
    // A count of exactly 5 still gets a code; 6 is refused.
    if (count > kMaxCodesPerDay)
        return fail(TooManyCodes);
    const std::string code = PasswordHash::randomDigits(6);
    const std::string hash = code.empty() ? std::string() : codeHash(account->email, code);
    // Covers both failures, as a missing code and a missing MAC each leave the hash empty.
    if (hash.empty())
        return fail(Failed);
    // Stored before it is written out, so a code in the outbox is one the database already knows.
    // The database gets only the hash, not yet verified and with no wrong tries.
    if (const DbStatus status = m_db.putRecoveryCode(account->email, {hash, now() + kCodeLifetimeSeconds, false, 0});
        status != DbStatus::Ok)
        return failed(status);
    // The outbox names the address the user typed in its comparison form, as before.
    if (!writeOutbox(email, code))
        return fail(Failed);
    return {};
}

// A missing account or code is no error and leaves its optional empty. The code is read only when
// the account exists, so callers that have checked the code may use the account without another
// test.
std::optional<CloudService::Result> CloudService::recoveryCodeOf(const std::string &email,
                                                                std::optional<ServiceDatabase::Account> *account,
                                                                std::optional<ServiceDatabase::RecoveryCode> *code)
{
    DbStatus status = m_db.account(email, account);
    if (status == DbStatus::Ok && *account)
        status = m_db.recoveryCode((*account)->email, code);
    if (status != DbStatus::Ok)
        return failed(status);
    return std::nullopt;
}

// First half of recovery: it marks the mailed code as verified and leaves the password alone.
// newPassword() asks for the same code again.
CloudService::Result CloudService::validatePassword(const Params &p, const std::string &address)
{
    const std::string captcha = member(p, "captcha");
    if (member(p, "email").empty() || captcha.empty())
        return fail(LackOfValues);
    std::string email;
    if (auto refusal = readEmail(p, &email, LackOfValues, CodeExpired))
        return *refusal;
    Attempt attempt(m_db);
    if (auto refusal = attempt.reserve(email, address))
        return *refusal;
    std::optional<ServiceDatabase::Account> account;
    std::optional<ServiceDatabase::RecoveryCode> code;
    if (auto refusal = recoveryCodeOf(email, &account, &code))
        return *refusal;
    // No account, no code, an expired one and too many wrong tries share this answer, and none of
    // them is charged as a wrong guess.
    if (!code || code->expires < now() || code->attempts >= kMaxCodeAttempts)
        return fail(CodeExpired);
    const std::string expected = codeHash(account->email, captcha);
    if (!PasswordHash::sameText(code->codeHash, expected)) {
        // A wrong code counts twice over: against the code itself, which is refused from five
        // wrong tries on, and against the account and address limits.
        m_db.countWrongCode(account->email);
        attempt.guessedWrong(true);
        return fail(WrongCode);
    }
    // Tells whether this request did the marking; a code that was verified before gives
    // AlreadyVerified. The account's earlier failures stay until newPassword() has succeeded.
    bool marked = false;
    if (const DbStatus s = m_db.markCodeVerified(account->email, expected, &marked); s != DbStatus::Ok)
        return failed(s);
    return marked ? Result{} : fail(AlreadyVerified);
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
    Attempt attempt(m_db);
    if (auto refusal = attempt.reserve(email, address))
        return *refusal;
    std::optional<ServiceDatabase::Account> account;
    std::optional<ServiceDatabase::RecoveryCode> code;
    if (auto refusal = recoveryCodeOf(email, &account, &code))
        return *refusal;
    if (!code || code->expires < now())
        return fail(CodeExpired);
    const std::string expected = codeHash(account->email, captcha);
    // Both conditions are needed: with the flag alone, anyone who knew the address could set the
    // password once its owner had verified the code.
    if (!code->verified || !PasswordHash::sameText(code->codeHash, expected)) {
        attempt.guessedWrong(true);
        return fail(NotVerified);
    }
    const std::string hash = PasswordHash::make(password);
    if (hash.empty())
        return fail(Failed);
    // The code may have been used by a parallel request while the hash was made: the check is
    // repeated in the transaction that sets the password.
    bool done = false;
    if (const DbStatus s = m_db.resetPassword(account->email, expected, hash, now(), &done); s != DbStatus::Ok)
        return failed(s);
    if (!done)
        return fail(CodeExpired);
    // Only once the password is really set; a request that lost to a parallel one leaves the
    // counts as they were.
    attempt.proven();
    return {};
}

CloudService::Result CloudService::updatePassword(const Params &p, const ServiceDatabase::Account &signedIn,
                                                  const std::string &address)
{
    const std::string oldPassword = member(p, "password");
    // Here rePassword carries the new password, whereas in userRegister() it repeats the one in
    // password.
    const std::string newPassword = member(p, "rePassword");
    if (member(p, "email").empty() || oldPassword.empty() || newPassword.empty())
        return fail(LackOfValues);
    std::string email;
    if (auto refusal = readEmail(p, &email, LackOfValues, NoPermission))
        return *refusal;
    // Both sides in their comparison form: the address typed and the signed-in account's.
    if (email != signedIn.foldKey)
        return fail(NoPermission);
    if (characters(p, "password") > kMaxPassword || characters(p, "rePassword") > kMaxPassword)
        return fail(PasswordTooLong);
    // The token alone does not permit a change: the old password is checked too, and wrong guesses
    // count against the same limits as at sign-in.
    Attempt attempt(m_db);
    if (auto refusal = attempt.reserve(email, address))
        return *refusal;
    if (!PasswordHash::verify(oldPassword, signedIn.passwordHash)) {
        attempt.guessedWrong(true);
        return fail(WrongPassword);
    }
    // The old password is proven to be the current one by now, so equal texts mean that nothing
    // would change.
    if (oldPassword == newPassword)
        return fail(SamePassword);
    const std::string hash = PasswordHash::make(newPassword);
    if (hash.empty())
        return fail(Failed);
    // Tokens go only after the new hash is stored, including the one this request came with, so
    // the client has to sign in again.
    DbStatus status = m_db.setPasswordHash(signedIn.email, hash);
    if (status == DbStatus::Ok)
        status = m_db.deleteTokens(signedIn.email);
    return status == DbStatus::Ok ? Result{} : failed(status);
}

// Content and path are stored as they came; when one is missing, an empty text is saved in its
// place.
CloudService::Result CloudService::configSave(const Params &p, const std::string &email, bool typed)
{
    const std::string type = typed ? member(p, "configType") : std::string();
    if (typed && type.empty())
        return fail(LackOfValues);
    if (typed && !knownConfigType(type))
        return fail(UnknownConfigType);
    const DbStatus status = m_db.putConfig(email, type, {member(p, "configContent"), member(p, "filePath")}, now());
    return status == DbStatus::Ok ? Result{} : failed(status);
}

CloudService::Result CloudService::configGet(const Params &p, const std::string &email, bool typed)
{
    const std::string type = typed ? member(p, "configType") : std::string();
    if (typed && type.empty())
        return fail(LackOfValues);
    if (typed && !knownConfigType(type))
        return fail(UnknownConfigType);
    std::optional<ServiceDatabase::Config> stored;
    if (const DbStatus status = m_db.config(email, type, &stored); status != DbStatus::Ok)
        return failed(status);
    // An account that has saved nothing yet gets empty content and an empty path with a success
    // code, not an error.
    const ServiceDatabase::Config config = stored.value_or(ServiceDatabase::Config{});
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
    // A type this service does not offer still gets all four members, empty except for the type
    // asked for, so the client reads the same shape either way.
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

// The same release as in driverVersion(), but as an array of one, without versionDate and without
// asking for a type.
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
    // O_APPEND puts each write at the end of the file, even when requests run in parallel. The
    // mode 0600 takes effect only when the file is created.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    // Time in UTC, address and code, separated by tabs. The line is built first and handed over in
    // one write, so parallel requests do not mix their parts.
    const std::string line = QDateTime::currentDateTimeUtc().toString(Qt::ISODate).toStdString() + "\t"
        + email + "\t" + code + "\n";
    // A partial write counts as a failure, so findPassword() does not report success for a code
    // that was not fully written.
    const bool ok = ::write(fd, line.data(), line.size()) == static_cast<ssize_t>(line.size());
    ::close(fd);
    return ok;
}
