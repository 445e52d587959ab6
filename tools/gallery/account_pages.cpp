// The account popups: both tabs of the sign-in popup with their error rows and a running
// request, the three recovery steps and their help, the account page and the sync menu.
#include "GalleryPages.h"
#include "GallerySupport.h"

#include "ui/account/VXAccountForm.h"
#include "ui/account/VXAccountPopUps.h"
#include "ui/account/VXCaptchaHelpView.h"
#include "ui/account/VXForgetPwdView.h"
#include "ui/account/VXLoginView.h"
#include "ui/account/VXResetPwdView.h"
#include "ui/account/VXUserInfoView.h"
#include "ui/account/VXVerifyMailView.h"
#include "ui/kit/cells/VXPopUpSecureTFCV.h"
#include "ui/kit/cells/VXPopUpTFCV.h"
#include "ui/kit/controls/VXButton.h"
#include "ui/kit/controls/VXTextField.h"
#include "ui/kit/style/VXColor.h"
#include "ui/kit/table/VXTableView.h"
#include "util/VXTexts.h"

#include <QLineEdit>
#include <QWidget>
#include <cstdio>

using namespace gallery;

namespace {

// Milliseconds given to a popup to finish opening before its picture is taken.
constexpr int kSettle = 450;

// The form of an account popup (its table "customView").
VXTableView *formOf(QWidget *view)
{
    // Recovery popups are opened inside other popups, so a search through all descendants could
    // find the form of a nested one.
    return view->findChild<VXTableView *>(QStringLiteral("customView"), Qt::FindDirectChildrenOnly);
}

// Puts text into the entry of a form row as if typed.
void enter(VXTableView *form, const QSharedPointer<QObject> &model, const QString &text)
{
    // The row is looked up through its model, so callers need not know the order of the rows.
    // Plain and secure entries are separate cell classes, each with its own inputTf; for another
    // kind of cell field stays null and nothing is entered.
    const int row = form->rowOfModel(model);
    QLineEdit *field = nullptr;
    if (auto *tf = qobject_cast<VXPopUpTFCV *>(form->cellAt(row)))
        field = tf->inputTf;
    else if (auto *secure = qobject_cast<VXPopUpSecureTFCV *>(form->cellAt(row)))
        field = secure->inputTf;
    if (field)
        field->setText(text);
}

// Waits for the opening to finish, then returns the popup's content as a View. The result is null
// when there is no manager or its content has another type, so callers check it before using the
// models.
template <typename View>
View *shownView(const VXPopUpManager::Ptr &mgr)
{
    spin(kSettle);
    return mgr ? qobject_cast<View *>(mgr->baseView()) : nullptr;
}

void closeAll()
{
    for (const auto &mgr : VXPopUpManager::liveManagers())
        mgr->closeNoAnimation();
    // Lets the event loop handle what the closing has set off before the next popup opens.
    spin(30);
}

} // namespace

// Works through one sequence on a single host: each picture builds on the state the previous one
// left, so the order of the steps matters. If a view needed for later steps does not appear, the
// rest of the page is skipped.
void renderAccount()
{
    QWidget host;
    showAsMainScreen(&host);
    const QString email = QStringLiteral("ann@example.com");

    auto login = VXPopUpFunction::show_loginView(&host, nullptr, nullptr);
    auto *view = shownView<VXLoginView>(login);
    if (!view)
        return;
    // Taken before anything is entered, so it shows the untouched form.
    save(&host, QStringLiteral("account_signin"));
    enter(view->loginView(), view->loginEmailCVModel, email);
    enter(view->loginView(), view->loginPwdCVModel, QStringLiteral("secret"));
    // The message is set directly on the form, so no request has to fail for this picture.
    VXAccountForm::showError(view->loginView(), view->loginFailCVModel, VXText::wrongUsernameOrPassword());
    save(&host, QStringLiteral("account_signin_error"));
    // The error text is emptied first so that it does not appear in the picture of a running
    // request. That state is imitated by disabling the button, which is enabled again afterwards.
    VXAccountForm::showError(view->loginView(), view->loginFailCVModel, QString());
    VXAccountForm::setButtonEnabled(view->loginView(), view->loginBtnModel, false);
    save(&host, QStringLiteral("account_signin_sending"));
    VXAccountForm::setButtonEnabled(view->loginView(), view->loginBtnModel, true);

    // Switches the tab by calling the button's handler. No new popup opens, so a short wait is
    // used instead of kSettle.
    view->registerBtnChick(view->findChild<VXButton *>(QStringLiteral("registerBtn")));
    spin(30);
    save(&host, QStringLiteral("account_signup"));
    enter(view->registerView(), view->registerNicknameCVModel, QStringLiteral("Ann"));
    enter(view->registerView(), view->registerEmailCVModel, email);
    enter(view->registerView(), view->registerPwdCVModel, QStringLiteral("secret"));
    // Differs from the password above only in the case of its last letter, which fits the mismatch
    // message shown next.
    enter(view->registerView(), view->registerRePwdCVModel, QStringLiteral("secreT"));
    VXAccountForm::showError(view->registerView(), view->registerFailCVModel, VXText::thePasswordsShouldBeTheSame());
    save(&host, QStringLiteral("account_signup_error"));
    // Back to the sign-in tab, so that the recovery steps open over that one.
    view->loginBtnChick(view->findChild<VXButton *>(QStringLiteral("loginBtn")));

    // The recovery steps, stacked inside the sign-in popup as the user meets them.
    auto *forget = shownView<VXForgetPwdView>(VXPopUpFunction::show_forgetPwdView(view, nullptr));
    // The next popup is opened on this view, so the sequence cannot go on without it.
    if (!forget)
        return;
    save(&host, QStringLiteral("account_forgot"));
    VXAccountForm::showError(formOf(forget), forget->failCVModel, VXText::enterTheCorrectEmailAddress());
    save(&host, QStringLiteral("account_forgot_error"));
    auto *verify = shownView<VXVerifyMailView>(VXPopUpFunction::show_verifyMailView(forget, email, nullptr));
    if (!verify)
        return;
    enter(formOf(verify), verify->captchaCVModel, QStringLiteral("123456"));
    VXAccountForm::showError(formOf(verify), verify->failCVModel, VXText::wrongVerificationCode());
    save(&host, QStringLiteral("account_verify_error"));
    auto help = VXPopUpFunction::show_captchaHelpView(verify, nullptr);
    // Called for its wait alone; the returned view is not needed.
    shownView<VXCaptchaHelpView>(help);
    save(&host, QStringLiteral("account_captcha_help"));
    // Closed before the reset step opens on the same verify view, so the help is not left in the
    // following pictures.
    help->closeNoAnimation();
    auto *reset = shownView<VXResetPwdView>(
        VXPopUpFunction::show_resetPwdView(verify, email, QStringLiteral("123456"), nullptr));
    if (!reset)
        return;
    save(&host, QStringLiteral("account_reset"));
    VXAccountForm::showError(formOf(reset), reset->failCVModel, VXText::confirmPasswordShouldNotBeBlank());
    save(&host, QStringLiteral("account_reset_error"));
    // Closes the whole stack, sign-in popup included, before the account page opens on the same
    // host.
    closeAll();

    shownView<VXUserInfoView>(VXPopUpFunction::show_userInfoView(&host, nullptr));
    save(&host, QStringLiteral("account_page"));
    closeAll();

    VXPopUpFunction::show_syncMenuView(&host, nullptr, nullptr);
    // No view is looked up here, so the wait is called directly.
    spin(kSettle);
    save(&host, QStringLiteral("account_sync_menu"));
    closeAll();
    // Clears the sign-in popup that VXPopUpFunction has on record, as this function runs again for
    // the next language and this one is closed.
    VXPopUpFunction::setCurrentLoginPopup({});
}
