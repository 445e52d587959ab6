// The sign-in and sign-up popup with real widgets, against the reference service or a
// scripted one: local checks, sending, errors from the service, the tabs and the lifetime.
#include "AccountFixture.h"
#include "ui/account/VXVerifyMailView.h"
#include "cloud/ScriptedHttpServer.h"

#include "cloud/WebAPI.h"
#include "ui/account/VXForgetPwdView.h"
#include "ui/account/VXLoginView.h"
#include "ui/kit/controls/VXButton.h"
#include "ui/kit/controls/VXImageView.h"
#include "ui/kit/style/VXColor.h"

#include <QClipboard>
#include <QGuiApplication>

using namespace vxaccounttest;

namespace {

VXButton *tab(const QWidget *view, const char *name) { return view->findChild<VXButton *>(name); }
VXImageView *mark(const QWidget *view, const char *name) { return view->findChild<VXImageView *>(name); }

class LoginViewTest : public AccountTest
{
protected:
    // Shows the sign-in popup; successes counts the opener's success callbacks.
    VXLoginView *open()
    {
        mgr = VXPopUpFunction::show_loginView(host.get(), nullptr, [this](const QVariant &) { ++successes; });
        vxtest::spin(kAnimationMs);
        return mgr ? qobject_cast<VXLoginView *>(mgr->baseView()) : nullptr;
    }

    // Creates an account on the service and leaves this computer signed out.
    void registerAccount(const QString &email, const QString &password)
    {
        signedInAccount(email, password);
        VXUserInfoTool::cleanUserInfo();
    }

    QString storedToken() const { return credentials->secrets.value(VXUserInfoTool::tokenAccount()); }

    VXPopUpManager::Ptr mgr;
    int successes = 0;
};

TEST_F(LoginViewTest, SignUpStoresTheAccountShowsTheConfirmationAndCloses)
{
    startService();
    VXLoginView *view = open();
    ASSERT_TRUE(view);
    EXPECT_EQ(VXPopUpFunction::currentLoginPopup(), mgr);
    EXPECT_EQ(view->size(), QSize(400, 330));
    EXPECT_EQ(view->geometry().center() + QPoint(1, 1), QPoint(500, 350));

    vxuitest::click(tab(view, "registerBtn"));
    VXTableView *form = view->registerView();
    type(form, view->registerNicknameCVModel, QStringLiteral("Ann"));
    type(form, view->registerEmailCVModel, QStringLiteral("ann@example.com"));
    type(form, view->registerPwdCVModel, QStringLiteral("secret-1"));
    type(form, view->registerRePwdCVModel, QStringLiteral("secret-1"));
    press(form, view->registerBtnModel);

    ASSERT_TRUE(vxtest::waitUntil([&] { return successes > 0; }, kServiceWaitMs));
    EXPECT_EQ(successes, 1);
    EXPECT_EQ(VXUserInfoTool::nickName(), "Ann");
    EXPECT_EQ(VXUserInfoTool::email(), "ann@example.com");
    EXPECT_TRUE(VXUserInfoTool::isLogin());
    EXPECT_FALSE(storedToken().isEmpty());
    bool success = false;
    EXPECT_EQ(toastText(&success), "Registration completed.");
    EXPECT_TRUE(success);
    EXPECT_FALSE(isShown(mgr));
    EXPECT_TRUE(vxtest::waitUntil([&] { return !host->findChild<VXLoginView *>(); }));
}

TEST_F(LoginViewTest, WrongPasswordShowsTheServiceMessageAndEnablesTheButtonAgain)
{
    startService();
    registerAccount("bob@example.com", "right-one");
    VXLoginView *view = open();
    ASSERT_TRUE(view);
    VXTableView *form = view->loginView();
    type(form, view->loginEmailCVModel, QStringLiteral("bob@example.com"));
    type(form, view->loginPwdCVModel, QStringLiteral("wrong-one"));
    press(form, view->loginBtnModel);
    EXPECT_FALSE(buttonOf(form, view->loginBtnModel)->isEnabled());

    ASSERT_TRUE(vxtest::waitUntil([&] { return !errorShown(form, view->loginFailCVModel).isEmpty(); }, kServiceWaitMs));
    EXPECT_EQ(errorShown(form, view->loginFailCVModel), "Wrong username or password");
    EXPECT_TRUE(buttonOf(form, view->loginBtnModel)->isEnabled());
    EXPECT_EQ(successes, 0);
    EXPECT_TRUE(isShown(mgr));
    EXPECT_FALSE(VXUserInfoTool::isLogin());

    // The right password then signs in, clears the error row and closes the popup.
    type(form, view->loginPwdCVModel, QStringLiteral("right-one"));
    press(form, view->loginBtnModel);
    ASSERT_TRUE(vxtest::waitUntil([&] { return successes > 0; }, kServiceWaitMs));
    EXPECT_EQ(VXUserInfoTool::nickName(), "ann");
    EXPECT_EQ(VXUserInfoTool::email(), "bob@example.com");
    EXPECT_FALSE(storedToken().isEmpty());
    EXPECT_FALSE(isShown(mgr));
}

TEST_F(LoginViewTest, LocalChecksShowTheirErrorAndSendNothing)
{
    ScriptedHttpServer server;
    ASSERT_TRUE(VXServiceURL::configure({"vexlo", "--service-url", server.baseURL()}));
    VXLoginView *view = open();
    ASSERT_TRUE(view);
    VXTableView *signIn = view->loginView();
    press(signIn, view->loginBtnModel);
    EXPECT_EQ(errorShown(signIn, view->loginFailCVModel), "E-mail should not be blank.");
    type(signIn, view->loginEmailCVModel, QString::fromUtf8("安@example.com"));
    type(signIn, view->loginPwdCVModel, QStringLiteral("pw"));
    press(signIn, view->loginBtnModel);
    EXPECT_EQ(errorShown(signIn, view->loginFailCVModel), "Enter the correct email address");

    vxuitest::click(tab(view, "registerBtn"));
    VXTableView *signUp = view->registerView();
    type(signUp, view->registerRePwdCVModel, QStringLiteral("pw"));
    press(signUp, view->registerBtnModel);
    EXPECT_EQ(errorShown(signUp, view->registerFailCVModel), "Username should not be blank.");
    type(signUp, view->registerNicknameCVModel, QStringLiteral("ann"));
    type(signUp, view->registerEmailCVModel, QStringLiteral("no-address"));
    type(signUp, view->registerPwdCVModel, QStringLiteral("pw2"));
    press(signUp, view->registerBtnModel);
    EXPECT_EQ(errorShown(signUp, view->registerFailCVModel), "The passwords should be the same.");

    vxtest::spin(200);
    EXPECT_TRUE(server.requests.isEmpty());
    EXPECT_TRUE(buttonOf(signIn, view->loginBtnModel)->isEnabled());
    EXPECT_TRUE(buttonOf(signUp, view->registerBtnModel)->isEnabled());
}

TEST_F(LoginViewTest, ErrorRowSpeaksChinese)
{
    useLanguage("zh-Hans-CN");
    ScriptedHttpServer server;
    ASSERT_TRUE(VXServiceURL::configure({"vexlo", "--service-url", server.baseURL()}));
    VXLoginView *view = open();
    ASSERT_TRUE(view);
    EXPECT_EQ(tab(view, "loginBtn")->text(), QString::fromUtf8("登录"));
    type(view->loginView(), view->loginEmailCVModel, QStringLiteral("ann@example.com"));
    press(view->loginView(), view->loginBtnModel);
    EXPECT_EQ(errorShown(view->loginView(), view->loginFailCVModel), QString::fromUtf8("密码不能为空"));
    EXPECT_TRUE(server.requests.isEmpty());
}

TEST_F(LoginViewTest, TheSendingButtonCannotSendTwiceWhileARequestRuns)
{
    ScriptedHttpServer server;
    server.hold();
    ASSERT_TRUE(VXServiceURL::configure({"vexlo", "--service-url", server.baseURL()}));
    VXLoginView *view = open();
    ASSERT_TRUE(view);
    VXTableView *form = view->loginView();
    type(form, view->loginEmailCVModel, QStringLiteral("ann@example.com"));
    type(form, view->loginPwdCVModel, QStringLiteral("pw"));
    const QString title = view->loginBtnModel->btnName();
    press(form, view->loginBtnModel);
    // The button says at once that the request is on its way.
    EXPECT_EQ(view->loginBtnModel->btnName(), "Sending…");
    ASSERT_TRUE(vxtest::waitUntil([&] { return server.requests.size() == 1; }));
    EXPECT_FALSE(view->loginBtnModel->enabled());
    EXPECT_FALSE(buttonOf(form, view->loginBtnModel)->isEnabled());

    // A second click, and the event itself arriving while the request runs, send nothing.
    press(form, view->loginBtnModel);
    buttonOf(form, view->loginBtnModel)->click();
    vxtest::spin(300);
    EXPECT_EQ(server.requests.size(), 1);

    ASSERT_TRUE(server.release(200, R"({"code":1128,"msg":"Nope, try again"})"));
    ASSERT_TRUE(vxtest::waitUntil([&] { return !errorShown(form, view->loginFailCVModel).isEmpty(); }));
    EXPECT_EQ(errorShown(form, view->loginFailCVModel), "Nope, try again");
    EXPECT_TRUE(buttonOf(form, view->loginBtnModel)->isEnabled());
    EXPECT_EQ(view->loginBtnModel->btnName(), title);
    EXPECT_EQ(successes, 0);
}

TEST_F(LoginViewTest, AnAnswerAfterThePopupClosedDoesNothing)
{
    ScriptedHttpServer server;
    server.hold();
    ASSERT_TRUE(VXServiceURL::configure({"vexlo", "--service-url", server.baseURL()}));
    const auto toastsBefore = VXPopUpFunction::resultPopups();
    VXLoginView *view = open();
    ASSERT_TRUE(view);
    type(view->loginView(), view->loginEmailCVModel, QStringLiteral("ann@example.com"));
    type(view->loginView(), view->loginPwdCVModel, QStringLiteral("pw"));
    press(view->loginView(), view->loginBtnModel);
    ASSERT_TRUE(vxtest::waitUntil([&] { return server.requests.size() == 1; }));

    // The user clicks the cover beside the popup.
    vxuitest::click(host.get(), QPoint(20, 20));
    EXPECT_FALSE(isShown(mgr));
    ASSERT_TRUE(server.release(200, R"({"code":0,"data":{"nickname":"Late"}})"));
    vxtest::spin(500);
    EXPECT_EQ(successes, 0);
    EXPECT_EQ(VXUserInfoTool::nickName(), "");
    EXPECT_EQ(VXUserInfoTool::email(), "");
    EXPECT_EQ(VXPopUpFunction::resultPopups(), toastsBefore);
}

TEST_F(LoginViewTest, TheVerifyStepsHelpLinkKeepsClearOfTheBottomBorder)
{
    VXPopUpManager::Ptr step = VXPopUpFunction::show_verifyMailView(host.get(), QStringLiteral("ann@example.com"), nullptr);
    vxtest::spin(kAnimationMs);
    auto *verify = step ? qobject_cast<VXVerifyMailView *>(step->baseView()) : nullptr;
    ASSERT_TRUE(verify);
    auto *help = firstCell<VXPopUpHelpCV>(formOf(verify));
    ASSERT_TRUE(help);
    const QRect link(help->mapTo(verify, QPoint(0, 0)), help->size());
    EXPECT_LE(link.bottom(), verify->height() - 1 - 8) << "at least 8 px above the border";
    EXPECT_GE(link.top(), 0);
    step->closeNoAnimation();
}

TEST_F(LoginViewTest, LongNamesStayWithinTheirUnderline)
{
    VXLoginView *view = open();
    ASSERT_TRUE(view);
    vxuitest::click(tab(view, "registerBtn"));
    VXTableView *form = view->registerView();
    const QString longName = QString(64, QLatin1Char('W'));
    type(form, view->registerNicknameCVModel, longName);
    auto *cell = cellOf<VXPopUpTFCV>(form, view->registerNicknameCVModel);
    ASSERT_TRUE(cell);
    // The underline is the splitline row after the entry.
    const int cellBottom = cell->mapTo(form, QPoint(0, cell->height() - 1)).y();
    QWidget *line = nullptr;
    auto top = [form](QWidget *w) { return w->mapTo(form, QPoint(0, 0)).y(); };
    for (QWidget *w : form->findChildren<QWidget *>()) {
        if (w->inherits("VXSplitlineCV") && top(w) >= cellBottom && (!line || top(w) < top(line)))
            line = w;
    }
    ASSERT_TRUE(line);
    QWidget *underline = line->findChildren<QWidget *>().value(0);
    ASSERT_TRUE(underline);
    const QRect lineSpan(underline->mapTo(form, QPoint(0, 0)), underline->size());
    const QRect field(cell->inputTf->mapTo(form, QPoint(0, 0)), cell->inputTf->size());
    EXPECT_GE(field.left(), lineSpan.left());
    EXPECT_LE(field.right(), lineSpan.right());
    EXPECT_EQ(cell->inputTf->text(), longName) << "the whole name is kept; it scrolls within the line";
}

TEST_F(LoginViewTest, TabsShowTheirOwnFormAndKeepTheEntries)
{
    VXLoginView *view = open();
    ASSERT_TRUE(view);
    auto looksSelected = [](VXButton *tab, VXImageView *bg) {
        return tab->layerBackgroundColor() == VXColor::appStyle_00B5CB() && tab->textColor() == QColor(Qt::white)
            && bg->isVisible();
    };
    EXPECT_TRUE(looksSelected(tab(view, "loginBtn"), mark(view, "loginBg")));
    EXPECT_FALSE(looksSelected(tab(view, "registerBtn"), mark(view, "registerBg")));
    EXPECT_EQ(tab(view, "registerBtn")->textColor(), QColor(Qt::black));
    EXPECT_TRUE(view->loginView()->isVisible());
    EXPECT_FALSE(view->registerView()->isVisible());
    type(view->loginView(), view->loginEmailCVModel, QStringLiteral("kept@example.com"));

    vxuitest::click(tab(view, "registerBtn"));
    EXPECT_TRUE(looksSelected(tab(view, "registerBtn"), mark(view, "registerBg")));
    EXPECT_FALSE(looksSelected(tab(view, "loginBtn"), mark(view, "loginBg")));
    EXPECT_TRUE(view->registerView()->isVisible());
    EXPECT_FALSE(view->loginView()->isVisible());
    type(view->registerView(), view->registerNicknameCVModel, QStringLiteral("Kept"));

    // The selected tab again changes nothing.
    vxuitest::click(tab(view, "registerBtn"));
    EXPECT_TRUE(view->registerView()->isVisible());
    EXPECT_EQ(view->selectedTab(), tab(view, "registerBtn"));

    vxuitest::click(tab(view, "loginBtn"));
    EXPECT_TRUE(view->loginView()->isVisible());
    EXPECT_EQ(cellOf<VXPopUpTFCV>(view->loginView(), view->loginEmailCVModel)->inputTf->text(), "kept@example.com");
    EXPECT_EQ(view->registerNicknameCVModel->defaultValue(), "Kept");
}

TEST_F(LoginViewTest, RecoveryDisablesSignInWhileItIsOpen)
{
    VXLoginView *view = open();
    ASSERT_TRUE(view);
    pressHelp(view->loginView());
    vxtest::spin(kAnimationMs);
    auto *forget = view->findChild<VXForgetPwdView *>();
    ASSERT_TRUE(forget);
    EXPECT_EQ(forget->geometry(), view->rect());
    EXPECT_FALSE(view->loginBtnModel->enabled());
    EXPECT_FALSE(buttonOf(view->loginView(), view->loginBtnModel)->isEnabled());

    // A click on it does not close it; its back row does, and sign-in is enabled again.
    vxuitest::click(forget, QPoint(300, 20));
    EXPECT_TRUE(VXPopUpManager::isLive(forget->mgr()));
    pressBack(formOf(forget));
    EXPECT_FALSE(view->findChild<VXForgetPwdView *>());
    EXPECT_TRUE(view->loginBtnModel->enabled());
    EXPECT_TRUE(buttonOf(view->loginView(), view->loginBtnModel)->isEnabled());
    EXPECT_TRUE(isShown(mgr));
}

TEST_F(LoginViewTest, PasswordsCannotBeCopiedOutOfTheirEntries)
{
    VXLoginView *view = open();
    ASSERT_TRUE(view);
    QGuiApplication::clipboard()->setText(QStringLiteral("before"));
    auto *entry = cellOf<VXPopUpSecureTFCV>(view->loginView(), view->loginPwdCVModel);
    ASSERT_TRUE(entry);
    type(view->loginView(), view->loginPwdCVModel, QStringLiteral("top-secret"));
    entry->inputTf->selectAll();
    QTest::keyClick(entry->inputTf, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "before");
    EXPECT_EQ(view->loginPwdCVModel->defaultValue(), "top-secret");
    EXPECT_FALSE(view->loginPwdCVModel->description().contains("top-secret"));
}

} // namespace
