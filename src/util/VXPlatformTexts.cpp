/*
 * Supplies interface texts as English and Chinese pairs, built anew at each call. The language
 * comes from VXCurrentLanguage, except in linuxFunctionName, where the caller passes the code.
 * Texts with a variable part hold numbered places that arg fills after the language has been
 * chosen, so a translation may put them in another order.
 */
#include "util/VXPlatformTexts.h"

#include "util/VXTexts.h"

namespace {
// The default argument is evaluated at each call, not once, so it follows VXCurrentLanguage after
// a cache reset. Any code other than "cn" gives English.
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
    // Both values go in together; with two chained arg calls, a "%2" inside what would be taken
    // for the reason's place.
    return pick("%1 could not be opened: %2", "无法打开 %1：%2").arg(what, reason);
}

// Maps a stored action key to the name shown for it: "Back" with "cn" gives "文件管理器返回". The
// comparison is exact and case-sensitive.
QString linuxFunctionName(const QString &actionKey, const QString &languageCode)
{
    // The action keys are stored data and stay as they are; only their names change.
    static const struct {
        // Compared as Latin-1, unlike the two names, which are decoded as UTF-8; keys therefore
        // have to stay plain ASCII.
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
    // Null tells the caller that this key has no special name here.
    return QString();
}

QString connectedThroughTheReceiver() { return pick("Connected through the receiver", "已通过接收器连接"); }
QString connectedOverBluetooth() { return pick("Connected over Bluetooth", "已通过蓝牙连接"); }
QString notConnected() { return pick("Not connected", "未连接"); }

QString buttonMapping() { return pick("Button mapping", "按键映射"); }
QString mappingOn() { return pick("On", "已开启"); }
// Separate from mappingOn so that a mapping lasting just for the current login is not shown as a
// permanent one.
QString mappingOnThisSession() { return pick("On for this session", "仅本次登录开启"); }
QString mappingOff() { return pick("Off", "已关闭"); }
QString turningOn() { return pick("Turning on…", "正在开启…"); }
QString turningOff() { return pick("Turning off…", "正在关闭…"); }
QString waitingForInputAccess() { return pick("Waiting for input access", "等待输入权限"); }
QString whatIsMissing() { return pick("What is missing?", "缺少什么？"); }
QString inputAccessTitle() { return pick("Input access is missing", "缺少输入权限"); }
QString runThisCommand() { return pick("Run this command in a terminal:", "请在终端中运行以下命令："); }
QString copyCommand() { return pick("Copy command", "复制命令"); }
QString commandCopied() { return pick("Command copied", "命令已复制"); }
QString close() { return pick("Close", "关闭"); }

QString sending() { return pick("Sending…", "正在发送…"); }

QString signedInAs(const QString &email) { return pick("Signed in as %1", "已登录：%1").arg(email); }

QString exportToFile() { return pick("Export to file…", "导出到文件…"); }
QString importFromFile() { return pick("Import from file…", "从文件导入…"); }
QString exportedTo(const QString &path) { return pick("Exported to %1", "已导出到 %1").arg(path); }
QString imported() { return pick("Imported", "已导入"); }
// The reason is inserted as given and is not translated here, so its language is up to the caller.
QString importFailed(const QString &reason) { return pick("Import failed: %1", "导入失败：%1").arg(reason); }
QString exportFailed(const QString &reason) { return pick("Export failed: %1", "导出失败：%1").arg(reason); }
QString schemeFiles() { return pick("Vexlo settings", "Vexlo 设置"); }

} // namespace VXText
