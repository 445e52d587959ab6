/*
 * Shows three numbered hints and a closing note under a back button, using the step form without
 * entries, error row or submit button. Going back fires the event name held in the model, on which
 * the popup closes.
 */
#include "ui/account/VXCaptchaHelpView.h"

#include "ui/kit/cells/VXPopUpBackCV.h"
#include "ui/kit/cells/VXPopUpDetailCV.h"
#include "ui/kit/cells/VXSpaceCV.h"
#include "ui/kit/style/VXColor.h"
#include "util/VXTexts.h"

QSharedPointer<VXCaptchaHelpViewModel> VXCaptchaHelpViewModel::eventName(const QString &eventName)
{
    auto m = QSharedPointer<VXCaptchaHelpViewModel>::create();
    m->setEventName(eventName);
    return m;
}

void VXCaptchaHelpView::setupConfig()
{
    // Creates the form that setupRows fills below, so it has to run first.
    VXAccountStepView::setupConfig();
    setObjectName(QStringLiteral("VXCaptchaHelpView"));
    // Number 2 with the text "Wait" becomes "2  Wait". The text is inserted last, so a percent
    // sign and digit inside it cannot be taken for a placeholder.
    auto numbered = [](int n, const QString &text) {
        return VXPopUpDetailCVModel::padding(40, QStringLiteral("%1  %2").arg(n).arg(text), 12,
                                             VXColor::appStyle_030406());
    };
    // The back row's event must equal the name that setupRows listens to, or back() is not
    // reached.
    setupRows({
        VXSpaceCVModel::height(24),
        VXPopUpBackCVModel::btnEvent(QStringLiteral("kBackBtnEvent")),
        VXSpaceCVModel::height(20),
        numbered(1, VXText::wrongEmailAddress()),
        VXSpaceCVModel::height(10),
        numbered(2, VXText::theReasonWhyYouHaventReceived()),
        VXSpaceCVModel::height(10),
        numbered(3, VXText::theMailServerMightMarkThe()),
        VXSpaceCVModel::height(15),
        VXPopUpDetailCVModel::padding(40, VXText::ifYouStillDontReceiveThe(), 12, VXColor::appStyle_909090()),
    });
}

void VXCaptchaHelpView::updateModel(const QSharedPointer<QObject> &model)
{
    VXAccountStepView::updateModel(model);
    // The cast yields null for a model of another type, and back() then fires nothing.
    this->model = qSharedPointerObjectCast<VXCaptchaHelpViewModel>(model);
}

void VXCaptchaHelpView::back()
{
    if (model)
        performEventWithName(model->eventName());
}
