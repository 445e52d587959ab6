#include "store/VXUserInfoTool.h"

#include "platform/VXCredentialStore.h"
#include "store/VXStore.h"
#include "store/VXUserInfoFile.h"
#include "util/VXLog.h"

#include <QTimer>

#include <vector>

namespace {
struct State {
    VXUserInfoModel model;
    // The token the credential store is known to hold (null: unknown or none).
    QString storedToken;
    bool storedTokenKnown = false;
    int pendingWrites = 0;
    // The token of the newest write still under way; the same token is not written twice.
    QString writingToken;
    // Bumped on every token write so that only the newest result is recorded.
    quint64 writeGeneration = 0;

    // The token read of the latest load; its answer counts only for that load.
    quint64 loadGeneration = 0;
    quint64 writeGenerationAtLoad = 0;
    // Under way until the store answers or the wait limit passes.
    bool tokenReading = false;
    // A token saved (or a sign-out) after the load outranks what the read brings.
    bool tokenSetSinceLoad = false;
    std::vector<std::function<void()>> tokenWaiters;
    int tokenWaitMs = VXUserInfoTool::kTokenWaitMs;
    std::function<void(const QString &)> writeFailed;
    std::function<void()> tokenKeptInMemory;
    bool toldTokenKeptInMemory = false;
};
State &state()
{
    static State s;
    return s;
}

void tellTokenKeptInMemory(const QString &token)
{
    State &s = state();
    if (token.isEmpty() || s.toldTokenKeptInMemory)
        return;
    s.toldTokenKeptInMemory = true;
    if (s.tokenKeptInMemory)
        s.tokenKeptInMemory();
}

void releaseTokenWaiters()
{
    State &s = state();
    s.tokenReading = false;
    std::vector<std::function<void()>> waiters;
    waiters.swap(s.tokenWaiters);
    for (const auto &then : waiters)
        if (then)
            then();
}

// The answer of the credential store; one that comes after the wait limit still signs the
// user in, unless a token was saved in the meantime.
void tokenRead(quint64 load, VXCredentialStore::ReadResult result, const QString &token, const QString &legacyToken)
{
    State &s = state();
    if (load != s.loadGeneration)
        return;
    if (s.writeGeneration == s.writeGenerationAtLoad) {
        s.storedToken = result == VXCredentialStore::ReadResult::Found ? token : QString();
        s.storedTokenKnown = result != VXCredentialStore::ReadResult::Unavailable;
    }
    if (result == VXCredentialStore::ReadResult::Unavailable)
        VXLog(VXLogStore, "no credential store is reachable; a token is kept in memory only");
    if (!s.tokenSetSinceLoad) {
        if (result == VXCredentialStore::ReadResult::Found && !token.isEmpty())
            s.model.setToken(token);
        else if (!legacyToken.isNull())
            s.model.setToken(legacyToken);
    }
    if (s.tokenReading)
        releaseTokenWaiters();
}

void tokenWaitEnded(quint64 load, const QString &legacyToken)
{
    State &s = state();
    if (load != s.loadGeneration || !s.tokenReading)
        return;
    VXLog(VXLogStore, "credential store did not answer within %d ms", s.tokenWaitMs);
    if (!s.tokenSetSinceLoad && !legacyToken.isNull())
        s.model.setToken(legacyToken);
    releaseTokenWaiters();
}
} // namespace

QString VXUserInfoTool::userInfoFilePath()
{
    return VXStore::vexloFolder() + QStringLiteral("/userinfo.archiver");
}

QString VXUserInfoTool::tokenAccount()
{
    return QStringLiteral("token");
}

void VXUserInfoTool::load()
{
    State &s = state();
    VXUserInfoFileContent file;
    VXUserInfoFile::read(userInfoFilePath(), &file);
    s.model.setNickName(file.nickName);
    s.model.setEmail(file.email);
    s.model.setToken(QString());
    s.storedToken = QString();
    s.storedTokenKnown = false;
    s.tokenSetSinceLoad = false;
    s.toldTokenKeptInMemory = false;
    s.writeGenerationAtLoad = s.writeGeneration;
    const quint64 load = ++s.loadGeneration;
    const QString legacyToken = file.legacyToken;
    s.tokenReading = true;

    VXCredentialStore *credentials = VXCredentialStore::current();
    if (!credentials) {
        tokenRead(load, VXCredentialStore::ReadResult::Unavailable, QString(), legacyToken);
        return;
    }
    credentials->read(tokenAccount(), [load, legacyToken](VXCredentialStore::ReadResult result, const QString &token) {
        tokenRead(load, result, token, legacyToken);
    });
    if (s.tokenReading)
        QTimer::singleShot(s.tokenWaitMs, [load, legacyToken] { tokenWaitEnded(load, legacyToken); });
}

bool VXUserInfoTool::isTokenKnown()
{
    return !state().tokenReading;
}

void VXUserInfoTool::whenTokenKnown(std::function<void()> then)
{
    if (isTokenKnown()) {
        if (then)
            then();
        return;
    }
    state().tokenWaiters.push_back(std::move(then));
}

void VXUserInfoTool::setTokenWaitMsForTesting(int ms)
{
    state().tokenWaitMs = ms;
}

void VXUserInfoTool::setWriteFailedHandler(std::function<void(const QString &)> handler)
{
    state().writeFailed = std::move(handler);
}

void VXUserInfoTool::setTokenKeptInMemoryHandler(std::function<void()> handler)
{
    state().tokenKeptInMemory = std::move(handler);
}

void VXUserInfoTool::save(bool tokenChanged)
{
    State &s = state();
    QString problem;
    if (!VXUserInfoFile::write(userInfoFilePath(), s.model.nickName(), s.model.email(), &problem) && s.writeFailed)
        s.writeFailed(problem);

    const QString token = s.model.token();
    if (s.storedTokenKnown && s.storedToken == token)
        return;
    // Only a new token or a sign-out may clear the stored one: a store that did not answer
    // at load may still hold the user's token.
    if (token.isEmpty() && !tokenChanged)
        return;
    // Saving the name and the address after the token must not ask the store (and the user,
    // when it prompts) again for the same token.
    if (s.pendingWrites > 0 && s.writingToken == token)
        return;
    VXCredentialStore *credentials = VXCredentialStore::current();
    if (!credentials) {
        VXLog(VXLogStore, "no credential store is reachable; the token is kept in memory only");
        tellTokenKeptInMemory(token);
        return;
    }
    const quint64 generation = ++s.writeGeneration;
    ++s.pendingWrites;
    s.writingToken = token;
    credentials->write(tokenAccount(), token, [token, generation](bool ok) {
        State &st = state();
        --st.pendingWrites;
        if (!ok) {
            VXLog(VXLogStore, "the token cannot be stored; it is kept in memory only");
            tellTokenKeptInMemory(token);
        }
        if (generation != st.writeGeneration)
            return;
        st.storedTokenKnown = ok;
        st.storedToken = ok ? token : QString();
    });
}

void VXUserInfoTool::saveNickName(const QString &nickName)
{
    state().model.setNickName(nickName);
    save(false);
}

void VXUserInfoTool::saveEmail(const QString &email)
{
    state().model.setEmail(email);
    save(false);
}

void VXUserInfoTool::saveToken(const QString &token)
{
    State &s = state();
    s.tokenSetSinceLoad = true;
    s.model.setToken(token);
    save(true);
    // A token given now is the one in force, whatever the read still brings.
    if (s.tokenReading)
        releaseTokenWaiters();
}

bool VXUserInfoTool::isLogin()
{
    return state().model.token().length() > 0;
}

void VXUserInfoTool::cleanUserInfo()
{
    State &s = state();
    s.model.setNickName(QStringLiteral(""));
    s.model.setEmail(QStringLiteral(""));
    s.model.setToken(QStringLiteral(""));
    s.tokenSetSinceLoad = true;
    save(true);
    if (s.tokenReading)
        releaseTokenWaiters();
}

QString VXUserInfoTool::nickName() { return state().model.nickName(); }
QString VXUserInfoTool::email() { return state().model.email(); }
QString VXUserInfoTool::token() { return state().model.token(); }
const VXUserInfoModel &VXUserInfoTool::userInfo() { return state().model; }
int VXUserInfoTool::pendingTokenWrites() { return state().pendingWrites; }
