#pragma once
// The sign-in and sign-up popup: two tabs over two small forms. It checks the entries,
// sends them, shows any error in the form's error row, stores the account's e-mail and
// nickname on success and then tells its popup that it is done.
#include "ui/kit/VXModel.h"
#include "ui/kit/popup/VXPopUpBaseView.h"

#include <QPointer>

class VXButton;
class VXImageView;
class VXPopUpFailTipsCVModel;
class VXPopUpOneBtnCVModel;
class VXPopUpSecureTFCVModel;
class VXPopUpTFCVModel;
class VXTableView;

class VXLoginViewModel : public VXModel
{
    Q_OBJECT
    Q_PROPERTY(QString eventName READ eventName WRITE setEventName)
    VX_MODEL_FIELD(QString, eventName, setEventName)
public:
    static QSharedPointer<VXLoginViewModel> eventName(const QString &eventName);
};

class VXLoginView : public VXPopUpBaseView
{
    Q_OBJECT
public:
    using VXPopUpBaseView::VXPopUpBaseView;
    void setupConfig() override;
    void updateModel(const QSharedPointer<QObject> &model) override;
    QSizeF viewSize() const override { return QSizeF(400, 330); }
    QPointF popUpCenter() const override { return QPointF(500, 350); }

    VXTableView *loginView();
    VXTableView *registerView();
    void loginBtnChick(VXButton *sender);
    void registerBtnChick(VXButton *sender);
    void topBtnHighlight(VXButton *btn, VXImageView *bg);
    void topBtnNormal(VXButton *btn, VXImageView *bg);
    void reloadLoginFailCVModel();
    void reloadRegisterFailCVModel();

    // The tab shown now ("loginBtn" or "registerBtn").
    const VXButton *selectedTab() const { return selectedBtn; }

    QSharedPointer<VXLoginViewModel> model;
    QList<QSharedPointer<QObject>> loginDataSource;
    QList<QSharedPointer<QObject>> registerDataSource;
    QSharedPointer<VXPopUpFailTipsCVModel> loginFailCVModel;
    QSharedPointer<VXPopUpTFCVModel> loginEmailCVModel;
    QSharedPointer<VXPopUpSecureTFCVModel> loginPwdCVModel;
    QSharedPointer<VXPopUpOneBtnCVModel> loginBtnModel;
    QSharedPointer<VXPopUpFailTipsCVModel> registerFailCVModel;
    QSharedPointer<VXPopUpTFCVModel> registerNicknameCVModel;
    QSharedPointer<VXPopUpTFCVModel> registerEmailCVModel;
    QSharedPointer<VXPopUpSecureTFCVModel> registerPwdCVModel;
    QSharedPointer<VXPopUpSecureTFCVModel> registerRePwdCVModel;
    // The sign-up button row (not a named field of its own in the form's list).
    QSharedPointer<VXPopUpOneBtnCVModel> registerBtnModel;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void initCVModel();
    void listenEvent();
    void layoutHeader();
    void signIn();
    void signUp();
    void openRecovery();
    VXTableView *makeForm(const QList<QSharedPointer<QObject>> &rows, bool visible);

    // Found by their object names: the tabs "loginBtn" and "registerBtn", their marks "loginBg"
    // and "registerBg".
    QPointer<VXButton> loginBtn;
    QPointer<VXButton> registerBtn;
    QPointer<VXImageView> loginBg;
    QPointer<VXImageView> registerBg;
    QPointer<QWidget> vesselView;
    VXButton *selectedBtn = nullptr;
    VXTableView *m_loginView = nullptr;
    VXTableView *m_registerView = nullptr;
};
