#pragma once
// The account screens against the real reference service: a fresh store and user record, an
// in-memory credential store, English texts, a shown host view and an observer of the logout
// notification that ends the local sign-in as the main window does.
#include "ui/UiTestHelpers.h"
#include "cloud/ReferenceService.h"
#include "fakes/VXMemoryCredentialStore.h"
#include "store/StoreFixture.h"
#include "support/TestSupport.h"

#include "cloud/VXServiceURL.h"
#include "cloud/WebAPI.h"
#include "platform/VXBackend.h"
#include "cloud/WebAPIManager.h"
#include "store/VXUserInfoTool.h"
#include "ui/account/VXAccountPopUps.h"
#include "ui/kit/cells/VXPopUpBackCV.h"
#include "ui/kit/cells/VXPopUpFailTipsCV.h"
#include "ui/kit/cells/VXPopUpHelpCV.h"
#include "ui/kit/cells/VXPopUpOneBtnCV.h"
#include "ui/kit/cells/VXPopUpSecureTFCV.h"
#include "ui/kit/cells/VXPopUpTFCV.h"
#include "ui/kit/controls/VXHalfRoundButton.h"
#include "ui/kit/controls/VXTextField.h"
#include "ui/kit/popup/VXPopUpFunction.h"
#include "ui/kit/table/VXTableView.h"
#include "ui/kit/popup/VXPopUpResultView.h"
#include "util/VXNotificationCenter.h"
#include "ui/kit/controls/VXButton.h"
#include "util/VXTexts.h"

#include <QFile>
#include <QInputMethodEvent>
#include <QLabel>
#include <QPointer>
#include <QSettings>

#include <optional>

namespace vxaccounttest {

// Time for the slide and fade animations to finish.
constexpr int kAnimationMs = 450;
// The service hashes passwords deliberately slowly; a loaded machine needs time.
constexpr int kServiceWaitMs = 30000;

inline void useLanguage(const char *preferred)
{
    QSettings().setValue(QStringLiteral("AppleLanguages"), QStringList{QString::fromLatin1(preferred)});
    VXResetLanguageCacheForTesting();
    WebAPIManager::resetLanguageCodeForTesting();
}

// The form of an account popup (its table "customView").
inline VXTableView *formOf(QWidget *view)
{
    return view ? view->findChild<VXTableView *>(QStringLiteral("customView"), Qt::FindDirectChildrenOnly) : nullptr;
}

template <typename Cell>
Cell *cellOf(VXTableView *form, const QSharedPointer<QObject> &model)
{
    return form ? qobject_cast<Cell *>(form->cellAt(form->rowOfModel(model))) : nullptr;
}

// Types into the entry of that row as a user does.
inline void type(VXTableView *form, const QSharedPointer<QObject> &model, const QString &text)
{
    QLineEdit *field = nullptr;
    if (auto *tf = cellOf<VXPopUpTFCV>(form, model))
        field = tf->inputTf;
    else if (auto *secure = cellOf<VXPopUpSecureTFCV>(form, model))
        field = secure->inputTf;
    ASSERT_TRUE(field) << "no entry in that row";
    field->setFocus();
    field->selectAll();
    bool latin1 = true;
    for (QChar c : text)
        latin1 = latin1 && c.unicode() < 0x80;
    if (text.isEmpty()) {
        QTest::keyClick(field, Qt::Key_Backspace);
    } else if (latin1) {
        QTest::keyClicks(field, text);
    } else {
        // Chinese comes from the input method, committed as a whole.
        QInputMethodEvent commit;
        commit.setCommitString(text);
        QCoreApplication::sendEvent(field, &commit);
    }
    QCoreApplication::processEvents();
}

inline VXHalfRoundButton *buttonOf(VXTableView *form, const QSharedPointer<VXPopUpOneBtnCVModel> &model)
{
    auto *cell = cellOf<VXPopUpOneBtnCV>(form, model);
    return cell ? cell->btn : nullptr;
}

inline void press(VXTableView *form, const QSharedPointer<VXPopUpOneBtnCVModel> &model)
{
    VXHalfRoundButton *btn = buttonOf(form, model);
    ASSERT_TRUE(btn);
    vxuitest::click(btn);
}

// The first cell of that class in the form.
template <typename Cell>
Cell *firstCell(VXTableView *form)
{
    for (int row = 0; form && row < form->numberOfRows(); ++row)
        if (auto *cell = qobject_cast<Cell *>(form->cellAt(row)))
            return cell;
    return nullptr;
}

// Clicks the back row of a recovery step and lets the step slide out (on a loaded machine the
// animation can take longer than it is set to: the step is gone when its form is).
inline void pressBack(VXTableView *form)
{
    auto *back = firstCell<VXPopUpBackCV>(form);
    ASSERT_TRUE(back);
    const QPointer<VXTableView> stillThere(form);
    vxuitest::click(back->backBtn);
    vxtest::spin(kAnimationMs);
    vxtest::waitUntil([&] { return stillThere.isNull(); });
}

// Clicks the help link of a form.
inline void pressHelp(VXTableView *form)
{
    auto *help = firstCell<VXPopUpHelpCV>(form);
    ASSERT_TRUE(help);
    vxuitest::click(help->helpBtn);
}

// The text the error row shows.
inline QString errorShown(VXTableView *form, const QSharedPointer<VXPopUpFailTipsCVModel> &model)
{
    auto *cell = cellOf<VXPopUpFailTipsCV>(form, model);
    return cell && cell->tipsLabel ? cell->tipsLabel->text() : QStringLiteral("<no error row>");
}

// The toast on screen: its text, and whether it is the success style ("" when none).
inline QString toastText(bool *isSuccess = nullptr)
{
    const auto toasts = VXPopUpFunction::resultPopups();
    if (toasts.isEmpty())
        return {};
    auto *view = qobject_cast<VXPopUpResultView *>(toasts.first()->baseView());
    if (!view || !view->model)
        return {};
    if (isSuccess)
        *isSuccess = view->model->isSuccess();
    return view->model->content();
}

inline bool isShown(const VXPopUpManager::Ptr &mgr) { return mgr && VXPopUpManager::isLive(mgr.data()); }

class AccountTest : public StoreTest
{
protected:
    void SetUp() override
    {
        StoreTest::SetUp();
        useLanguage("en-US");
        credentials = std::make_shared<VXMemoryCredentialStore>();
        credentialGuard.emplace(std::shared_ptr<VXCredentialStore>(credentials));
        QFile::remove(VXUserInfoTool::userInfoFilePath());
        VXUserInfoTool::load();
        VXPopUpFunction::setResultViewDuration(1.5);
        logoutObserver = VXNotificationCenter::defaultCenter()->addObserver(
            VXNotificationCenter::defaultCenter(),
            QString::fromLatin1(VXLogoutNotification), [this] {
                ++logouts;
                VXUserInfoTool::cleanUserInfo();
            });
        host = std::make_unique<QWidget>();
        host->setObjectName(QStringLiteral("host"));
        vxuitest::showHost(host.get());
    }
    void TearDown() override
    {
        QObject::disconnect(logoutObserver);
        // A toast still shown at exit would keep its timer alive.
        vxtest::waitUntil([] { return VXPopUpFunction::resultPopups().isEmpty(); });
        vxtest::spin(kAnimationMs);
        for (const auto &mgr : VXPopUpManager::liveManagers())
            mgr->closeNoAnimation();
        VXPopUpFunction::setCurrentLoginPopup({});
        host.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        VXPopUpFunction::setResultViewDuration(3.0);
        credentialGuard.reset();
        VXServiceURL::resetForTesting();
        StoreTest::TearDown();
    }

    // Starts the reference service and points the web API at it.
    void startService()
    {
        service = std::make_unique<ReferenceService>();
        ASSERT_TRUE(service->isRunning());
        ASSERT_TRUE(VXServiceURL::configure({"vexlo", "--service-url", service->baseURL()}));
    }

    // An account created on the service, signed in on this computer as a sign-up leaves it.
    void signedInAccount(const QString &email, const QString &password)
    {
        bool done = false;
        WebAPI::user_register(this, email, QStringLiteral("ann"), password, password,
                              [&](const Ret_user_register &r) {
                                  VXUserInfoTool::saveNickName(r.nickname());
                                  VXUserInfoTool::saveEmail(email);
                                  done = true;
                              },
                              [&](int, const QString &) { done = true; });
        ASSERT_TRUE(vxtest::waitUntil([&] { return done; }, kServiceWaitMs));
        ASSERT_TRUE(VXUserInfoTool::isLogin());
    }

    std::shared_ptr<VXMemoryCredentialStore> credentials;
    std::optional<VXScopedBackend<VXCredentialStore>> credentialGuard;
    std::unique_ptr<ReferenceService> service;
    std::unique_ptr<QWidget> host;
    QMetaObject::Connection logoutObserver;
    int logouts = 0;
};

} // namespace vxaccounttest
