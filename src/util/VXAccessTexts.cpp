/*
 * Looks up short interface texts as English and Chinese literal pairs, choosing one at each call
 * through VXIsEnglish, so no QString is kept between calls.
 */
#include "util/VXAccessTexts.h"

#include "model/VXActionKeys.h"
#include "util/VXTexts.h"

namespace {
QString pick(const char *en, const char *cn)
{
    return QString::fromUtf8(VXIsEnglish() ? en : cn);
}
} // namespace

namespace VXText {

QString controlName(quint16 usage)
{
    switch (usage) {
    case VXUsageMiddle:
        return pick("Middle button", "中键");
    case VXUsageSideUp:
        return pick("Upper side button", "侧键(上)");
    case VXUsageSideDown:
        return pick("Lower side button", "侧键(下)");
    case VXUsageMiddleScrollWheel:
        return pick("Middle scroll wheel", "中滚轮");
    case VXUsageSideScrollWheel:
        return pick("Side scroll wheel", "侧滚轮");
    default:
        // A null string marks a usage that has no name here; controlSpotName passes it on
        // unchanged when its function is empty too.
        return {};
    }
}

QString controlSpotName(quint16 usage, const QString &function)
{
    const QString control = controlName(usage);
    if (function.isEmpty())
        return control;
    // The two-argument arg fills both places in one pass, so a function text that itself contains
    // "%1" is left as it is. The Chinese pattern uses the full-width colon.
    return pick("%1: %2", "%1：%2").arg(control, function);
}

QString closePopUp() { return pick("Close", "关闭"); }
QString goBack() { return pick("Back", "返回"); }
QString chooseFile() { return pick("Choose a file", "选择文件"); }
QString chooseFolder() { return pick("Choose a folder", "选择文件夹"); }
QString popUpCover() { return pick("Close the popup", "关闭弹窗"); }
QString pressTheKeys() { return pick("Press the keys…", "请按下快捷键…"); }
QString keyCannotBeRecorded() { return pick("This key cannot be recorded", "此按键无法录制"); }

} // namespace VXText
