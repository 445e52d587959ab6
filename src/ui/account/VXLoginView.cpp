/*
 * Runs sign-in and sign-up as two table forms under a pair of tabs, of which one form is visible
 * at a time. setupConfig builds the tabs, the row models and then both forms; updateModel stores
 * the event name and connects the button rows. Submitting reads the row models, checks the entries
 * locally, sends the request and on success records the account before firing the model's event,
 * which lets the popup's owner close it. The forgotten-password link opens the recovery steps
 * inside this view.
 */
#include "ui/account/VXLoginView.h"

#include "ui/account/VXAccountChecks.h"
#include "ui/account/VXAccountController.h"
#include "ui/account/VXAccountForm.h"
#include "ui/account/VXAccountPopUps.h"
#include "ui/kit/cells/VXPopUpFailTipsCV.h"
#include "ui/kit/cells/VXPopUpHelpCV.h"
#include "ui/kit/cells/VXPopUpOneBtnCV.h"
#include "ui/kit/cells/VXPopUpSecureTFCV.h"
#include "ui/kit/cells/VXPopUpTFCV.h"
#include "ui/kit/cells/VXSpaceCV.h"
#include "ui/kit/cells/VXSplitlineCV.h"
#include "ui/kit/controls/VXButton.h"
#include "ui/kit/controls/VXImageView.h"
#include "ui/kit/popup/VXPopUpFunction.h"
#include "ui/kit/style/VXColor.h"
#include "ui/kit/style/VXFont.h"
#include "ui/kit/table/VXTableView.h"
#include "util/VXTexts.h"

namespace {
// The header has to hold a tab and its mark: the tab starts at 22 and is 34 high, the mark below
// it adds 7, so they end at 63 of 70.
constexpr int kHeaderHeight = 70;
constexpr QSize kTabSize(112, 34);
constexpr QSize kTabMarkSize(14, 7);
} // namespace

QSharedPointer<VXLoginViewModel> VXLoginViewModel::eventName(const QString &eventName)
{
    auto m = QSharedPointer<VXLoginViewModel>::create();
    m->setEventName(eventName);
    return m;
}

void VXLoginView::setupConfig()
{
    VXPopUpBaseView::setupConfig();
    setLayerCornerRadius(8);
    setObjectName(QStringLiteral("VXLoginView"));

    vesselView = new QWidget(this);
    vesselView->setObjectName(QStringLiteral("vesselView"));
    auto makeTab = [this](const QString &title, const QString &name) {
        auto *btn = new VXButton(title, vesselView);
        btn->setObjectName(name);
        // Half the height, 17 for a tab of 34, rounds the ends fully.
        btn->setLayerCornerRadius(kTabSize.height() / 2.0);
        btn->setTitleFont(VXFont::STHeitiSCMedium(15));
        btn->resize(kTabSize);
        return btn;
    };
    auto makeMark = [this](const QString &name) {
        auto *mark = new VXImageView(vesselView);
        mark->setObjectName(name);
        mark->setImageName(QStringLiteral("login_tab_bg"));
        mark->resize(kTabMarkSize);
        return mark;
    };
    loginBtn = makeTab(VXText::signIn(), QStringLiteral("loginBtn"));
    registerBtn = makeTab(VXText::signUp(), QStringLiteral("registerBtn"));
    loginBg = makeMark(QStringLiteral("loginBg"));
    registerBg = makeMark(QStringLiteral("registerBg"));
    connect(loginBtn.data(), &QAbstractButton::clicked, this, [this] { loginBtnChick(loginBtn); });
    connect(registerBtn.data(), &QAbstractButton::clicked, this, [this] { registerBtnChick(registerBtn); });
    // Sign-in is the tab selected at the start, matching the form that loginView() creates as
    // visible.
    topBtnHighlight(loginBtn, loginBg);
    topBtnNormal(registerBtn, registerBg);

    // The row lists must be filled before the two getters run, because each getter builds its form
    // from its list once and keeps it.
    initCVModel();
    loginView();
    registerView();
    layoutHeader();
}

void VXLoginView::updateModel(const QSharedPointer<QObject> &model)
{
    VXPopUpBaseView::updateModel(model);
    this->model = qSharedPointerObjectCast<VXLoginViewModel>(model);
    // Needs setupConfig to have run: the getters used for listening would otherwise create forms
    // from empty row lists and keep those.
    listenEvent();
}

// The same model objects sit in the row lists and in the fields, so the submit methods can read an
// entry or change the error row without searching the table.
void VXLoginView::initCVModel()
{
    loginFailCVModel = VXPopUpFailTipsCVModel::title(QString());
    loginEmailCVModel = VXPopUpTFCVModel::defaultValue(QString(), VXText::eMail());
    loginPwdCVModel = VXPopUpSecureTFCVModel::defaultValue(QString(), VXText::password());
    loginBtnModel = VXPopUpOneBtnCVModel::btnName(VXText::signIn(), QStringLiteral("kLoginBtnEvent"), 120, true);
    loginDataSource = {
        VXSpaceCVModel::height(50),
        loginEmailCVModel,
        VXSplitlineCVModel::padding(80),
        VXSpaceCVModel::height(11),
        loginPwdCVModel,
        VXSplitlineCVModel::padding(80),
        VXSpaceCVModel::height(13),
        loginFailCVModel,
        VXSpaceCVModel::height(13),
        loginBtnModel,
        VXSpaceCVModel::height(3),
        VXPopUpHelpCVModel::btnName(VXText::forgotPassword82(), QStringLiteral("kForgetPwdBtnEvent")),
    };

    registerFailCVModel = VXPopUpFailTipsCVModel::title(QString());
    registerNicknameCVModel = VXPopUpTFCVModel::defaultValue(QString(), VXText::username());
    registerEmailCVModel = VXPopUpTFCVModel::defaultValue(QString(), VXText::eMail());
    registerPwdCVModel = VXPopUpSecureTFCVModel::defaultValue(QString(), VXText::password());
    registerRePwdCVModel = VXPopUpSecureTFCVModel::defaultValue(QString(), VXText::confirmPassword());
    registerBtnModel = VXPopUpOneBtnCVModel::btnName(VXText::signUp(), QStringLiteral("kRegisterBtnEvent"), 120, true);
    // Four entries have to fit the same height as the two of sign-in, so the gaps are much
    // smaller: 23 in total here against 90 there.
    registerDataSource = {
        VXSpaceCVModel::height(10),
        registerNicknameCVModel,
        VXSplitlineCVModel::padding(80),
        VXSpaceCVModel::height(3),
        registerEmailCVModel,
        VXSplitlineCVModel::padding(80),
        VXSpaceCVModel::height(3),
        registerPwdCVModel,
        VXSplitlineCVModel::padding(80),
        VXSpaceCVModel::height(3),
        registerRePwdCVModel,
        VXSplitlineCVModel::padding(80),
        VXSpaceCVModel::height(2),
        registerFailCVModel,
        VXSpaceCVModel::height(2),
        registerBtnModel,
    };
}

VXTableView *VXLoginView::makeForm(const QList<QSharedPointer<QObject>> &rows, bool visible)
{
    VXTableView *form = VXAccountForm::makeForm(this);
    form->setData_Source(rows);
    form->setVisible(visible);
    // A view 330 high leaves 260 for the form. qMax keeps the height from going negative when the
    // view is lower than the header.
    form->setGeometry(0, kHeaderHeight, width(), qMax(0, height() - kHeaderHeight));
    form->reloadData();
    return form;
}

// Creates the form on the first call and returns the same table afterwards, so listeners and
// entries stay with it when the tabs change.
VXTableView *VXLoginView::loginView()
{
    if (!m_loginView) {
        m_loginView = makeForm(loginDataSource, true);
        m_loginView->setObjectName(QStringLiteral("loginView"));
    }
    return m_loginView;
}

VXTableView *VXLoginView::registerView()
{
    if (!m_registerView) {
        m_registerView = makeForm(registerDataSource, false);
        m_registerView->setObjectName(QStringLiteral("registerView"));
    }
    return m_registerView;
}

void VXLoginView::listenEvent()
{
    VXAccountForm::listen(loginView(), QStringLiteral("kLoginBtnEvent"), [this] { signIn(); });
    VXAccountForm::listen(loginView(), QStringLiteral("kForgetPwdBtnEvent"), [this] { openRecovery(); });
    VXAccountForm::listen(registerView(), QStringLiteral("kRegisterBtnEvent"), [this] { signUp(); });
}

void VXLoginView::loginBtnChick(VXButton *sender)
{
    // A click on the tab already shown changes nothing. selectedBtn is kept current by
    // topBtnHighlight.
    if (!sender || sender == selectedBtn)
        return;
    topBtnHighlight(loginBtn, loginBg);
    topBtnNormal(registerBtn, registerBg);
    // The other form is only hidden, so its row models and what they hold remain for a later
    // switch back.
    loginView()->setVisible(true);
    registerView()->setVisible(false);
}

void VXLoginView::registerBtnChick(VXButton *sender)
{
    if (!sender || sender == selectedBtn)
        return;
    topBtnHighlight(registerBtn, registerBg);
    topBtnNormal(loginBtn, loginBg);
    registerView()->setVisible(true);
    loginView()->setVisible(false);
}

void VXLoginView::topBtnHighlight(VXButton *btn, VXImageView *bg)
{
    btn->setLayerBackgroundColor(VXColor::appStyle_00B5CB());
    btn->setNTextColor(VXColor::appStyle_FFFFFF(1));
    btn->setETextColor(VXColor::appStyle_FFFFFF(1));
    btn->setHTextColor(VXColor::appStyle_FFFFFF(1));
    bg->setVisible(true);
    // Highlighting is also what records the selection; topBtnNormal leaves it alone. A switch
    // therefore has to highlight the new tab, not just restyle the old one.
    selectedBtn = btn;
}

void VXLoginView::topBtnNormal(VXButton *btn, VXImageView *bg)
{
    btn->setLayerBackgroundColor(VXColor::clear());
    btn->setNTextColor(VXColor::appStyle_000000(1));
    btn->setETextColor(VXColor::appStyle_00B5CB());
    btn->setHTextColor(VXColor::appStyle_00B5CB());
    bg->setVisible(false);
}

void VXLoginView::reloadLoginFailCVModel()
{
    VXAccountForm::reloadRow(loginView(), loginFailCVModel);
}

void VXLoginView::reloadRegisterFailCVModel()
{
    VXAccountForm::reloadRow(registerView(), registerFailCVModel);
}

void VXLoginView::signIn()
{
    // A click that reaches a disabled row (a request is running) sends nothing.
    if (!loginBtnModel->enabled())
        return;
    const QString email = loginEmailCVModel->defaultValue();
    const QString password = loginPwdCVModel->defaultValue();
    const QString error = VXAccountChecks::signIn(email, password);
    // An empty string means that the entries passed. Otherwise the message goes to the form's
    // error row and no request is sent.
    if (!error.isEmpty()) {
        VXAccountForm::showError(loginView(), loginFailCVModel, error);
        return;
    }
    // The entries are captured by value, so the request and the stored account use what was
    // checked, even if the fields change meanwhile.
    VXAccountForm::sendRequest(this, loginView(), loginBtnModel, loginFailCVModel,
        [this, email, password](auto onSuceess, auto onFailed) {
            VXAccountController::of(this)->signIn(email, password, onSuceess, onFailed);
        },
        [email](VXLoginView *self, const QString &nickname) {
            // The account is recorded before the event fires, because that event runs the caller's
            // onSuccess and closes the popup.
            VXAccountController::of(self)->signedIn(email, nickname);
            if (self->model)
                self->performEventWithName(self->model->eventName());
        });
}

void VXLoginView::signUp()
{
    if (!registerBtnModel->enabled())
        return;
    const QString nickname = registerNicknameCVModel->defaultValue();
    const QString email = registerEmailCVModel->defaultValue();
    const QString password = registerPwdCVModel->defaultValue();
    const QString rePassword = registerRePwdCVModel->defaultValue();
    const QString error = VXAccountChecks::signUp(nickname, email, password, rePassword);
    if (!error.isEmpty()) {
        VXAccountForm::showError(registerView(), registerFailCVModel, error);
        return;
    }
    VXAccountForm::sendRequest(this, registerView(), registerBtnModel, registerFailCVModel,
        [this, email, nickname, password, rePassword](auto onSuceess, auto onFailed) {
            VXAccountController::of(this)->signUp(nickname, email, password, rePassword, onSuceess, onFailed);
        },
        [email](VXLoginView *self, const QString &nickname) {
            VXAccountController::of(self)->signedIn(email, nickname);
            // Shown before the event that closes this popup, and without this view as its host.
            VXPopUpFunction::show_resultView(true, VXText::registrationCompleted());
            if (self->model)
                self->performEventWithName(self->model->eventName());
        });
}

void VXLoginView::openRecovery()
{
    // Passing this view as the host puts the recovery steps inside it, so closing the sign-in
    // popup takes them along. The status block ties the sign-in button to the time the step is
    // open.
    VXPopUpFunction::show_forgetPwdView(this, VXAccountForm::disableWhileOpen(loginView(), loginBtnModel));
}

void VXLoginView::resizeEvent(QResizeEvent *event)
{
    VXPopUpBaseView::resizeEvent(event);
    layoutHeader();
    // Must match the geometry set in makeForm. The members are tested directly, because the
    // getters would create the forms if a resize came before setupConfig.
    const QRect formRect(0, kHeaderHeight, width(), qMax(0, height() - kHeaderHeight));
    if (m_loginView)
        m_loginView->setGeometry(formRect);
    if (m_registerView)
        m_registerView->setGeometry(formRect);
}

void VXLoginView::layoutHeader()
{
    // A resize can arrive before setupConfig has created the header.
    if (!vesselView)
        return;
    vesselView->setGeometry(0, 0, width(), kHeaderHeight);
    const int gap = 16;
    // Centres both tabs and the gap: at a width of 400, (400 - 224 - 16) / 2 puts the first at 80
    // and the second at 208, which leaves 80 on the right as well.
    const int left = (width() - 2 * kTabSize.width() - gap) / 2;
    const int top = 22;
    loginBtn->move(left, top);
    registerBtn->move(left + kTabSize.width() + gap, top);
    const int markTop = top + kTabSize.height();
    // QRect::center() rounds down for an even width, and the 1 makes up for it. A tab at 80 covers
    // 80 to 191 with centre 135, so the mark starts at 129 and covers 129 to 142, exactly in the
    // middle.
    loginBg->move(loginBtn->geometry().center().x() - kTabMarkSize.width() / 2 + 1, markTop);
    registerBg->move(registerBtn->geometry().center().x() - kTabMarkSize.width() / 2 + 1, markTop);
}
