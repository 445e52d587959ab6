// Password recovery with real widgets against the reference service: the three steps stacked
// inside the sign-in popup, their back rows, the disabled buttons beneath, and the reset that
// closes everything and signs the user out.
#include "AccountFixture.h"
#include "cloud/ScriptedHttpServer.h"

#include "cloud/WebAPI.h"
#include "ui/account/VXAccountStepView.h"
#include "ui/account/VXCaptchaHelpView.h"
#include "ui/account/VXForgetPwdView.h"
#include "ui/account/VXLoginView.h"
#include "ui/account/VXResetPwdView.h"
#include "ui/account/VXVerifyMailView.h"

#include <QJsonDocument>
#include <QJsonObject>

using namespace vxaccounttest;

namespace {

class RecoveryFlowTest : public AccountTest
{
protected:
    void SetUp() override
    {
        AccountTest::SetUp();
        if (HasFatalFailure())
            return;
        startService();
    }

    VXLoginView *openLogin()
    {
        login = VXPopUpFunction::show_loginView(host.get(), nullptr, [this](const QVariant &) { ++successes; });
        vxtest::spin(kAnimationMs);
        return login ? qobject_cast<VXLoginView *>(login->baseView()) : nullptr;
    }

    template <typename Step>
    Step *waitForStep(QWidget *parent)
    {
        Step *step = nullptr;
        // Each step is shown inside the view of the step before.
        vxtest::waitUntil([&] { return (step = parent->findChild<Step *>()) != nullptr; }, kServiceWaitMs);
        vxtest::spin(kAnimationMs);
        return step;
    }

    // Opens the forgot-password step from the sign-in view and asks for a code.
    VXVerifyMailView *askForCode(VXLoginView *view, VXForgetPwdView **forgetOut = nullptr)
    {
        pressHelp(view->loginView());
        auto *forget = waitForStep<VXForgetPwdView>(view);
        if (!forget)
            return nullptr;
        if (forgetOut)
            *forgetOut = forget;
        type(formOf(forget), forget->emailCVModel, kEmail);
        press(formOf(forget), forget->sendBtnModel);
        return waitForStep<VXVerifyMailView>(forget);
    }

    const QString kEmail = QStringLiteral("ann@example.com");
    VXPopUpManager::Ptr login;
    int successes = 0;
};

TEST_F(RecoveryFlowTest, FullRecoverySignsOutAndTheNewPasswordSignsIn)
{
    signedInAccount(kEmail, QStringLiteral("old-secret"));
    VXLoginView *view = openLogin();
    ASSERT_TRUE(view);
    VXForgetPwdView *forget = nullptr;
    VXVerifyMailView *verify = askForCode(view, &forget);
    ASSERT_TRUE(verify);
    EXPECT_EQ(verify->model->email(), kEmail);
    EXPECT_FALSE(forget->sendBtnModel->enabled());
    EXPECT_FALSE(view->loginBtnModel->enabled());

    const QString code = service->lastCodeFor(kEmail);
    ASSERT_FALSE(code.isEmpty());
    type(formOf(verify), verify->captchaCVModel, code);
    press(formOf(verify), verify->nextBtnModel);
    auto *reset = waitForStep<VXResetPwdView>(verify);
    ASSERT_TRUE(reset);
    EXPECT_FALSE(verify->nextBtnModel->enabled());
    EXPECT_EQ(reset->model->captcha(), code);
    EXPECT_FALSE(reset->model->description().contains(code));

    type(formOf(reset), reset->pwdCVModel, QStringLiteral("new-secret"));
    type(formOf(reset), reset->repwdCVModel, QStringLiteral("new-secret"));
    press(formOf(reset), reset->finishBtnModel);

    ASSERT_TRUE(vxtest::waitUntil([&] { return logouts > 0; }, kServiceWaitMs));
    EXPECT_EQ(logouts, 1);
    EXPECT_FALSE(isShown(login));
    EXPECT_FALSE(VXUserInfoTool::isLogin());
    EXPECT_EQ(VXUserInfoTool::nickName(), "");
    bool success = false;
    EXPECT_EQ(toastText(&success), "Your password has been reset.");
    EXPECT_TRUE(success);
    EXPECT_EQ(successes, 0);
    // No sign-in popup and no step remains.
    EXPECT_TRUE(vxtest::waitUntil([&] { return !host->findChild<VXLoginView *>(); }));
    EXPECT_FALSE(host->findChild<VXAccountStepView *>());
    // Nor does any of their managers stay behind once the views are gone.
    EXPECT_TRUE(vxtest::waitUntil([] {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return VXPopUpManager::liveManagers().size() == VXPopUpFunction::resultPopups().size();
    }));

    // The new password signs in; the old one no longer does.
    view = openLogin();
    ASSERT_TRUE(view);
    type(view->loginView(), view->loginEmailCVModel, kEmail);
    type(view->loginView(), view->loginPwdCVModel, QStringLiteral("old-secret"));
    press(view->loginView(), view->loginBtnModel);
    ASSERT_TRUE(vxtest::waitUntil([&] { return !errorShown(view->loginView(), view->loginFailCVModel).isEmpty(); }, kServiceWaitMs));
    type(view->loginView(), view->loginPwdCVModel, QStringLiteral("new-secret"));
    press(view->loginView(), view->loginBtnModel);
    ASSERT_TRUE(vxtest::waitUntil([&] { return successes > 0; }, kServiceWaitMs));
    EXPECT_EQ(VXUserInfoTool::nickName(), "ann");
    EXPECT_TRUE(VXUserInfoTool::isLogin());
}

TEST_F(RecoveryFlowTest, BackRowsCloseOnlyTheirOwnStep)
{
    signedInAccount(kEmail, QStringLiteral("old-secret"));
    VXLoginView *view = openLogin();
    ASSERT_TRUE(view);
    VXForgetPwdView *forget = nullptr;
    VXVerifyMailView *verify = askForCode(view, &forget);
    ASSERT_TRUE(verify);

    // The help over the verify step disables "Next" until its back row closes it.
    pressHelp(formOf(verify));
    auto *help = waitForStep<VXCaptchaHelpView>(verify);
    ASSERT_TRUE(help);
    EXPECT_FALSE(verify->nextBtnModel->enabled());
    pressBack(formOf(help));
    EXPECT_FALSE(verify->findChild<VXCaptchaHelpView *>());
    EXPECT_TRUE(verify->nextBtnModel->enabled());
    EXPECT_TRUE(VXPopUpManager::isLive(verify->mgr()));

    pressBack(formOf(verify));
    EXPECT_FALSE(forget->findChild<VXVerifyMailView *>());
    EXPECT_TRUE(VXPopUpManager::isLive(forget->mgr()));
    EXPECT_TRUE(forget->sendBtnModel->enabled());
    EXPECT_TRUE(buttonOf(formOf(forget), forget->sendBtnModel)->isEnabled());
    EXPECT_EQ(cellOf<VXPopUpTFCV>(formOf(forget), forget->emailCVModel)->inputTf->text(), kEmail);

    pressBack(formOf(forget));
    EXPECT_FALSE(view->findChild<VXForgetPwdView *>());
    EXPECT_TRUE(isShown(login));
    EXPECT_TRUE(view->loginBtnModel->enabled());
    EXPECT_EQ(logouts, 0);
    EXPECT_TRUE(VXUserInfoTool::isLogin());
}

TEST_F(RecoveryFlowTest, EachStepChecksItsEntriesAndShowsTheServiceAnswer)
{
    signedInAccount(kEmail, QStringLiteral("old-secret"));
    VXLoginView *view = openLogin();
    ASSERT_TRUE(view);
    pressHelp(view->loginView());
    auto *forget = waitForStep<VXForgetPwdView>(view);
    ASSERT_TRUE(forget);
    press(formOf(forget), forget->sendBtnModel);
    EXPECT_EQ(errorShown(formOf(forget), forget->failCVModel), "E-mail should not be blank.");
    type(formOf(forget), forget->emailCVModel, QStringLiteral("nobody@example.com"));
    press(formOf(forget), forget->sendBtnModel);
    ASSERT_TRUE(vxtest::waitUntil([&] {
        return errorShown(formOf(forget), forget->failCVModel) == "This account does not exist.";
    }, kServiceWaitMs));
    EXPECT_TRUE(forget->sendBtnModel->enabled());
    EXPECT_TRUE(service->lastCodeFor("nobody@example.com").isEmpty());

    type(formOf(forget), forget->emailCVModel, kEmail);
    press(formOf(forget), forget->sendBtnModel);
    auto *verify = waitForStep<VXVerifyMailView>(forget);
    ASSERT_TRUE(verify);
    press(formOf(verify), verify->nextBtnModel);
    EXPECT_EQ(errorShown(formOf(verify), verify->failCVModel), "Verification code should not be blank.");
    // Blanks are a code: the service judges them.
    type(formOf(verify), verify->captchaCVModel, QStringLiteral("   "));
    press(formOf(verify), verify->nextBtnModel);
    ASSERT_TRUE(vxtest::waitUntil([&] {
        return errorShown(formOf(verify), verify->failCVModel) == "Wrong verification code ";
    }, kServiceWaitMs));
    EXPECT_TRUE(verify->nextBtnModel->enabled());
    EXPECT_FALSE(verify->findChild<VXResetPwdView *>());
}

TEST_F(RecoveryFlowTest, ResetStepChecksBothEntriesBeforeSending)
{
    ScriptedHttpServer server;
    ASSERT_TRUE(VXServiceURL::configure({"vexlo", "--service-url", server.baseURL()}));
    auto mgr = VXPopUpFunction::show_resetPwdView(host.get(), kEmail, QStringLiteral("123456"), nullptr);
    vxtest::spin(kAnimationMs);
    auto *reset = qobject_cast<VXResetPwdView *>(mgr->baseView());
    ASSERT_TRUE(reset);
    EXPECT_EQ(reset->size(), QSize(400, 330));
    press(formOf(reset), reset->finishBtnModel);
    EXPECT_EQ(errorShown(formOf(reset), reset->failCVModel), "Password should not be blank.");
    type(formOf(reset), reset->repwdCVModel, QStringLiteral("only-confirmation"));
    press(formOf(reset), reset->finishBtnModel);
    EXPECT_EQ(errorShown(formOf(reset), reset->failCVModel), "Password should not be blank.");
    type(formOf(reset), reset->repwdCVModel, QString());
    type(formOf(reset), reset->pwdCVModel, QStringLiteral("only-password"));
    press(formOf(reset), reset->finishBtnModel);
    EXPECT_EQ(errorShown(formOf(reset), reset->failCVModel), "Confirm password should not be blank.");
    type(formOf(reset), reset->repwdCVModel, QStringLiteral("other"));
    press(formOf(reset), reset->finishBtnModel);
    EXPECT_EQ(errorShown(formOf(reset), reset->failCVModel), "The passwords should be the same.");
    vxtest::spin(200);
    EXPECT_TRUE(server.requests.isEmpty());

    // Only the new password goes out, with the code and the e-mail of the earlier steps.
    server.replyJson(R"({"code":1139,"msg":"Verify first"})");
    type(formOf(reset), reset->repwdCVModel, QStringLiteral("only-password"));
    press(formOf(reset), reset->finishBtnModel);
    ASSERT_TRUE(vxtest::waitUntil([&] { return errorShown(formOf(reset), reset->failCVModel) == "Verify first"; }));
    ASSERT_EQ(server.requests.size(), 1);
    EXPECT_EQ(server.requests[0].path, "/v1/user/newPassword");
    EXPECT_EQ(QJsonDocument::fromJson(server.requests[0].body).object(),
              (QJsonObject{{"captcha", "123456"}, {"email", kEmail}, {"password", "only-password"}}));
    EXPECT_TRUE(reset->finishBtnModel->enabled());
    EXPECT_EQ(logouts, 0);
}

} // namespace
