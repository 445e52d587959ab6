/*
 * Fills a popup with the wheel functions and carries a click on to the mapping. updateModel takes
 * the view model, rebuilds the rows and shows the entry's present key in the header and the list.
 * A click reaches optionSelected, which updates both and then calls the controller; the
 * controller's actionChanged signal becomes the popup event named by the model. setupConfig has to
 * run first, because updateModel and resizeEvent use topView without a check.
 */
#include "ui/settings/VXScrollWheelSettingView.h"

#include "model/VXActionKeys.h"
#include "store/VXMouseKeyModel.h"
#include "ui/kit/table/VXTableView.h"
#include "ui/services/VXScreenServices.h"
#include "ui/settings/VXScrollWheelSettingController.h"
#include "ui/settings/VXOptionListEvents.h"
#include "ui/settings/VXSettingOptions.h"
#include "ui/settings/VXSettingTopView.h"

namespace {
const QString kMainOptionSelectedEvent = QStringLiteral("kMainOptionSelectedEvent");
}

QSharedPointer<VXScrollWheelSettingViewModel>
VXScrollWheelSettingViewModel::keyModel(const std::shared_ptr<VXMouseKeyModel> &keyModel, QPointF positioning,
                                        const QString &eventName)
{
    auto m = QSharedPointer<VXScrollWheelSettingViewModel>::create();
    m->setKeyModel(keyModel);
    m->setPositioning(positioning);
    m->setEventName(eventName);
    return m;
}

VXScrollWheelSettingView::VXScrollWheelSettingView(QWidget *parent) : VXPopUpBaseView(parent)
{
    setObjectName(QStringLiteral("scrollWheelSettingView"));
}

void VXScrollWheelSettingView::setupConfig()
{
    VXPopUpBaseView::setupConfig();
    topView = VXSettingTopView::addTo(this);
    resize(kViewWidth, kViewHeight);
}

QPointF VXScrollWheelSettingView::popUpPositioning() const
{
    return model ? model->positioning() : QPointF();
}

void VXScrollWheelSettingView::updateModel(const QSharedPointer<QObject> &model)
{
    VXPopUpBaseView::updateModel(model);
    this->model = qSharedPointerObjectCast<VXScrollWheelSettingViewModel>(model);
    if (!this->model)
        return;
    keyModel = this->model->keyModel();
    setupDataSource(keyModel);
    setupOptionView();
    const QString actionKey = keyModel ? keyModel->actionKey() : QString();
    topView->showActionKey(actionKey);
    // A key that is not a wheel function (a button key from a downloaded scheme) selects none.
    VXOptionListEvents::showCurrent(optionView, optionsDic, actionKey);
}

void VXScrollWheelSettingView::setupDataSource(const std::shared_ptr<VXMouseKeyModel> &)
{
    optionsArr.clear();
    optionsDic.clear();
    // Each update makes new option objects. The array keeps their order for the rows and the
    // dictionary finds one by its action key; both hold the same objects, so a change to an option
    // shows through either.
    for (const auto &o : VXSettingOptions::wheelOptions()) {
        auto option = VXMouseOptionCVModel::isSelected(false, false, kMainOptionSelectedEvent, o.actionKey, {},
                                                       VXActionDisplayName(o.actionKey));
        optionsArr.append(option);
        optionsDic.insert(o.actionKey, option);
    }
}

void VXScrollWheelSettingView::setupOptionView()
{
    // The table and its click listener are made once and later updates only replace the rows; a
    // second listen would handle one click twice.
    if (!optionView) {
        optionView = new VXTableView(this);
        optionView->setObjectName(QStringLiteral("optionView"));
        optionView->setCanVerticalScroll(false);
        VXOptionListEvents::listen(optionView, [this](const QSharedPointer<VXMouseOptionCVModel> &option) {
            optionSelected(option);
        });
    }
    QList<QSharedPointer<QObject>> rows;
    for (const auto &option : std::as_const(optionsArr))
        rows.append(option);
    optionView->setData_Source(rows);
    // One pixel stays free at the left, right and bottom for the popup's border. At 260 x 290 the
    // list is 258 wide and 290 - 74 - 1 = 215 high.
    optionView->setGeometry(1, VXSettingTopView::kHeight, width() - 2, height() - VXSettingTopView::kHeight - 1);
}

void VXScrollWheelSettingView::optionSelected(const QSharedPointer<VXMouseOptionCVModel> &option)
{
    // The list and header change before the controller is asked for, so when controller() gives
    // null the click changes only what is shown.
    VXOptionListEvents::select(optionView, optionsArr, option);
    topView->showActionKey(option->actionKey());
    if (VXScrollWheelSettingController *c = controller())
        c->chooseAction(option->actionKey());
}

// Made on first need and then kept, as a child of this view. Until there is both an entry and a
// parent widget the result is null, which callers must check.
VXScrollWheelSettingController *VXScrollWheelSettingView::controller()
{
    if (!m_controller && keyModel && parentWidget()) {
        m_controller = new VXScrollWheelSettingController(keyModel, VXScreenServices::of(this), this);
        // The event name is read when the signal arrives, not when the connection is made, so it
        // is that of the model set at that moment.
        connect(m_controller, &VXScrollWheelSettingController::actionChanged, this, [this] {
            if (model)
                performEventWithName(model->eventName());
        });
    }
    return m_controller;
}

void VXScrollWheelSettingView::resizeEvent(QResizeEvent *event)
{
    VXPopUpBaseView::resizeEvent(event);
    topView->setGeometry(0, 0, width(), VXSettingTopView::kHeight);
    // A resize can come before the first updateModel, when there is no list yet.
    if (optionView)
        optionView->setGeometry(1, VXSettingTopView::kHeight, width() - 2, height() - VXSettingTopView::kHeight - 1);
}

void VXScrollWheelSettingView::showEvent(QShowEvent *event)
{
    VXPopUpBaseView::showEvent(event);
    // Before the popup is in its window the list has no size to scroll in.
    if (optionView)
        VXOptionListEvents::scrollToSelected(optionView);
}
