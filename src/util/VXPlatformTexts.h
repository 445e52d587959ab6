#pragma once
// Texts that only this desktop's realisation needs, in both languages, beside the numbered
// table of VXTexts.h.
#include <QString>

namespace VXText {

// No Bluetooth settings tool was found.
QString noBluetoothSettingsToolWasFound();

} // namespace VXText
