#pragma once
// Which program shows the desktop's Bluetooth settings: the running desktop's own settings
// tool first (GNOME Settings' Bluetooth panel, KDE System Settings' Bluetooth module), then the
// other desktops' tools and blueman's manager, whichever is installed.
#include "platform/linux/VXDesktopEnvironment.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

struct VXProgramCall {
    QString program;
    QStringList arguments;
    bool operator==(const VXProgramCall &o) const { return program == o.program && arguments == o.arguments; }
};

// The candidates in the order they are tried on that desktop.
QList<VXProgramCall> VXBluetoothSettingsCandidates(VXDesktop desktop);
// The first candidate whose program is installed (as the predicate says); none when no tool is.
std::optional<VXProgramCall> VXBluetoothSettingsCall(VXDesktop desktop,
                                                     const std::function<bool(const QString &)> &isInstalled);
