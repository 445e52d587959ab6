/*
 * Passes the requests of the account forms on to the account service and returns the answers
 * through the callbacks given with each request. A form gets its controller from of(). Signing in
 * takes two steps: signIn() asks the service, and signedIn() then saves the user. logOut() posts a
 * notification instead of calling the service.
 */
#include "ui/account/VXAccountController.h"

#include "util/VXLog.h"
#include "util/VXNotificationCenter.h"

#include <QWidget>

VXAccountController::VXAccountController(const VXScreenServices &services, QObject *parent)
    : QObject(parent), m_services(services)
{
    // of() searches for this name; if the two differed, each call would make another controller.
    setObjectName(QStringLiteral("accountController"));
}

VXAccountController *VXAccountController::of(QWidget *form)
{
    if (!form)
        return nullptr;
    // Only direct children are searched, so the controller of a form nested in this one is not
    // taken. A new controller has the form as its parent and is deleted with it.
    auto *c = form->findChild<VXAccountController *>(QStringLiteral("accountController"), Qt::FindDirectChildrenOnly);
    return c ? c : new VXAccountController(VXScreenServices::of(form), form);
}

QString VXAccountController::email() const
{
    return m_services.account->email();
}

void VXAccountController::signIn(const QString &email, const QString &password, SignedIn done, Failed failed)
{
    m_services.account->signIn(this, email, password, std::move(done), std::move(failed));
}

void VXAccountController::signUp(const QString &nickname, const QString &email, const QString &password,
                                 const QString &rePassword, SignedIn done, Failed failed)
{
    // The two passwords are not compared here; VXAccountChecks::signUp() does that.
    m_services.account->signUp(this, nickname, email, password, rePassword, std::move(done), std::move(failed));
}

void VXAccountController::signedIn(const QString &email, const QString &nickname)
{
    m_services.account->saveSignIn(email, nickname);
    VXLog(VXLogWebApi, "登陆成功");
}

void VXAccountController::findPassword(const QString &email, Done done, Failed failed)
{
    m_services.account->findPassword(this, email, std::move(done), std::move(failed));
}

void VXAccountController::validateCode(const QString &code, const QString &email, Done done, Failed failed)
{
    m_services.account->validateCode(this, code, email, std::move(done), std::move(failed));
}

void VXAccountController::resetPassword(const QString &code, const QString &email, const QString &password,
                                        Done done, Failed failed)
{
    // Code and e-mail must be given again, because the controller remembers nothing from
    // validateCode().
    m_services.account->resetPassword(this, code, email, password, std::move(done), std::move(failed));
}

void VXAccountController::changePassword(const QString &oldPassword, const QString &newPassword, Done done,
                                         Failed failed)
{
    m_services.account->changePassword(this, oldPassword, newPassword, std::move(done), std::move(failed));
}

void VXAccountController::logOut()
{
    VXNotificationCenter::defaultCenter()->postNotificationName(QString::fromLatin1(VXLogoutNotification));
}
