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

// How the mouse is connected now, shown beside its picture.
QString connectedThroughTheReceiver();
QString connectedOverBluetooth();
QString notConnected();

// The switch of the mapping agent in the window.
QString buttonMapping();        // the switch's caption
QString mappingOn();            // the agent runs and starts with the session
QString mappingOnThisSession(); // runs, but will not start with the next session
QString mappingOff();
QString turningOn();
QString turningOff();
QString waitingForInputAccess();
QString whatIsMissing();        // the link that opens the details
QString inputAccessTitle();
QString runThisCommand();
QString copyCommand();
QString commandCopied();
QString close();

// A form's button while its request is on its way.
QString sending();

// The account page's line with the signed-in e-mail address.
QString signedInAs(const QString &email);

// Import and export of the settings scheme through a file.
QString exportToFile();
QString importFromFile();
QString exportedTo(const QString &path);
QString imported();
QString importFailed(const QString &reason);
QString exportFailed(const QString &reason);
QString schemeFiles(); // the file dialog's filter name

} // namespace VXText
