// vexlo-agent: performs the stored button mapping in the background for the session's user.
#include "agent/VXAgent.h"
#include "engine/VXMouseListener.h"
#include "platform/linux/VXAgentLock.h"
#include "platform/linux/VXSessionBackends.h"
#include "platform/linux/VXTerminationSignals.h"
#include "util/VXAppVersion.h"
#include "util/VXLog.h"

#include <QGuiApplication>
#include <QLoggingCategory>

#include <cstdio>
#include <cstring>

int main(int argc, char *argv[])
{
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--version") == 0) {
            std::printf("vexlo-agent %s\n", VXAppVersion);
            return 0;
        }
    }
    // Without a display (a console or a bare user service) the toolkit still needs a platform.
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")
        && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // A screenshot put on the clipboard and the opening of addresses need the GUI toolkit.
    QGuiApplication app(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("Vexlo"));
    QCoreApplication::setApplicationName(QStringLiteral("vexlo"));
    QCoreApplication::setApplicationVersion(QString::fromLatin1(VXAppVersion));
    QGuiApplication::setQuitOnLastWindowClosed(false);
    // Stopped by the session: leave through the event loop, taking down what was set up.
    VXQuitOnTerminationSignals(&app);

    VXAgentLock lock;
    if (!lock.acquire()) {
        std::fprintf(stderr, "vexlo-agent: %s\n", qPrintable(lock.error()));
        return 1;
    }

    QString error;
    if (!VXLogConfigure(QCoreApplication::arguments(), &error))
        std::fprintf(stderr, "vexlo-agent: %s\n", qPrintable(error));
    // The window's line per mapping lookup would fill the journal with one line per click.
    QLoggingCategory::setFilterRules(QStringLiteral("vexlo.store.lookup=false"));

    VXInstallSessionBackends();
    VXAgent agent(VXMouseListener::sharedVXMouseListener());
    agent.start();
    return app.exec();
}
