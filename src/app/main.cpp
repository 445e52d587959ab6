#include "app/VXWindow.h"
#include "cloud/VXServiceURL.h"
#include "cloud/VXUpdateTool.h"
#include "store/VXUserInfoTool.h"
#include "util/VXLog.h"

#include <QApplication>
#include <QTimer>

#include <cstdio>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("Vexlo"));
    QCoreApplication::setApplicationName(QStringLiteral("vexlo"));
    QCoreApplication::setApplicationVersion(QStringLiteral(VX_APP_VERSION));

    QString error;
    if (!VXLogConfigure(QCoreApplication::arguments(), &error))
        std::fprintf(stderr, "vexlo: %s\n", qPrintable(error));
    if (!VXServiceURL::configure(QCoreApplication::arguments(), &error))
        std::fprintf(stderr, "vexlo: %s\n", qPrintable(error));
    VXUserInfoTool::load();

    VXWindow window;
    window.show();
    // Once launching has finished (the loop runs): the update check, once per launch.
    QTimer::singleShot(0, &app, [] { VXUpdateTool::sharedVXUpdateTool()->checkForUpdates(); });
    return app.exec();
}
