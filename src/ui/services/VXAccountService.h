#pragma once
// The signed-in user as the screens see it, and the account requests of the web service. The
// application uses the user file, the credential store and the web service; a test hands a
// double to VXScreenServices. Request callbacks run on the GUI thread; requester identifies the
// caller's requests.
#include <QString>

#include <functional>

class VXAccountService
{
public:
    virtual ~VXAccountService() = default;

    // The user file's service (made on first use).
    static VXAccountService *shared();

    virtual bool isLogin();
    virtual QString nickName();
    virtual QString email();
    // Whether the token has come from the credential store yet (just after start it may not).
    virtual bool isTokenKnown();
    // Runs then once it has (at once when it has already).
    virtual void whenTokenKnown(std::function<void()> then);
    // Forgets the signed-in user.
    virtual void cleanUserInfo();

    using Done = std::function<void()>;
    using Failed = std::function<void(int code, const QString &message)>;
    using SignedIn = std::function<void(const QString &nickname)>;
    // Signing in and up give the account's nickname; saveSignIn then keeps the user.
    virtual void signIn(const void *requester, const QString &email, const QString &password, SignedIn done,
                        Failed failed);
    virtual void signUp(const void *requester, const QString &nickname, const QString &email,
                        const QString &password, const QString &rePassword, SignedIn done, Failed failed);
    virtual void saveSignIn(const QString &email, const QString &nickname);
    // The password recovery: a code mailed to the address, its check, the new password.
    virtual void findPassword(const void *requester, const QString &email, Done done, Failed failed);
    virtual void validateCode(const void *requester, const QString &code, const QString &email, Done done,
                              Failed failed);
    virtual void resetPassword(const void *requester, const QString &code, const QString &email,
                               const QString &password, Done done, Failed failed);
    // The signed-in user's new password.
    virtual void changePassword(const void *requester, const QString &oldPassword, const QString &newPassword,
                                Done done, Failed failed);
};
