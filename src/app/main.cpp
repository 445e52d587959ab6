#include "app/AppDelegate.h"
#include "app/VXWindow.h"
#include "cloud/VXServiceURL.h"
#include "platform/linux/VXSessionBackends.h"
#include "store/VXUserInfoTool.h"
#include "util/VXLog.h"

#include <QApplication>

#include <cstdio>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("Vexlo"));
    QCoreApplication::setApplicationName(QStringLiteral("vexlo"));
    QCoreApplication::setApplicationVersion(QStringLiteral(VX_APP_VERSION));

    VXInstallSessionBackends();

    QString error;
    if (!VXLogConfigure(QCoreApplication::arguments(), &error))
        std::fprintf(stderr, "vexlo: %s\n", qPrintable(error));
    if (!VXServiceURL::configure(QCoreApplication::arguments(), &error))
        std::fprintf(stderr, "vexlo: %s\n", qPrintable(error));
    VXUserInfoTool::load();

    VXWindow window;
    window.show();
    // Once launching has finished (the loop runs): the listener, the database, the update check.
    AppDelegate delegate;
    delegate.install(app);
    return app.exec();
}
