#include "platform/linux/VXBluetoothSettings.h"

namespace {
const VXProgramCall kGnome{QStringLiteral("gnome-control-center"), {QStringLiteral("bluetooth")}};
// Plasma 6 and Plasma 5 name the program differently; the module is the same.
const VXProgramCall kKde6{QStringLiteral("systemsettings"), {QStringLiteral("kcm_bluetooth")}};
const VXProgramCall kKde5{QStringLiteral("systemsettings5"), {QStringLiteral("kcm_bluetooth")}};
const VXProgramCall kBlueman{QStringLiteral("blueman-manager"), {}};
} // namespace

QList<VXProgramCall> VXBluetoothSettingsCandidates(VXDesktop desktop)
{
    switch (desktop) {
    case VXDesktop::Gnome:
        return {kGnome, kBlueman, kKde6, kKde5};
    case VXDesktop::Kde:
        return {kKde6, kKde5, kBlueman, kGnome};
    case VXDesktop::Generic:
        break;
    }
    // Other desktops mostly ship blueman; a full GNOME or KDE settings tool comes after it.
    return {kBlueman, kGnome, kKde6, kKde5};
}

std::optional<VXProgramCall> VXBluetoothSettingsCall(VXDesktop desktop,
                                                     const std::function<bool(const QString &)> &isInstalled)
{
    for (const VXProgramCall &call : VXBluetoothSettingsCandidates(desktop)) {
        if (isInstalled(call.program))
            return call;
    }
    return std::nullopt;
}
