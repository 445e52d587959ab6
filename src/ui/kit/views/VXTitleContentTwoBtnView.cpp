/*
 * Shows a title, a message and two buttons as rows of a table inside a bordered popup. The model's
 * factory gathers the texts and event names, setupConfig creates the table, and updateModel fills
 * it and ties the buttons to the events named in the model. setupConfig has to run before
 * updateModel or a resize, since both use the table it creates.
 */
#include "ui/kit/views/VXTitleContentTwoBtnView.h"

#include "ui/kit/cells/VXPopUpContentCV.h"
#include "ui/kit/cells/VXPopUpTitleCV.h"
#include "ui/kit/cells/VXPopUpTwoBtnCV.h"
#include "ui/kit/cells/VXSpaceCV.h"
#include "ui/kit/style/VXColor.h"
#include "ui/kit/table/VXTableView.h"

QSharedPointer<VXTitleContentTwoBtnViewModel>
VXTitleContentTwoBtnViewModel::title(const QString &title, const QString &content, const QString &lBtnName,
                                     const QString &rBtnName, const QString &lBtnEvent, const QString &rBtnEvent)
{
    auto m = QSharedPointer<VXTitleContentTwoBtnViewModel>::create();
    m->setTitle(title);
    m->setContent(content);
    m->setLBtnName(lBtnName);
    m->setRBtnName(rBtnName);
    m->setLBtnEvent(lBtnEvent);
    m->setRBtnEvent(rBtnEvent);
    return m;
}

void VXTitleContentTwoBtnView::setupConfig()
{
    VXPopUpBaseView::setupConfig();
    setLayerCornerRadius(8);
    setLayerBorderWidth(1);
    setLayerBorderColor(VXColor::appStyle_D5D5D5());
    customView = new VXTableView(this);
    customView->setObjectName(QStringLiteral("customView"));
    customView->setCanVerticalScroll(false);
    customView->setGeometry(rect());
}

void VXTitleContentTwoBtnView::updateModel(const QSharedPointer<QObject> &model)
{
    VXPopUpBaseView::updateModel(model);
    this->model = qSharedPointerObjectCast<VXTitleContentTwoBtnViewModel>(model);
    // A null model, or one of another class, ends here with this->model null: the rows shown
    // before stay, but their buttons then pass nothing on.
    if (!this->model)
        return;
    const auto m = this->model;
    // The button cell gets two fixed event names, the same ones the listeners below are registered
    // under. The caller's own names stay in the model.
    customView->setData_Source({
        VXSpaceCVModel::height(40),
        VXPopUpTitleCVModel::title(m->title()),
        VXPopUpContentCVModel::content(m->content()),
        VXPopUpTwoBtnCVModel::lBtnName(m->lBtnName(), m->rBtnName(), QStringLiteral("kLeftBtnEvent"),
                                       QStringLiteral("kRightBtnEvent")),
        VXSpaceCVModel::height(40),
    });
    customView->reloadData();
    customView->addCellViewEventListenerWithName(QStringLiteral("kLeftBtnEvent"),
        [this](int, const QSharedPointer<QObject> &, const QVariant &) {
            // Read at the click instead of captured, so the event passed on belongs to the model
            // set last.
            if (this->model)
                performEventWithName(this->model->lBtnEvent());
        });
    customView->addCellViewEventListenerWithName(QStringLiteral("kRightBtnEvent"),
        [this](int, const QSharedPointer<QObject> &, const QVariant &) {
            if (this->model)
                performEventWithName(this->model->rBtnEvent());
        });
}

void VXTitleContentTwoBtnView::resizeEvent(QResizeEvent *event)
{
    VXPopUpBaseView::resizeEvent(event);
    // Inside the border, so the rounded corners stay visible.
    customView->setGeometry(rect().adjusted(1, 1, -1, -1));
}
