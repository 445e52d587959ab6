#include "app/AppDelegate.h"
#include "app/VXGeometryDump.h"
#include "app/VXStartTrace.h"
#include "app/VXWindow.h"
#include "cloud/VXServiceURL.h"
#include "platform/linux/VXSessionBackends.h"
#include "store/VXUserInfoTool.h"
#include "ui/services/VXRelauncher.h"
#include "util/VXAppVersion.h"
#include "util/VXLog.h"

#include <QApplication>

#include <cstdio>
#include <cstring>

int main(int argc, char *argv[])
{
    // Answered before the toolkit starts, so it works without a display.
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--version") == 0) {
            std::printf("vexlo %s\n", VXAppVersion);
            return 0;
        }
    }

    QApplication app(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("Vexlo"));
    QCoreApplication::setApplicationName(QStringLiteral("vexlo"));
    QCoreApplication::setApplicationVersion(QString::fromLatin1(VXAppVersion));
    int hookExitCode = 0;
    if (VXRelauncher::runTestHooks(&hookExitCode))
        return hookExitCode;

    VXInstallSessionBackends();

    QString error;
    if (!VXLogConfigure(QCoreApplication::arguments(), &error))
        std::fprintf(stderr, "vexlo: %s\n", qPrintable(error));
    if (!VXServiceURL::configure(QCoreApplication::arguments(), &error))
        std::fprintf(stderr, "vexlo: %s\n", qPrintable(error));
    VXUserInfoTool::load();

    VXWindow window;
    VXStartTrace::install(&window);
    VXGeometryDump::install(&app);
    window.show();
    // Once launching has finished (the loop runs): the listener, the database, the update check.
    AppDelegate delegate;
    delegate.install(app);
    return app.exec();
}
