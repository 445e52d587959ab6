#include "util/VXPlatformTexts.h"

#include "util/VXTexts.h"

namespace {
QString pick(const char *en, const char *cn, const QString &languageCode = VXCurrentLanguage())
{
    return QString::fromUtf8(languageCode == QLatin1String("cn") ? cn : en);
}
} // namespace

namespace VXText {

QString noBluetoothSettingsToolWasFound()
{
    return pick("No Bluetooth settings tool was found.", "未找到蓝牙设置工具");
}

QString signedInForThisRunOnly()
{
    return pick("The keyring was not unlocked: you stay signed in only until Vexlo closes.",
                "钥匙环未解锁：关闭 Vexlo 后需要重新登录。");
}

QString couldNotOpen(const QString &what, const QString &reason)
{
    return pick("%1 could not be opened: %2", "无法打开 %1：%2").arg(what, reason);
}

QString linuxFunctionName(const QString &actionKey, const QString &languageCode)
{
    // The action keys are stored data and stay as they are; only their names change.
    static const struct {
        const char *key;
        const char *en;
        const char *cn;
    } names[] = {
        {"Launchpad", "Applications overview", "应用程序概览"},
        {"Mission Control", "Windows overview", "窗口概览"},
        {"Back", "File manager back", "文件管理器返回"},
        {"Forward", "File manager forward", "文件管理器前进"},
    };
    for (const auto &n : names)
        if (actionKey == QLatin1String(n.key))
            return pick(n.en, n.cn, languageCode);
    return QString();
}

} // namespace VXText
