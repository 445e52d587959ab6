#pragma once
// The entry points of the two settings popups.
#include "ui/kit/popup/VXPopUpFunction.h"

#include <QVariant>

#include <functional>
#include <memory>

class VXMouseKeyModel;

namespace VXPopUpFunction {

using ActionChangeBlock = std::function<void(const QVariant &msg)>;

// The button settings for the entry of a button (mouse type 3, 5 or 4), beside the button;
// onActionChange runs after each change of the function and of the kind of click.
VXPopUpManager::Ptr show_mouseSettingView(QWidget *host, const std::shared_ptr<VXMouseKeyModel> &keyModel,
                                          quint16 mouseType, VXPopUpManager::StatusBlock statusblock,
                                          ActionChangeBlock onActionChange);
// The wheel settings for the entry of a wheel (mouse type 56 or 568); onActionChange runs
// after each choice.
VXPopUpManager::Ptr show_scrollWheelSettingView(QWidget *host, const std::shared_ptr<VXMouseKeyModel> &keyModel,
                                                quint16 mouseType, VXPopUpManager::StatusBlock statusblock,
                                                ActionChangeBlock onActionChange);

// The classes of both popups, registered once (the entry points do it themselves).
void registerSettingsViews();

} // namespace VXPopUpFunction
