#pragma once
// Texts that only this desktop's realisation needs, in both languages, beside the numbered
// table of VXTexts.h.
#include <QString>

namespace VXText {

// No Bluetooth settings tool was found.
QString noBluetoothSettingsToolWasFound();

// The token stays in memory only: the keyring was not unlocked (or the session has none).
QString signedInForThisRunOnly();

// An address or path could not be opened, with the reason the system gave.
QString couldNotOpen(const QString &what, const QString &reason);

// What a function named after a macOS feature does on a Linux desktop, in the given language
// ("cn" or "en"): the applications and windows overviews, the file manager's back and forward.
// Null for every other action key.
QString linuxFunctionName(const QString &actionKey, const QString &languageCode);

} // namespace VXText
