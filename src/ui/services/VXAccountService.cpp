/*
 * Passes the account interface on to two sets of static functions: VXUserInfoTool for the stored
 * user and WebAPI for the requests. The class has no state of its own. Each request reduces its
 * reply to what a screen needs, a nickname or the bare fact of success, and hands the failure
 * callback on as it is. Signing in or up does not save the email and nickname here; the caller
 * follows with saveSignIn().
 */
#include "ui/services/VXAccountService.h"

#include "cloud/WebAPI.h"
#include "store/VXUserInfoTool.h"

VXAccountService *VXAccountService::shared()
{
    // Not deleted here, so the pointer stays good until the process ends.
    static auto *service = new VXAccountService();
    return service;
}

bool VXAccountService::isLogin() { return VXUserInfoTool::isLogin(); }
QString VXAccountService::nickName() { return VXUserInfoTool::nickName(); }
QString VXAccountService::email() { return VXUserInfoTool::email(); }
bool VXAccountService::isTokenKnown() { return VXUserInfoTool::isTokenKnown(); }
void VXAccountService::whenTokenKnown(std::function<void()> then) { VXUserInfoTool::whenTokenKnown(std::move(then)); }
void VXAccountService::cleanUserInfo() { VXUserInfoTool::cleanUserInfo(); }

// The reply callback owns done from here on and calls it without a test, so done must not be
// empty: an empty std::function throws when called. The other requests work the same way.
void VXAccountService::signIn(const void *requester, const QString &email, const QString &password,
                              SignedIn done, Failed failed)
{
    WebAPI::user_login(
        requester, email, password,
        [done = std::move(done)](const Ret_user_login &record) { done(record.nickname()); }, std::move(failed));
}

// WebAPI takes the email before the nickname, the reverse of this method; both are strings, so a
// mix-up would still compile.
void VXAccountService::signUp(const void *requester, const QString &nickname, const QString &email,
                              const QString &password, const QString &rePassword, SignedIn done, Failed failed)
{
    WebAPI::user_register(
        requester, email, nickname, password, rePassword,
        [done = std::move(done)](const Ret_user_register &record) { done(record.nickname()); },
        std::move(failed));
}

void VXAccountService::saveSignIn(const QString &email, const QString &nickname)
{
    VXUserInfoTool::saveEmail(email);
    VXUserInfoTool::saveNickName(nickname);
}

void VXAccountService::findPassword(const void *requester, const QString &email, Done done, Failed failed)
{
    WebAPI::user_findPassword(requester, email, [done = std::move(done)](const QJsonValue &) { done(); },
                              std::move(failed));
}

void VXAccountService::validateCode(const void *requester, const QString &code, const QString &email, Done done,
                                    Failed failed)
{
    WebAPI::user_validatePassword(requester, code, email, [done = std::move(done)](const QJsonValue &) { done(); },
                                  std::move(failed));
}

// Nothing is kept from validateCode(), so the caller has to hold on to the code and email and pass
// them again.
void VXAccountService::resetPassword(const void *requester, const QString &code, const QString &email,
                                     const QString &password, Done done, Failed failed)
{
    WebAPI::user_newPassword(requester, code, email, password,
                             [done = std::move(done)](const QJsonValue &) { done(); }, std::move(failed));
}

// The account is named by the stored email, so this only fits a signed-in user.
void VXAccountService::changePassword(const void *requester, const QString &oldPassword,
                                      const QString &newPassword, Done done, Failed failed)
{
    WebAPI::user_updatePassword(requester, VXUserInfoTool::email(), oldPassword, newPassword,
                                [done = std::move(done)](const QJsonValue &) { done(); }, std::move(failed));
}
