/*
 * Holds the English and Chinese wordings in one constant array and hands them out by number. A
 * named accessor passes its fixed number to the one-argument entry(), which adds the current
 * language and forwards to the two-argument entry(), where the range check, the choice of column
 * and the UTF-8 decoding take place. A row's position is its identity: the numbers in the row
 * comments are not read by the compiler, so moving a row silently changes what an accessor
 * returns. The array is read-only, and each call builds its QString anew.
 */
#include "util/VXTexts.h"

namespace {
// One row of the table. The fields are filled by position, English first, and both have the same
// type, so a row with its two wordings swapped still compiles and shows the wrong language. The
// pointers refer to string literals, which live as long as the program, so nothing has to be
// freed.
struct Entry {
    // Also the fallback: it is used for a language code other than "cn". It is not pure ASCII,
    // since entry 6 ends in a full-width minus.
    const char *en;
    // Used when the code is exactly "cn". It may differ from the English in meaning as well as in
    // language, so neither column can be derived from the other.
    const char *cn;
};

// Wordings are exact: trailing blanks, full-width forms and double blanks are intended.
const Entry kEntries[] = {
    /*   1 */ {"Show desktop", "显示桌面"},
    /*   2 */ {"App windows", "应用程序窗口"},
    /*   3 */ {"Play/pause", "播放/暂停"},
    /*   4 */ {"Decrease screen brightness", "调低屏幕亮度"},
    /*   5 */ {"Increase screen brightness", "调高屏幕亮度"},
    /*   6 */ {"Volume－", "调低音量"},
    /*   7 */ {"Volume+", "调高音量"},
    /*   8 */ {"Mute", "静音"},
    /*   9 */ {"Open web pages", "打开网页"},
    /*  10 */ {"Open files", "打开文件"},
    /*  11 */ {"Open folders", "打开文件夹"},
    /*  12 */ {"Screen capture", "屏幕捕捉"},
    /*  13 */ {"Full screen", "全屏"},
    /*  14 */ {"Area", "区域"},
    /*  15 */ {"Click ", "单击"},
    /*  16 */ {"Click the left button", "单击左键"},
    /*  17 */ {"Double-click the left button", "双击左键"},
    /*  18 */ {"Triple-click the left button", "三击左键"},
    /*  19 */ {"Click the right button", "右键单击"},
    /*  20 */ {"Finder forward", "Finder前进"},
    /*  21 */ {"Finder back", "Finder返回"},
    /*  22 */ {"Decrease the backlight brightness of keyboard", "调低按键亮度"},
    /*  23 */ {"Increase the backlight  brightness of keyboard", "调高按键亮度"},
    /*  24 */ {"Turn off the backlight of keyboard", "关闭按键亮度"},
    /*  25 */ {"Search", "搜索"},
    /*  26 */ {"Key combinations", "组合键"},
    /*  27 */ {"Switch between left and right button", "切换左右键"},
    /*  28 */ {"Desktop (left)", "桌面(左)"},
    /*  29 */ {"Desktop (right)", "桌面(右)"},
    /*  30 */ {"Brightness control", "亮度控制"},
    /*  31 */ {"Volume control", "音量控制"},
    /*  32 */ {"Navigate between apps", "应用程序间导航"},
    /*  33 */ {"Show/hide notifications", "显示/隐藏通知"},
    /*  34 */ {"Switch between desktops", "桌面间切换"},
    /*  35 */ {"No device is recognized.", "未 检 测 到 设 备"},
    /*  36 */ {"Make sure that the device is connected.", "请确保设备连接"},
    /*  37 */ {"Connect devices", "连接设备"},
    /*  38 */ {"About", "关于"},
    /*  39 */ {"Reset to default settings", "恢复默认"},
    /*  40 */ {"Driver", "驱动程序"},
    /*  41 */ {"middle button", "将中键设置为"},
    /*  42 */ {"side scroll wheel", "将侧滚轮设置为"},
    /*  43 */ {"middle scroll wheel", "将中滚轮设置为"},
    /*  44 */ {"side(forward) ", "将侧键(上)设置为"},
    /*  45 */ {"side(back)", "将侧键(下)设置为"},
    /*  46 */ {"Enter the location for the file", "输入文件路径"},
    /*  47 */ {"Enter the location for the folder", "输入文件夹路径"},
    /*  48 */ {"Enter the website", "输入网址"},
    /*  49 */ {"Welcome to use Vexlo driver.", "欢迎使用Vexlo驱动"},
    /*  50 */ {"Device", "设备"},
    /*  51 */ {"Name", "名称"},
    /*  52 */ {"Firmware version", "固件版本"},
    /*  53 */ {"Website:", "网址:"},
    /*  54 */ {"Software", "软件"},
    /*  55 */ {"Software version:", "软件版本:"},
    /*  56 */ {"Sign in/sign up", "登录/注册"},
    /*  57 */ {"Sign in", "登录"},
    /*  58 */ {"Sign up", "注册"},
    /*  59 */ {"Sync", "同步"},
    /*  60 */ {"None", "无"},
    /*  61 */ {"Enter custom shortcuts", "输入自定义快捷键"},
    /*  62 */ {"Save location:", "保存位置:"},
    /*  63 */ {"File", "文件"},
    /*  64 */ {"Clipboard", "剪切板"},
    /*  65 */ {"Create shortcuts:", "创建快捷键:"},
    /*  66 */ {"Cancel", "取消"},
    /*  67 */ {"OK", "确定"},
    /*  68 */ {"Resetting to default settings clears all your settings. Are you sure to continue?", "恢复默认将清空所有设置，您确定要恢复默认吗?"},
    /*  69 */ {"Connect the receiver to your computer.", "将接收器插在电脑上"},
    /*  70 */ {"Turn off the mouse", "关闭鼠标电源开关"},
    /*  71 */ {"Click the Pair button", "点击\"配对\"按钮"},
    /*  72 */ {"Turn on the mouse", "打开鼠标电源开关"},
    /*  73 */ {"Press the left, middle and right button at the same time.", "请同时按下左、中、右三键"},
    /*  74 */ {"Pair", "配对"},
    /*  75 */ {"Pairing completed.", "鼠标配对成功"},
    /*  76 */ {"Pairing failed. Please try again as follows.", "鼠标配对失败，请按照以下步骤再试一次"},
    /*  77 */ {"E-mail", "邮箱"},
    /*  78 */ {"Password", "密码"},
    /*  79 */ {"Username", "昵称"},
    /*  80 */ {"Confirm password", "再次输入密码"},
    /*  81 */ {"Forgot password", "忘记密码"},
    /*  82 */ {"Forgot password?", "忘记密码?"},
    /*  83 */ {"E-mail should not be blank.", "邮箱不能为空"},
    /*  84 */ {"Password should not be blank.", "密码不能为空"},
    /*  85 */ {"Confirm password should not be blank.", "再次输入密码不能为空"},
    /*  86 */ {"Username should not be blank.", "昵称不能为空"},
    /*  87 */ {"You will be sent an e-mail containing a verification code for account safety. ", "为了保护账号安全，我们将发送一条验证码至邮箱"},
    /*  88 */ {"Send", "发送"},
    /*  89 */ {"Verification code ", "验证码"},
    /*  90 */ {"Verify", "验证"},
    /*  91 */ {"Enter the verification code of the e-mail.", "请输入邮箱收到的验证码"},
    /*  92 */ {"Next", "下一步"},
    /*  93 */ {"Did not receive a verification code?", "没有收到验证码?"},
    /*  94 */ {"Verification code should not be blank.", "验证码不能为空"},
    /*  95 */ {"Reset your password", "重新设置密码"},
    /*  96 */ {"Complete", "完成"},
    /*  97 */ {"The passwords should be the same.", "密码不一致"},
    /*  98 */ {"The mouse has connected to your computer. No need to pair.", "鼠标已连接电脑，无需配对"},
    /*  99 */ {"Wrong email address", "邮箱地址不正确"},
    /* 100 */ {"The reason why you haven't received a verification e-mail might be delivery delays.", "验证邮件因为延迟等原因还没有发出"},
    /* 101 */ {"The mail server might mark the verification email as spam. Check the Trash in your email.", "验证邮件被接收的邮箱服务器判断为垃圾邮件，自动转 入到垃圾箱中，可以在垃圾箱中查看是否有验证邮件"},
    /* 102 */ {"If you still don't receive the email, go to verification page and click Resend or register again with a new email address.", "如果以上方式都没能找到验证邮件，可以在验证界面点击重新发送或者其他邮箱地址重新注册"},
    /* 103 */ {"Your password has been reset.", "密码修改成功"},
    /* 104 */ {"Registration completed.", "注册成功"},
    /* 105 */ {"Upload completed.", "上传成功"},
    /* 106 */ {"Upload failed.", "上传失败"},
    /* 107 */ {"Uploading", "上传中"},
    /* 108 */ {"Upload current settings", "上传当前设置"},
    /* 109 */ {"Download cloud settings", "下载云端设置"},
    /* 110 */ {"Log out", "退出登录"},
    /* 111 */ {"Change username", "修改昵称"},
    /* 112 */ {"Change password", "修改密码"},
    /* 113 */ {"Save", "保存"},
    /* 114 */ {"Old password", "旧密码"},
    /* 115 */ {"New password", "新密码"},
    /* 116 */ {"Enter new passward again", "再次输入新密码"},
    /* 117 */ {"Request failed.", "请求失败"},
    /* 118 */ {"Succeeded", "成功"},
    /* 119 */ {"Failed", "失败"},
    /* 120 */ {"Wrong signature", "签名错误"},
    /* 121 */ {"Remoting call timeout", "远程调用超时"},
    /* 122 */ {"Wrong request", "错误的请求"},
    /* 123 */ {"The request has expired.", "请求已过期"},
    /* 124 */ {"You have no permission to access.", "没有访问权限"},
    /* 125 */ {"Lack of necessary values", "缺少必要的参数"},
    /* 126 */ {"This account does not exist.", "用户不存在"},
    /* 127 */ {"Invalid account", "无效的用户"},
    /* 128 */ {"Wrong username or password", "用户名或密码错误"},
    /* 129 */ {"Login failed.", "用户登录失败"},
    /* 130 */ {"Registration fails because username might have been used.", "注册失败,昵称可能已使用"},
    /* 131 */ {"This email has been registered.", "此邮箱已被注册"},
    /* 132 */ {"The new and old password should be different.", "新旧密码相同"},
    /* 133 */ {"Your are not a member yet. Please register first.", "您不是会员,请先注册"},
    /* 134 */ {"The passwords should be the same.", "两次密码输入不一致"},
    /* 135 */ {"The verification code has expired.", "验证码已过有效期"},
    /* 136 */ {"You've requested too many codes. Please try again tomorrow.", "验证码发送次数超额,请明天再尝试"},
    /* 137 */ {"Wrong verification code ", "验证码错误"},
    /* 138 */ {"You have verified the account. No need to verify again.", "您已验证,无需重复"},
    /* 139 */ {"Wrong verification code: please enter the one you've verified successfully.", "验证码错误:请填写您当时核对成功的验证码"},
    /* 140 */ {"Enter the correct email address", "请填写正确的邮箱地址"},
    /* 141 */ {"Ready to pair", "准备配对"},
    /* 142 */ {"Pairing completed.", "配对完成"},
    /* 143 */ {"Pairing failed. Please try again.", "配对失败"},
    /* 144 */ {"Synced", "同步成功"},
    /* 145 */ {"Sync failed.", "同步失败"},
    /* 146 */ {"This account did not upload solution.", "该账号未上传方案"},
    /* 147 */ {"An updated version is available. Please click and download.", "发现新版本，点击下载"},
};

// The array takes its size from its rows, so this ties it to the constant that entry() checks
// against: a 148th row without a raised kEntryCount stops the build. It guards the count and not
// the order; two exchanged rows still pass.
static_assert(sizeof(kEntries) / sizeof(kEntries[0]) == VXText::kEntryCount);
} // namespace

namespace VXText {

// Picks the row by number and the column by code, without consulting the process's language, so a
// caller can ask for either wording at any time.
QString entry(int n, const QString &languageCode)
{
    // Tested before the array is touched: 0 would read index -1 and 148 would read index 147, one
    // past the last row. A number out of range gives a null QString, which shows as empty text and
    // raises no error.
    if (n < 1 || n > kEntryCount)
        return QString();
    // Entries count from 1 and the array from 0, so entry 35 is kEntries[34] and entry 147 is
    // kEntries[146], the last row.
    const Entry &e = kEntries[n - 1];
    // The comparison is exact and case-sensitive: "cn" selects Chinese, while "CN", "zh" or an
    // empty code gives English. Both columns need the UTF-8 decoding, because a Latin-1 reading
    // would also garble the full-width minus of English entry 6.
    return QString::fromUtf8(languageCode == QLatin1String("cn") ? e.cn : e.en);
}

// The form the accessors below use. It adds no check of its own, so a number out of range gives a
// null string here too.
QString entry(int n)
{
    return entry(n, VXCurrentLanguage());
}

// From here on, the number in each body must agree with the row's position in the table and with
// the comment beside the declaration. The compiler checks none of this, so a wrong number shows up
// only as a wrong caption.
QString showDesktop() { return entry(1); }
QString appWindows() { return entry(2); }
QString playPause() { return entry(3); }
QString decreaseScreenBrightness() { return entry(4); }
QString increaseScreenBrightness() { return entry(5); }
// The name does not tell the direction: this is the wording for turning the volume down, in
// Chinese "调低音量", and volume7() is its counterpart for turning it up.
QString volume() { return entry(6); }
// A number at the end of an accessor's name is its entry number, here 7, and keeps it apart from
// an accessor that would otherwise have the same name. The same holds for 82, 134 and 142.
QString volume7() { return entry(7); }
QString mute() { return entry(8); }
QString openWebPages() { return entry(9); }
QString openFiles() { return entry(10); }
QString openFolders() { return entry(11); }
QString screenCapture() { return entry(12); }
QString fullScreen() { return entry(13); }
QString area() { return entry(14); }
// The English ends in a blank and the Chinese does not, so code that joins or compares this text
// sees a different ending in each language.
QString click() { return entry(15); }
QString clickTheLeftButton() { return entry(16); }
QString doubleClickTheLeftButton() { return entry(17); }
QString tripleClickTheLeftButton() { return entry(18); }
QString clickTheRightButton() { return entry(19); }
// Both languages name the macOS Finder here and in finderBack(). The wording for a Linux file
// manager comes from linuxFunctionName() in VXPlatformTexts.h.
QString finderForward() { return entry(20); }
QString finderBack() { return entry(21); }
QString decreaseTheBacklightBrightnessOfKeyboard() { return entry(22); }
QString increaseTheBacklightBrightnessOfKeyboard() { return entry(23); }
QString turnOffTheBacklightOfKeyboard() { return entry(24); }
QString search() { return entry(25); }
QString keyCombinations() { return entry(26); }
QString switchBetweenLeftAndRightButton() { return entry(27); }
QString desktopLeft() { return entry(28); }
QString desktopRight() { return entry(29); }
QString brightnessControl() { return entry(30); }
QString volumeControl() { return entry(31); }
QString navigateBetweenApps() { return entry(32); }
QString showHideNotifications() { return entry(33); }
QString switchBetweenDesktops() { return entry(34); }
// The Chinese wording has a blank between its characters, so a search for the unspaced phrase does
// not find this row.
QString noDeviceIsRecognized() { return entry(35); }
QString makeSureThatTheDeviceIs() { return entry(36); }
QString connectDevices() { return entry(37); }
QString about() { return entry(38); }
QString resetToDefaultSettings() { return entry(39); }
QString driver() { return entry(40); }
// Entries 41 to 45 are bare nouns in English, but in Chinese they are the start of a sentence,
// "set the middle button to", which the chosen function completes. A layout that puts something
// else after the caption would read wrongly in Chinese.
QString middleButton() { return entry(41); }
QString sideScrollWheel() { return entry(42); }
QString middleScrollWheel() { return entry(43); }
// English tells the two side buttons apart as forward and back, Chinese as upper and lower. This
// English wording also ends in a blank.
QString sideForward() { return entry(44); }
QString sideBack() { return entry(45); }
QString enterTheLocationForTheFile() { return entry(46); }
QString enterTheLocationForTheFolder() { return entry(47); }
QString enterTheWebsite() { return entry(48); }
QString welcomeToUseVexloDriver() { return entry(49); }
QString device() { return entry(50); }
QString name() { return entry(51); }
QString firmwareVersion() { return entry(52); }
// The colon belongs to the text in both languages, as it does in entries 55, 62 and 65, so a
// caller that adds its own would show two.
QString website() { return entry(53); }
QString software() { return entry(54); }
QString softwareVersion() { return entry(55); }
QString signInSignUp() { return entry(56); }
QString signIn() { return entry(57); }
QString signUp() { return entry(58); }
QString sync() { return entry(59); }
QString none() { return entry(60); }
QString enterCustomShortcuts() { return entry(61); }
QString saveLocation() { return entry(62); }
QString file() { return entry(63); }
QString clipboard() { return entry(64); }
QString createShortcuts() { return entry(65); }
QString cancel() { return entry(66); }
QString ok() { return entry(67); }
QString resettingToDefaultSettingsClearsAll() { return entry(68); }
QString connectTheReceiverToYourComputer() { return entry(69); }
QString turnOffTheMouse() { return entry(70); }
// Quotes the caption of the button, entry 74, within its own sentence. If the wording of pair()
// changes, this row has to change with it in both languages.
QString clickThePairButton() { return entry(71); }
QString turnOnTheMouse() { return entry(72); }
QString pressTheLeftMiddleAndRight() { return entry(73); }
QString pair() { return entry(74); }
// Shares its English with pairingCompleted142(), but the Chinese here speaks of the mouse and the
// other does not. Merging the two would change what Chinese users see.
QString pairingCompleted() { return entry(75); }
// Ends in "as follows" and so needs the steps shown after it; pairingFailedPleaseTryAgain() is the
// wording that stands alone.
QString pairingFailedPleaseTryAgainAs() { return entry(76); }
QString eMail() { return entry(77); }
QString password() { return entry(78); }
// The Chinese says nickname ("昵称"), as entries 86, 111 and 130 do, whereas the login error in
// entry 128 uses the word for a user name.
QString username() { return entry(79); }
QString confirmPassword() { return entry(80); }
QString forgotPassword() { return entry(81); }
// Differs from forgotPassword() by the question mark alone, in both languages.
QString forgotPassword82() { return entry(82); }
QString eMailShouldNotBeBlank() { return entry(83); }
QString passwordShouldNotBeBlank() { return entry(84); }
QString confirmPasswordShouldNotBeBlank() { return entry(85); }
QString usernameShouldNotBeBlank() { return entry(86); }
QString youWillBeSentAnE() { return entry(87); }
QString send() { return entry(88); }
// The English ends in a blank, as do entries 87 and 137; the Chinese wordings do not.
QString verificationCode() { return entry(89); }
QString verify() { return entry(90); }
QString enterTheVerificationCodeOfThe() { return entry(91); }
QString next() { return entry(92); }
QString didNotReceiveAVerificationCode() { return entry(93); }
QString verificationCodeShouldNotBeBlank() { return entry(94); }
QString resetYourPassword() { return entry(95); }
QString complete() { return entry(96); }
// The English states the rule and the Chinese the failure, "passwords do not match". Entry 134 has
// the same English but a longer Chinese wording, so the two are not interchangeable.
QString thePasswordsShouldBeTheSame() { return entry(97); }
QString theMouseHasConnectedToYour() { return entry(98); }
QString wrongEmailAddress() { return entry(99); }
QString theReasonWhyYouHaventReceived() { return entry(100); }
QString theMailServerMightMarkThe() { return entry(101); }
// The Chinese opens with "if the ways above did not help", so this text relies on entries 100 and
// 101 being shown before it.
QString ifYouStillDontReceiveThe() { return entry(102); }
QString yourPasswordHasBeenReset() { return entry(103); }
QString registrationCompleted() { return entry(104); }
QString uploadCompleted() { return entry(105); }
QString uploadFailed() { return entry(106); }
QString uploading() { return entry(107); }
QString uploadCurrentSettings() { return entry(108); }
QString downloadCloudSettings() { return entry(109); }
QString logOut() { return entry(110); }
QString changeUsername() { return entry(111); }
QString changePassword() { return entry(112); }
QString save() { return entry(113); }
QString oldPassword() { return entry(114); }
QString newPassword() { return entry(115); }
QString enterNewPasswardAgain() { return entry(116); }
QString requestFailed() { return entry(117); }
QString succeeded() { return entry(118); }
QString failed() { return entry(119); }
QString wrongSignature() { return entry(120); }
QString remotingCallTimeout() { return entry(121); }
QString wrongRequest() { return entry(122); }
QString theRequestHasExpired() { return entry(123); }
QString youHaveNoPermissionToAccess() { return entry(124); }
QString lackOfNecessaryValues() { return entry(125); }
QString thisAccountDoesNotExist() { return entry(126); }
QString invalidAccount() { return entry(127); }
QString wrongUsernameOrPassword() { return entry(128); }
QString loginFailed() { return entry(129); }
QString registrationFailsBecauseUsernameMightHave() { return entry(130); }
QString thisEmailHasBeenRegistered() { return entry(131); }
// In Chinese this says that the old and new passwords are the same, so it fits as an error message
// but not as a hint shown in advance.
QString theNewAndOldPasswordShould() { return entry(132); }
QString yourAreNotAMemberYet() { return entry(133); }
QString thePasswordsShouldBeTheSame134() { return entry(134); }
QString theVerificationCodeHasExpired() { return entry(135); }
QString youveRequestedTooManyCodesPlease() { return entry(136); }
QString wrongVerificationCode() { return entry(137); }
QString youHaveVerifiedTheAccountNo() { return entry(138); }
QString wrongVerificationCodePleaseEnterThe() { return entry(139); }
QString enterTheCorrectEmailAddress() { return entry(140); }
QString readyToPair() { return entry(141); }
QString pairingCompleted142() { return entry(142); }
QString pairingFailedPleaseTryAgain() { return entry(143); }
QString synced() { return entry(144); }
QString syncFailed() { return entry(145); }
QString thisAccountDidNotUploadSolution() { return entry(146); }
// The highest number in use, equal to kEntryCount. A new text goes after it as row 148, together
// with a raised count, a declaration in VXTexts.h and an accessor here; inserting it earlier would
// shift the rows behind it away from their accessors.
QString anUpdatedVersionIsAvailablePlease() { return entry(147); }

} // namespace VXText
