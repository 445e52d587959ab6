#pragma once
// Entry point of the pairing wizard.
#include "ui/kit/popup/VXPopUpFunction.h"

namespace VXPopUpFunction {

// The pairing wizard over the whole host (fade, clear cover that closes it on a click). Its
// own event "VXMatchCodeViewModelEvent" closes it.
VXPopUpManager::Ptr show_matchCodeView(QWidget *host, VXPopUpManager::StatusBlock statusblock = nullptr);

} // namespace VXPopUpFunction
