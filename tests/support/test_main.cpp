// Test entry point: offscreen platform unless the caller chose one, a private data and
// config home per process (tests never touch the user's real files), one QApplication, and
// the session's backends registered as the application registers them (tests put doubles in
// place with VXScopedBackend).
#include "platform/linux/VXSessionBackends.h"
#include "ui/services/VXViewClasses.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QTemporaryDir>

#include <cstdlib>

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Where the sources and the built programs are, also when a test runs outside ctest.
    if (qEnvironmentVariableIsEmpty("VX_SOURCE_DIR"))
        qputenv("VX_SOURCE_DIR", VX_TEST_SOURCE_DIR);
    if (qEnvironmentVariableIsEmpty("VX_BINARY_DIR"))
        qputenv("VX_BINARY_DIR", VX_TEST_BINARY_DIR);

    QTemporaryDir home;
    if (home.isValid() && qEnvironmentVariableIsEmpty("VX_TEST_KEEP_HOME")) {
        qputenv("XDG_DATA_HOME", (home.path() + "/data").toUtf8());
        qputenv("XDG_CONFIG_HOME", (home.path() + "/config").toUtf8());
        qputenv("XDG_CACHE_HOME", (home.path() + "/cache").toUtf8());
    }

    testing::InitGoogleTest(&argc, argv);
    QApplication app(argc, argv);
    QCoreApplication::setOrganizationName("Vexlo");
    QCoreApplication::setApplicationName("vexlo-tests");
    VXInstallSessionBackends();
    // The kit's views and cells, as the window registers them before it shows anything.
    VXRegisterViewClasses();
    return RUN_ALL_TESTS();
}
