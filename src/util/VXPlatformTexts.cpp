#include "util/VXPlatformTexts.h"

#include "util/VXTexts.h"

namespace {
QString pick(const char *en, const char *cn)
{
    return QString::fromUtf8(VXCurrentLanguage() == QLatin1String("cn") ? cn : en);
}
} // namespace

namespace VXText {

QString noBluetoothSettingsToolWasFound()
{
    return pick("No Bluetooth settings tool was found.", "未找到蓝牙设置工具");
}

} // namespace VXText
