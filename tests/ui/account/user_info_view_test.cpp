// The account page and the sync menu with real widgets: the password change against the
// reference service, signing out, and an upload and download through the menu.
#include "AccountFixture.h"
#include "cloud/ScriptedHttpServer.h"

#include "cloud/VXSyncTool.h"
#include "cloud/WebAPI.h"
#include "model/VXActionKeys.h"
#include "store/VXMouseStoreMgr.h"
#include "ui/account/VXSyncMenu.h"
#include "ui/account/VXUserInfoView.h"
#include "ui/kit/cells/VXUserModifyPwdCV.h"
#include "ui/kit/controls/VXHalfRoundBtn.h"
#include "ui/kit/controls/VXLogoButton.h"

using namespace vxaccounttest;

namespace {

VXHalfRoundBtn *uploadBtn(const QWidget *menu) { return menu->findChild<VXHalfRoundBtn *>("uploadBtn"); }
VXHalfRoundBtn *downloadBtn(const QWidget *menu) { return menu->findChild<VXHalfRoundBtn *>("downloadBtn"); }

class UserInfoTest : public AccountTest
{
protected:
    VXUserInfoView *open()
    {
        mgr = VXPopUpFunction::show_userInfoView(host.get(), nullptr);
        vxtest::spin(kAnimationMs);
        return mgr ? qobject_cast<VXUserInfoView *>(mgr->baseView()) : nullptr;
    }

    // An account on the reference service, signed in here.
    void signedInAccount(const QString &password)
    {
        startService();
        if (!HasFatalFailure())
            AccountTest::signedInAccount(kEmail, password);
    }

    // A user record as a sign-in leaves it, without any service.
    static void storedSignIn()
    {
        VXUserInfoTool::saveNickName(QStringLiteral("ann"));
        VXUserInfoTool::saveEmail(QStringLiteral("ann@example.com"));
        VXUserInfoTool::saveToken(QStringLiteral("token-1"));
    }

    static VXUserModifyPwdCV *passwordRow(VXUserInfoView *view)
    {
        return firstCell<VXUserModifyPwdCV>(formOf(view));
    }

    static void fill(VXUserModifyPwdCV *row, const QString &oldPwd, const QString &nPwd, const QString &reNPwd)
    {
        const std::pair<QLineEdit *, QString> entries[] = {{row->oldPwdTF, oldPwd}, {row->nPwdTF, nPwd},
                                                           {row->reNPwdTF, reNPwd}};
        for (const auto &[field, text] : entries) {
            field->setFocus();
            field->selectAll();
            if (text.isEmpty())
                QTest::keyClick(field, Qt::Key_Backspace);
            else
                QTest::keyClicks(field, text);
        }
    }

    const QString kEmail = QStringLiteral("ann@example.com");
    VXPopUpManager::Ptr mgr;
};

TEST_F(UserInfoTest, ThePageShowsTheSignedInAddressInBothLanguagesAndCutsNone)
{
    const QString longAddress = QString(150, QLatin1Char('a')) + QStringLiteral("@a-long-mail-domain.example.com");
    for (const auto &[language, email, line] :
         {std::tuple{"en-GB", QStringLiteral("ann@example.com"), QStringLiteral("Signed in as ann@example.com")},
          std::tuple{"zh-Hans-CN", QStringLiteral("ann@example.com"), QStringLiteral("已登录：ann@example.com")},
          std::tuple{"en-GB", longAddress, QStringLiteral("Signed in as ") + longAddress}}) {
        useLanguage(language);
        storedSignIn();
        VXUserInfoTool::saveEmail(email);
        VXUserInfoView *view = open();
        ASSERT_TRUE(view);
        auto *label = view->findChild<QLabel *>("emailLabel");
        ASSERT_TRUE(label && label->isVisible());
        EXPECT_EQ(label->accessibleName(), line) << language;
        EXPECT_EQ(label->toolTip(), line);
        EXPECT_TRUE(view->rect().contains(label->geometry()));
        EXPECT_LE(label->fontMetrics().horizontalAdvance(label->text()), label->width()) << "cut with an ellipsis";
        if (email == longAddress)
            EXPECT_NE(label->text(), line);
        else
            EXPECT_EQ(label->text(), line);
        mgr->closeNoAnimation();
        QCoreApplication::processEvents();
    }
}

TEST_F(UserInfoTest, PasswordEntriesFormAColumnUnderTheirCaption)
{
    storedSignIn();
    VXUserInfoView *view = open();
    ASSERT_TRUE(view);
    VXUserModifyPwdCV *row = passwordRow(view);
    ASSERT_TRUE(row);
    QLabel *caption = nullptr;
    for (QLabel *l : formOf(view)->findChildren<QLabel *>())
        if (l->text() == "Change password")
            caption = l;
    ASSERT_TRUE(caption);
    const int captionLeft = caption->mapTo(view, QPoint(0, 0)).x();
    for (QLineEdit *f : {static_cast<QLineEdit *>(row->oldPwdTF), static_cast<QLineEdit *>(row->nPwdTF),
                         static_cast<QLineEdit *>(row->reNPwdTF)}) {
        EXPECT_EQ(f->mapTo(view, QPoint(0, 0)).x(), captionLeft);
        EXPECT_EQ(f->width(), VXUserModifyPwdCV::kFieldWidth);
    }
    const QRect save(row->saveBtn->mapTo(view, QPoint(0, 0)), row->saveBtn->size());
    EXPECT_EQ(save.center().x(), captionLeft + VXUserModifyPwdCV::kFieldWidth / 2 - 1);
}

TEST_F(UserInfoTest, SaveIsEnabledOnlyWhileAllThreeEntriesAreFilled)
{
    VXUserInfoView *view = open();
    ASSERT_TRUE(view);
    EXPECT_EQ(view->geometry(), QRect(0, 0, 1000, 700));
    VXUserModifyPwdCV *row = passwordRow(view);
    ASSERT_TRUE(row);
    const QString x = QStringLiteral("x");
    const struct { QString oldPwd, nPwd, reNPwd; bool enabled; } cases[] = {
        {"", "", "", false}, {x, "", "", false}, {x, x, "", false}, {"", x, x, false}, {x, "", x, false},
        {x, x, x, true},     {" ", " ", " ", true}, {x, x, "", false},
    };
    for (const auto &c : cases) {
        fill(row, c.oldPwd, c.nPwd, c.reNPwd);
        EXPECT_EQ(row->saveBtn->isEnabled(), c.enabled)
            << qPrintable(c.oldPwd) << "|" << qPrintable(c.nPwd) << "|" << qPrintable(c.reNPwd);
    }
}

TEST_F(UserInfoTest, DifferentNewPasswordsShowTheFailureToastAndSendNothing)
{
    ScriptedHttpServer server;
    ASSERT_TRUE(VXServiceURL::configure({"vexlo", "--service-url", server.baseURL()}));
    storedSignIn();
    VXUserInfoView *view = open();
    ASSERT_TRUE(view);
    VXUserModifyPwdCV *row = passwordRow(view);
    fill(row, "old", "new-1", "new-2");
    vxuitest::click(row->saveBtn);
    bool success = true;
    EXPECT_EQ(toastText(&success), "The passwords should be the same.");
    EXPECT_FALSE(success);
    vxtest::spin(200);
    EXPECT_TRUE(server.requests.isEmpty());
    EXPECT_TRUE(isShown(mgr));
    EXPECT_FALSE(row->model->description().contains("new-1"));
}

TEST_F(UserInfoTest, PasswordChangeSignsOutAndTheNewPasswordWorks)
{
    signedInAccount("old-secret");
    VXPopUpFunction::setResultViewDuration(0.3);
    VXUserInfoView *view = open();
    ASSERT_TRUE(view);
    VXUserModifyPwdCV *row = passwordRow(view);

    // A wrong old password: the page stays open and the user signed in.
    fill(row, "not-it", "new-secret", "new-secret");
    vxuitest::click(row->saveBtn);
    // Sending shows at once; the entries stay usable meanwhile.
    EXPECT_EQ(row->saveBtn->text(), "Sending…");
    EXPECT_FALSE(row->saveBtn->isEnabled());
    EXPECT_TRUE(row->oldPwdTF->isEnabled());
    ASSERT_TRUE(vxtest::waitUntil([] { return !toastText().isEmpty(); }, kServiceWaitMs));
    bool success = true;
    EXPECT_EQ(toastText(&success), "Wrong username or password");
    EXPECT_FALSE(success);
    EXPECT_EQ(row->saveBtn->text(), "Save");
    EXPECT_TRUE(row->saveBtn->isEnabled());
    EXPECT_TRUE(isShown(mgr));
    EXPECT_TRUE(VXUserInfoTool::isLogin());
    EXPECT_EQ(logouts, 0);
    // The toast's cover takes the clicks while it is shown.
    ASSERT_TRUE(vxtest::waitUntil([] { return VXPopUpFunction::resultPopups().isEmpty(); }));
    vxtest::spin(kAnimationMs);

    fill(row, "old-secret", "new-secret", "new-secret");
    vxuitest::click(row->saveBtn);
    ASSERT_TRUE(vxtest::waitUntil([&] { return logouts > 0; }, kServiceWaitMs)) << qPrintable(toastText());
    EXPECT_EQ(toastText(&success), "Your password has been reset.");
    EXPECT_TRUE(success);
    EXPECT_FALSE(isShown(mgr));
    EXPECT_FALSE(VXUserInfoTool::isLogin());
    EXPECT_EQ(VXUserInfoTool::email(), "");

    bool signedIn = false;
    WebAPI::user_login(this, kEmail, QStringLiteral("new-secret"), [&](const Ret_user_login &) { signedIn = true; },
                       nullptr);
    EXPECT_TRUE(vxtest::waitUntil([&] { return signedIn; }, kServiceWaitMs));
}

TEST_F(UserInfoTest, LogOutClearsTheUserClosesThePageAndSendsNothing)
{
    ScriptedHttpServer server;
    ASSERT_TRUE(VXServiceURL::configure({"vexlo", "--service-url", server.baseURL()}));
    storedSignIn();
    ASSERT_EQ(credentials->secrets.value(VXUserInfoTool::tokenAccount()), "token-1");
    VXUserInfoView *view = open();
    ASSERT_TRUE(view);
    auto *logOut = firstCell<VXPopUpOneBtnCV>(formOf(view));
    ASSERT_TRUE(logOut);
    EXPECT_EQ(logOut->btn->text(), "Log out");
    vxuitest::click(logOut->btn);

    EXPECT_EQ(logouts, 1);
    EXPECT_FALSE(isShown(mgr));
    EXPECT_EQ(VXUserInfoTool::nickName(), "");
    EXPECT_EQ(VXUserInfoTool::email(), "");
    EXPECT_EQ(VXUserInfoTool::token(), "");
    EXPECT_TRUE(vxtest::waitUntil([] { return VXUserInfoTool::pendingTokenWrites() == 0; }));
    EXPECT_FALSE(credentials->secrets.contains(VXUserInfoTool::tokenAccount()));
    vxtest::spin(200);
    EXPECT_TRUE(server.requests.isEmpty());
}

TEST_F(UserInfoTest, TheLogoButtonClosesThePageOnly)
{
    storedSignIn();
    VXUserInfoView *view = open();
    ASSERT_TRUE(view);
    VXLogoButton *logoBtn = view->findChild<VXLogoButton *>("logoBtn");
    ASSERT_TRUE(logoBtn);
    vxuitest::click(logoBtn);
    EXPECT_FALSE(isShown(mgr));
    EXPECT_EQ(logouts, 0);
    EXPECT_TRUE(VXUserInfoTool::isLogin());
}

class SyncMenuTest : public UserInfoTest
{
protected:
    VXSyncMenu *openMenu()
    {
        menu = VXPopUpFunction::show_syncMenuView(host.get(), [this] { onUpload(); }, [this] { onDownload(); });
        vxtest::spin(kAnimationMs);
        return menu ? qobject_cast<VXSyncMenu *>(menu->baseView()) : nullptr;
    }

    std::function<void()> onUpload = [] {};
    std::function<void()> onDownload = [] {};
    VXPopUpManager::Ptr menu;
};

TEST_F(SyncMenuTest, WidthFollowsTheLanguageAndTheCentreIsFixed)
{
    for (const auto &[language, width] : {std::pair{"en-GB", 180}, std::pair{"zh-Hans-CN", 120}, std::pair{"zh-SG", 120},
                                          std::pair{"de-DE", 180}}) {
        useLanguage(language);
        VXSyncMenu *view = openMenu();
        ASSERT_TRUE(view);
        // Four rows of 40 with 10 between; the top stays under the sync button.
        EXPECT_EQ(view->size(), QSize(width, 190)) << language;
        EXPECT_EQ(view->geometry().top(), 55) << language;
        EXPECT_EQ(view->geometry().center().x() + 1, 830) << language;
        // No title is cut off.
        for (VXHalfRoundBtn *btn : {uploadBtn(view), downloadBtn(view), view->findChild<VXHalfRoundBtn *>("exportBtn"),
                                    view->findChild<VXHalfRoundBtn *>("importBtn")})
            EXPECT_LE(btn->titleLabel()->sizeHint().width(), btn->width()) << language;
        menu->closeNoAnimation();
    }
}

TEST_F(SyncMenuTest, ChoosingAnEntryClosesTheMenuThenCallsBack)
{
    int uploads = 0, downloads = 0;
    bool closedBefore = false;
    onUpload = [&] {
        ++uploads;
        closedBefore = !isShown(menu);
    };
    onDownload = [&] { ++downloads; };
    VXSyncMenu *view = openMenu();
    ASSERT_TRUE(view);
    EXPECT_EQ(uploadBtn(view)->title(), "Upload current settings");
    EXPECT_EQ(downloadBtn(view)->title(), "Download cloud settings");
    vxuitest::click(uploadBtn(view));
    EXPECT_EQ(uploads, 1);
    EXPECT_EQ(downloads, 0);
    EXPECT_TRUE(closedBefore);

    view = openMenu();
    vxuitest::click(downloadBtn(view));
    EXPECT_EQ(uploads, 1);
    EXPECT_EQ(downloads, 1);
    EXPECT_FALSE(isShown(menu));
}

TEST_F(SyncMenuTest, UploadThenResetThenDownloadRestoresTheMapping)
{
    signedInAccount("secret");
    auto mapping = VXMouseStoreMgr::mouseForApp(kAppNameAllKey);
    store().write([&] {
        mapping->middleModel()->setActionKey("OpenURL");
        mapping->middleModel()->setOpenUrlAdd("https://vexlo.example/help");
    });

    int results = 0;
    QString failure;
    onUpload = [&] {
        VXSyncTool::uploadSchemeToServerWithID(this, nullptr, [&](const QJsonValue &) { ++results; },
                                               [&](int, const QString &m) { ++results; failure = m; });
    };
    onDownload = [&] {
        VXSyncTool::downLoadSchemeWithID(this, [&] { ++results; }, [&](int, const QString &m) { ++results; failure = m; });
    };
    vxuitest::click(uploadBtn(openMenu()));
    ASSERT_TRUE(vxtest::waitUntil([&] { return results == 1; }, kServiceWaitMs));
    ASSERT_EQ(failure, "");

    VXMouseStoreMgr::deleteAllObjs();
    EXPECT_NE(VXMouseStoreMgr::mouseForApp(kAppNameAllKey)->middleModel()->actionKey(), "OpenURL");

    vxuitest::click(downloadBtn(openMenu()));
    ASSERT_TRUE(vxtest::waitUntil([&] { return results == 2; }, kServiceWaitMs));
    ASSERT_EQ(failure, "");
    auto restored = VXMouseStoreMgr::mouseForApp(kAppNameAllKey);
    EXPECT_EQ(restored->middleModel()->actionKey(), "OpenURL");
    EXPECT_EQ(restored->middleModel()->openUrlAdd(), "https://vexlo.example/help");
}

} // namespace
