#include "util/VXTexts.h"

namespace {
// Commands are the same in both languages; the user copies them from the wizard.
constexpr char kReceiverRule[] = "packaging/udev/70-vexlo-receiver.rules";
constexpr char kReceiverRuleInstall[] = "sudo install -m 644 packaging/udev/70-vexlo-receiver.rules /etc/udev/rules.d/ "
                                        "&& sudo udevadm control --reload && sudo udevadm trigger";
} // namespace

namespace VXText {

QString receiverAccessHint()
{
    const QString text = VXCurrentLanguage() == QLatin1String("cn")
        ? QStringLiteral("没有打开接收器的权限。请安装 Vexlo 附带的 udev 规则 %1，命令：%2")
        : QStringLiteral("You may not open the receiver. Install the udev rule %1 shipped with Vexlo: %2");
    return text.arg(QLatin1String(kReceiverRule), QLatin1String(kReceiverRuleInstall));
}

} // namespace VXText
