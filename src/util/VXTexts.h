#pragma once
// The bilingual texts of the application: one compiled-in table, one accessor per entry.
// The language ("cn" or "en") is decided once per process from the preferred languages.
#include <QString>
#include <QStringList>

// "cn" or "en"; decided on first use and kept for the life of the process.
QString VXCurrentLanguage();
// True when the language is "en" (its own cache, same rule).
bool VXIsEnglish();

// The language code the rule gives for a list of preferred languages (first element decides).
QString VXLanguageCodeForPreferredLanguages(const QStringList &preferred);
// The preferred-language list: the "AppleLanguages" user default when set, else the
// system's UI languages in BCP 47 form with script (zh_CN -> zh-Hans-CN).
QStringList VXPreferredLanguages();
// Forgets both cached decisions (tests only).
void VXResetLanguageCacheForTesting();

namespace VXText {

constexpr int kEntryCount = 147;
// The wording of entry n (1-based, as numbered in the table) in the given language code.
QString entry(int n, const QString &languageCode);
// The wording of entry n in the current language.
QString entry(int n);

QString showDesktop(); // 1: Show desktop
QString appWindows(); // 2: App windows
QString playPause(); // 3: Play/pause
QString decreaseScreenBrightness(); // 4: Decrease screen brightness
QString increaseScreenBrightness(); // 5: Increase screen brightness
QString volume(); // 6: Volume－
QString volume7(); // 7: Volume+
QString mute(); // 8: Mute
QString openWebPages(); // 9: Open web pages
QString openFiles(); // 10: Open files
QString openFolders(); // 11: Open folders
QString screenCapture(); // 12: Screen capture
QString fullScreen(); // 13: Full screen
QString area(); // 14: Area
QString click(); // 15: Click 
QString clickTheLeftButton(); // 16: Click the left button
QString doubleClickTheLeftButton(); // 17: Double-click the left button
QString tripleClickTheLeftButton(); // 18: Triple-click the left button
QString clickTheRightButton(); // 19: Click the right button
QString finderForward(); // 20: Finder forward
QString finderBack(); // 21: Finder back
QString decreaseTheBacklightBrightnessOfKeyboard(); // 22: Decrease the backlight brightness of keyboard
QString increaseTheBacklightBrightnessOfKeyboard(); // 23: Increase the backlight  brightness of keyboard
QString turnOffTheBacklightOfKeyboard(); // 24: Turn off the backlight of keyboard
QString search(); // 25: Search
QString keyCombinations(); // 26: Key combinations
QString switchBetweenLeftAndRightButton(); // 27: Switch between left and right button
QString desktopLeft(); // 28: Desktop (left)
QString desktopRight(); // 29: Desktop (right)
QString brightnessControl(); // 30: Brightness control
QString volumeControl(); // 31: Volume control
QString navigateBetweenApps(); // 32: Navigate between apps
QString showHideNotifications(); // 33: Show/hide notifications
QString switchBetweenDesktops(); // 34: Switch between desktops
QString noDeviceIsRecognized(); // 35: No device is recognized.
QString makeSureThatTheDeviceIs(); // 36: Make sure that the device is connected.
QString connectDevices(); // 37: Connect devices
QString about(); // 38: About
QString resetToDefaultSettings(); // 39: Reset to default settings
QString driver(); // 40: Driver
QString middleButton(); // 41: middle button
QString sideScrollWheel(); // 42: side scroll wheel
QString middleScrollWheel(); // 43: middle scroll wheel
QString sideForward(); // 44: side(forward) 
QString sideBack(); // 45: side(back)
QString enterTheLocationForTheFile(); // 46: Enter the location for the file
QString enterTheLocationForTheFolder(); // 47: Enter the location for the folder
QString enterTheWebsite(); // 48: Enter the website
QString welcomeToUseVexloDriver(); // 49: Welcome to use Vexlo driver.
QString device(); // 50: Device
QString name(); // 51: Name
QString firmwareVersion(); // 52: Firmware version
QString website(); // 53: Website:
QString software(); // 54: Software
QString softwareVersion(); // 55: Software version:
QString signInSignUp(); // 56: Sign in/sign up
QString signIn(); // 57: Sign in
QString signUp(); // 58: Sign up
QString sync(); // 59: Sync
QString none(); // 60: None
QString enterCustomShortcuts(); // 61: Enter custom shortcuts
QString saveLocation(); // 62: Save location:
QString file(); // 63: File
QString clipboard(); // 64: Clipboard
QString createShortcuts(); // 65: Create shortcuts:
QString cancel(); // 66: Cancel
QString ok(); // 67: OK
QString resettingToDefaultSettingsClearsAll(); // 68: Resetting to default settings clears all your settings. Are you sure to continue?
QString connectTheReceiverToYourComputer(); // 69: Connect the receiver to your computer.
QString turnOffTheMouse(); // 70: Turn off the mouse
QString clickThePairButton(); // 71: Click the Pair button
QString turnOnTheMouse(); // 72: Turn on the mouse
QString pressTheLeftMiddleAndRight(); // 73: Press the left, middle and right button at the same time.
QString pair(); // 74: Pair
QString pairingCompleted(); // 75: Pairing completed.
QString pairingFailedPleaseTryAgainAs(); // 76: Pairing failed. Please try again as follows.
QString eMail(); // 77: E-mail
QString password(); // 78: Password
QString username(); // 79: Username
QString confirmPassword(); // 80: Confirm password
QString forgotPassword(); // 81: Forgot password
QString forgotPassword82(); // 82: Forgot password?
QString eMailShouldNotBeBlank(); // 83: E-mail should not be blank.
QString passwordShouldNotBeBlank(); // 84: Password should not be blank.
QString confirmPasswordShouldNotBeBlank(); // 85: Confirm password should not be blank.
QString usernameShouldNotBeBlank(); // 86: Username should not be blank.
QString youWillBeSentAnE(); // 87: You will be sent an e-mail containing a verification code for account safety. 
QString send(); // 88: Send
QString verificationCode(); // 89: Verification code 
QString verify(); // 90: Verify
QString enterTheVerificationCodeOfThe(); // 91: Enter the verification code of the e-mail.
QString next(); // 92: Next
QString didNotReceiveAVerificationCode(); // 93: Did not receive a verification code?
QString verificationCodeShouldNotBeBlank(); // 94: Verification code should not be blank.
QString resetYourPassword(); // 95: Reset your password
QString complete(); // 96: Complete
QString thePasswordsShouldBeTheSame(); // 97: The passwords should be the same.
QString theMouseHasConnectedToYour(); // 98: The mouse has connected to your computer. No need to pair.
QString wrongEmailAddress(); // 99: Wrong email address
QString theReasonWhyYouHaventReceived(); // 100: The reason why you haven't received a verification e-mail might be delivery delays.
QString theMailServerMightMarkThe(); // 101: The mail server might mark the verification email as spam. Check the Trash in your email.
QString ifYouStillDontReceiveThe(); // 102: If you still don't receive the email, go to verification page and click Resend or register again with a new email address.
QString yourPasswordHasBeenReset(); // 103: Your password has been reset.
QString registrationCompleted(); // 104: Registration completed.
QString uploadCompleted(); // 105: Upload completed.
QString uploadFailed(); // 106: Upload failed.
QString uploading(); // 107: Uploading
QString uploadCurrentSettings(); // 108: Upload current settings
QString downloadCloudSettings(); // 109: Download cloud settings
QString logOut(); // 110: Log out
QString changeUsername(); // 111: Change username
QString changePassword(); // 112: Change password
QString save(); // 113: Save
QString oldPassword(); // 114: Old password
QString newPassword(); // 115: New password
QString enterNewPasswardAgain(); // 116: Enter new passward again
QString requestFailed(); // 117: Request failed.
QString succeeded(); // 118: Succeeded
QString failed(); // 119: Failed
QString wrongSignature(); // 120: Wrong signature
QString remotingCallTimeout(); // 121: Remoting call timeout
QString wrongRequest(); // 122: Wrong request
QString theRequestHasExpired(); // 123: The request has expired.
QString youHaveNoPermissionToAccess(); // 124: You have no permission to access.
QString lackOfNecessaryValues(); // 125: Lack of necessary values
QString thisAccountDoesNotExist(); // 126: This account does not exist.
QString invalidAccount(); // 127: Invalid account
QString wrongUsernameOrPassword(); // 128: Wrong username or password
QString loginFailed(); // 129: Login failed.
QString registrationFailsBecauseUsernameMightHave(); // 130: Registration fails because username might have been used.
QString thisEmailHasBeenRegistered(); // 131: This email has been registered.
QString theNewAndOldPasswordShould(); // 132: The new and old password should be different.
QString yourAreNotAMemberYet(); // 133: Your are not a member yet. Please register first.
QString thePasswordsShouldBeTheSame134(); // 134: The passwords should be the same.
QString theVerificationCodeHasExpired(); // 135: The verification code has expired.
QString youveRequestedTooManyCodesPlease(); // 136: You've requested too many codes. Please try again tomorrow.
QString wrongVerificationCode(); // 137: Wrong verification code 
QString youHaveVerifiedTheAccountNo(); // 138: You have verified the account. No need to verify again.
QString wrongVerificationCodePleaseEnterThe(); // 139: Wrong verification code: please enter the one you've verified successfully.
QString enterTheCorrectEmailAddress(); // 140: Enter the correct email address
QString readyToPair(); // 141: Ready to pair
QString pairingCompleted142(); // 142: Pairing completed.
QString pairingFailedPleaseTryAgain(); // 143: Pairing failed. Please try again.
QString synced(); // 144: Synced
QString syncFailed(); // 145: Sync failed.
QString thisAccountDidNotUploadSolution(); // 146: This account did not upload solution.
QString anUpdatedVersionIsAvailablePlease(); // 147: An updated version is available. Please click and download.

// Texts of the Linux utility that the numbered table does not hold.
// The pairing wizard's line when the receiver may not be opened: names the udev rule shipped
// in packaging/udev and the command that installs it.
QString receiverAccessHint();

} // namespace VXText
