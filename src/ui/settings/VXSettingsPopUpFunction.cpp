/*
 * Opens the button and wheel settings popups in a host widget. Each entry point works out the
 * position, builds a view model that carries an event name, and passes both model and name to
 * showSettings, which shows the popup and listens for that name. The name is the link between the
 * view that raises the event and the caller's block, so the model and the listener must get the
 * same string.
 */
#include "ui/settings/VXSettingsPopUpFunction.h"

#include "ui/kit/table/VXTableView.h"
#include "ui/services/VXViewClasses.h"
#include "ui/settings/VXMouseOptionCV.h"
#include "ui/settings/VXMouseSettingView.h"
#include "ui/settings/VXScrollWheelSettingView.h"
#include "ui/settings/VXSettingOptions.h"

namespace VXPopUpFunction {

void registerSettingsViews()
{
    // The lambda initialises a local static, so the registration runs on the first call only, even
    // when several threads call at once.
    static const bool registered = [] {
        VXRegisterViewClasses();
        VXPopUpViewRegistry::add<VXMouseSettingView>();
        VXPopUpViewRegistry::add<VXScrollWheelSettingView>();
        VXTableCellRegistry::add<VXMouseOptionCV>();
        return true;
    }();
    (void)registered;
}

namespace {
VXPopUpManager::Ptr showSettings(QWidget *host, const QSharedPointer<QObject> &model, const QString &eventName,
                                 VXPopUpManager::StatusBlock statusblock, ActionChangeBlock onActionChange)
{
    // Comes before showInView so that the view and cell classes are registered by the time the
    // popup is shown.
    registerSettingsViews();
    auto mgr = VXPopUpManager::showInView(host, model, VXPopUpAnimation::fade(), std::move(statusblock));
    // Without a manager there is nothing to listen to, and the caller gets the null pointer back.
    if (mgr) {
        mgr->addEventListenerWithName(eventName, [onActionChange = std::move(onActionChange)](const QVariant &msg) {
            if (onActionChange)
                onActionChange(msg);
        });
    }
    return mgr;
}
} // namespace

VXPopUpManager::Ptr show_mouseSettingView(QWidget *host, const std::shared_ptr<VXMouseKeyModel> &keyModel,
                                          quint16 mouseType, VXPopUpManager::StatusBlock statusblock,
                                          ActionChangeBlock onActionChange)
{
    const QPointF point = VXSettingOptions::buttonPopUpPoint(mouseType);
    const QString eventName = QStringLiteral("VXMouseSettingViewModelEvent");
    // The point is passed twice because the popup stands at the same place collapsed and widened,
    // for example at (356, 150) for VXUsageSideUp.
    auto model = VXMouseSettingViewModel::keyModel(keyModel, mouseType, point, point, eventName);
    return showSettings(host, model, eventName, std::move(statusblock), std::move(onActionChange));
}

VXPopUpManager::Ptr show_scrollWheelSettingView(QWidget *host, const std::shared_ptr<VXMouseKeyModel> &keyModel,
                                                quint16 mouseType, VXPopUpManager::StatusBlock statusblock,
                                                ActionChangeBlock onActionChange)
{
    const QString eventName = QStringLiteral("VXScrollWheelSettingViewModel");
    auto model = VXScrollWheelSettingViewModel::keyModel(keyModel, VXSettingOptions::wheelPopUpPoint(mouseType),
                                                         eventName);
    return showSettings(host, model, eventName, std::move(statusblock), std::move(onActionChange));
}

} // namespace VXPopUpFunction
