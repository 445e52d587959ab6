// vexlo-agent: performs the stored button mapping in the background for the session's user.
#include "agent/VXAgent.h"
#include "engine/VXMouseListener.h"
#include "platform/linux/VXAgentLock.h"
#include "platform/linux/VXSessionBackends.h"
#include "platform/linux/VXTerminationSignals.h"
#include "util/VXProgramStart.h"

#include <QGuiApplication>

#include <cstdio>

int main(int argc, char *argv[])
{
    if (VXProgramStart::printVersion(argc, argv, "vexlo-agent"))
        return 0;
    // Without a display (a console or a bare user service) the toolkit still needs a platform.
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")
        && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // A screenshot put on the clipboard and the opening of addresses need the GUI toolkit.
    QGuiApplication app(argc, argv);
    VXProgramStart::setApplicationNames();
    QGuiApplication::setQuitOnLastWindowClosed(false);
    // Stopped by the session: leave through the event loop, taking down what was set up.
    VXQuitOnTerminationSignals(&app);

    VXAgentLock lock;
    if (!lock.acquire()) {
        std::fprintf(stderr, "vexlo-agent: %s\n", qPrintable(lock.error()));
        return 1;
    }

    VXProgramStart::configureDiagnostics(QCoreApplication::arguments(), "vexlo-agent");

    VXInstallSessionBackends();
    VXAgent agent(VXMouseListener::sharedVXMouseListener());
    agent.start();
    return app.exec();
}
