// Which program opens the Bluetooth settings on each desktop, given what is installed.
#include "platform/linux/VXBluetoothSettings.h"

#include <QSet>

#include <gtest/gtest.h>

namespace {

// Runs a table of desktops and installed programs through VXBluetoothSettingsCall. The function
// asks about programs through a callback, and the callback answers from the table, so the result
// does not depend on the machine that runs the test.
TEST(BluetoothSettingsTest, TheDesktopsOwnToolFirstThenWhateverIsInstalled)
{
    const VXProgramCall gnome{"gnome-control-center", {"bluetooth"}};
    const VXProgramCall kde6{"systemsettings", {"kcm_bluetooth"}};
    const VXProgramCall kde5{"systemsettings5", {"kcm_bluetooth"}};
    const VXProgramCall blueman{"blueman-manager", {}};
    const QSet<QString> everything{"gnome-control-center", "systemsettings", "systemsettings5", "blueman-manager"};
    struct Case {
        VXDesktop desktop;
        QSet<QString> installed;
        std::optional<VXProgramCall> expected;
    };
    // The rows fix the order of fallbacks. KDE prefers systemsettings to systemsettings5, and
    // GNOME without its own tool takes blueman-manager even with systemsettings installed.
    // bluetoothctl alone gives no call.
    const Case cases[] = {
        {VXDesktop::Gnome, everything, gnome},
        {VXDesktop::Kde, everything, kde6},
        {VXDesktop::Generic, everything, blueman},
        {VXDesktop::Kde, {"systemsettings5", "gnome-control-center"}, kde5},
        {VXDesktop::Gnome, {"blueman-manager", "systemsettings"}, blueman},
        {VXDesktop::Generic, {"gnome-control-center"}, gnome},
        {VXDesktop::Kde, {"blueman-manager"}, blueman},
        {VXDesktop::Gnome, {}, std::nullopt},
        {VXDesktop::Generic, {"bluetoothctl"}, std::nullopt},
    };
    for (const Case &c : cases) {
        const auto call =
            VXBluetoothSettingsCall(c.desktop, [&](const QString &program) { return c.installed.contains(program); });
        EXPECT_EQ(call.has_value(), c.expected.has_value()) << int(c.desktop);
        // A mismatch in presence is already reported above, so the fields are read when both
        // optionals hold a value.
        if (call && c.expected) {
            EXPECT_EQ(call->program, c.expected->program) << int(c.desktop);
            EXPECT_EQ(call->arguments, c.expected->arguments) << int(c.desktop);
        }
    }
}

} // namespace
