#include "ui/account/VXUserInfoView.h"

#include "ui/account/VXAccountChecks.h"
#include "ui/account/VXAccountController.h"
#include "ui/account/VXAccountForm.h"
#include "ui/kit/cells/VXPopUpOneBtnCV.h"
#include "ui/kit/cells/VXSpaceCV.h"
#include "ui/kit/cells/VXSplitlineCV.h"
#include "ui/kit/cells/VXUserHeaderCV.h"
#include "ui/kit/cells/VXUserModifyPwdCV.h"
#include "ui/kit/controls/VXLogoButton.h"
#include "ui/kit/popup/VXPopUpFunction.h"
#include "ui/kit/table/VXTableView.h"
#include "util/VXTexts.h"

namespace {
constexpr int kFormTop = 70;
}

QSharedPointer<VXUserInfoViewModel> VXUserInfoViewModel::eventName(const QString &eventName)
{
    auto m = QSharedPointer<VXUserInfoViewModel>::create();
    m->setEventName(eventName);
    return m;
}

void VXUserInfoView::setupConfig()
{
    VXPopUpBaseView::setupConfig();
    setObjectName(QStringLiteral("VXUserInfoView"));
    logoBtn = new VXLogoButton(this);
    logoBtn->setObjectName(QStringLiteral("logoBtn"));
    logoBtn->setGeometry(30, 30, 24, 24);
    customView = VXAccountForm::makeForm(this);
    customView->setObjectName(QStringLiteral("customView"));
    customView->setGeometry(0, kFormTop, width(), qMax(0, height() - kFormTop));
    setTableViewDataSource();
    listenEvent();
}

void VXUserInfoView::setTableViewDataSource()
{
    m_dataSource << VXSpaceCVModel::height(60)
                 << VXUserHeaderCVModel::title(VXText::changePassword(), QString(), false,
                                               QStringLiteral("kModifyPwdEvent"))
                 << VXUserModifyPwdCVModel::oldPwd(QString(), QString(), QString(),
                                                   QStringLiteral("kSaveModifyPwdEvent"))
                 << VXSpaceCVModel::height(20) << VXSplitlineCVModel::padding(100) << VXSpaceCVModel::height(100)
                 << VXPopUpOneBtnCVModel::btnName(VXText::logOut(), QStringLiteral("kLoginOutEvent"), 160, true);
    customView->setData_Source(m_dataSource);
    customView->reloadData();
}

void VXUserInfoView::updateModel(const QSharedPointer<QObject> &model)
{
    VXPopUpBaseView::updateModel(model);
    this->model = qSharedPointerObjectCast<VXUserInfoViewModel>(model);
    logoBtn->setOnMouseDown([this](bool) {
        if (this->model)
            performEventWithName(this->model->eventName());
    });
}

void VXUserInfoView::listenEvent()
{
    customView->addCellViewEventListenerWithName(QStringLiteral("kSaveModifyPwdEvent"),
        [this](int, const QSharedPointer<QObject> &row, const QVariant &) {
            savePassword(qSharedPointerObjectCast<VXUserModifyPwdCVModel>(row));
        });
    VXAccountForm::listen(customView, QStringLiteral("kLoginOutEvent"), [this] { logOut(); });
}

void VXUserInfoView::savePassword(const QSharedPointer<VXUserModifyPwdCVModel> &row)
{
    if (!row)
        return;
    const QString mismatch = VXAccountChecks::changedPassword(row->nPwd(), row->reNPwd());
    if (!mismatch.isEmpty()) {
        VXPopUpFunction::show_resultView(false, mismatch);
        return;
    }
    VXAccountController::of(this)->changePassword(row->oldPwd(), row->reNPwd(),
        VXAccountForm::whileShown(this, [](VXUserInfoView *self) {
            VXPopUpFunction::show_resultView(true, VXText::yourPasswordHasBeenReset());
            VXAccountController::logOut();
            if (self->model)
                self->performEventWithName(self->model->eventName());
        }),
        VXAccountForm::whileShown(this, [](VXUserInfoView *, int, const QString &message) {
            VXPopUpFunction::show_resultView(false, message);
        }));
}

void VXUserInfoView::logOut()
{
    VXAccountController::logOut();
    if (model)
        performEventWithName(model->eventName());
}

void VXUserInfoView::resizeEvent(QResizeEvent *event)
{
    VXPopUpBaseView::resizeEvent(event);
    customView->setGeometry(0, kFormTop, width(), qMax(0, height() - kFormTop));
}
