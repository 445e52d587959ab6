#pragma once
// What the account forms do: signing in and up, the password recovery, changing the password
// and signing out. It reaches the account only through VXScreenServices; a form gets its own
// controller with of(), made on first use from the services of the host the form is shown in.
// A finished password change or reset and a sign-out post "VXLogoutNotification", which the main
// screen observes.
#include "ui/services/VXAccountService.h"
#include "ui/services/VXScreenServices.h"

#include <QObject>

class VXAccountController : public QObject
{
    Q_OBJECT
public:
    using Done = VXAccountService::Done;
    using Failed = VXAccountService::Failed;
    using SignedIn = VXAccountService::SignedIn;

    VXAccountController(const VXScreenServices &services, QObject *parent = nullptr);
    // The controller of a form (its child "accountController").
    static VXAccountController *of(QWidget *form);

    QString email() const;
    // The service's answer gives the nickname; signedIn keeps the user once the form takes it
    // (a form closed meanwhile signs nobody in).
    void signIn(const QString &email, const QString &password, SignedIn done, Failed failed);
    void signUp(const QString &nickname, const QString &email, const QString &password, const QString &rePassword,
                SignedIn done, Failed failed);
    void signedIn(const QString &email, const QString &nickname);
    void findPassword(const QString &email, Done done, Failed failed);
    void validateCode(const QString &code, const QString &email, Done done, Failed failed);
    void resetPassword(const QString &code, const QString &email, const QString &password, Done done,
                       Failed failed);
    void changePassword(const QString &oldPassword, const QString &newPassword, Done done, Failed failed);
    // Ends the local sign-in (the main screen clears the stored user); the service is not told.
    static void logOut();

private:
    VXScreenServices m_services;
};
