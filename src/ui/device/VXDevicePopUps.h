#pragma once
// The entry points of the main window's small popups: welcome, device missing, about and the
// reset confirmation.
#include "ui/kit/popup/VXPopUpManager.h"

#include <functional>

class QWidget;

namespace VXPopUpFunction {

using VXMessageBlock = VXPopUpManager::EventBlock;

// Closes itself after 1.0 s, then runs onDissmiss (also when a click closed it earlier).
VXPopUpManager::Ptr show_weclcomeView(QWidget *view, std::function<void()> onDissmiss);
// Closes itself when the mouse listener of the view's services matches a mouse.
VXPopUpManager::Ptr show_deviceNoConnectView(QWidget *view, VXMessageBlock onConnect, VXMessageBlock onPair,
                                             VXPopUpManager::StatusBlock statusblock);
VXPopUpManager::Ptr show_aboutView(QWidget *view, VXPopUpManager::StatusBlock statusblock);
// Either button runs its callback, then closes; the cover closes without either.
VXPopUpManager::Ptr show_restoreDefaultView(QWidget *view, VXMessageBlock onCancel, VXMessageBlock onConfirm,
                                            VXPopUpManager::StatusBlock statusblock);

// How long the welcome note stays, in seconds (1.0; tests and the gallery may change it).
double welcomeViewDuration();
void setWelcomeViewDuration(double seconds);

} // namespace VXPopUpFunction
