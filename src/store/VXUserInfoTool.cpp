#include "store/VXUserInfoTool.h"

#include "platform/VXCredentialStore.h"
#include "store/VXStore.h"
#include "store/VXUserInfoFile.h"
#include "util/VXLog.h"

namespace {
struct State {
    VXUserInfoModel model;
    // The token the credential store is known to hold (null: unknown or none).
    QString storedToken;
    bool storedTokenKnown = false;
    int pendingWrites = 0;
    // Bumped on every token write so that only the newest result is recorded.
    quint64 writeGeneration = 0;
};
State &state()
{
    static State s;
    return s;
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

    VXCredentialStore *credentials = VXCredentialStore::current();
    QString token;
    const auto result = credentials ? credentials->read(tokenAccount(), &token) : VXCredentialStore::ReadResult::Unavailable;
    if (result == VXCredentialStore::ReadResult::Found) {
        s.storedToken = token;
        s.storedTokenKnown = true;
    } else if (result == VXCredentialStore::ReadResult::NotFound) {
        s.storedTokenKnown = true;
    } else {
        VXLog(VXLogStore, "no credential store is reachable; a token is kept in memory only");
    }
    if (!token.isEmpty())
        s.model.setToken(token);
    else if (!file.legacyToken.isNull())
        s.model.setToken(file.legacyToken);
}

void VXUserInfoTool::save()
{
    State &s = state();
    VXUserInfoFile::write(userInfoFilePath(), s.model.nickName(), s.model.email());

    const QString token = s.model.token().isNull() ? QString() : s.model.token();
    if (s.storedTokenKnown && s.storedToken.isEmpty() == token.isEmpty() && (token.isEmpty() || s.storedToken == token))
        return;
    VXCredentialStore *credentials = VXCredentialStore::current();
    if (!credentials) {
        VXLog(VXLogStore, "no credential store is reachable; the token is kept in memory only");
        return;
    }
    const quint64 generation = ++s.writeGeneration;
    ++s.pendingWrites;
    credentials->write(tokenAccount(), token, [token, generation](bool ok) {
        State &st = state();
        --st.pendingWrites;
        if (!ok)
            VXLog(VXLogStore, "the token cannot be stored; it is kept in memory only");
        if (generation != st.writeGeneration)
            return;
        st.storedTokenKnown = ok;
        st.storedToken = ok ? token : QString();
    });
}

void VXUserInfoTool::saveNickName(const QString &nickName)
{
    state().model.setNickName(nickName);
    save();
}

void VXUserInfoTool::saveEmail(const QString &email)
{
    state().model.setEmail(email);
    save();
}

void VXUserInfoTool::saveToken(const QString &token)
{
    state().model.setToken(token);
    save();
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
    save();
}

QString VXUserInfoTool::nickName() { return state().model.nickName(); }
QString VXUserInfoTool::email() { return state().model.email(); }
QString VXUserInfoTool::token() { return state().model.token(); }
const VXUserInfoModel &VXUserInfoTool::userInfo() { return state().model; }
int VXUserInfoTool::pendingTokenWrites() { return state().pendingWrites; }
