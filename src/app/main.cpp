#include "app/AppDelegate.h"
#include "app/VXGeometryDump.h"
#include "app/VXStartTrace.h"
#include "app/VXWindow.h"
#include "cloud/VXHttpChildTransport.h"
#include "cloud/VXServiceURL.h"
#include "platform/linux/VXFontConfigWarmup.h"
#include "platform/linux/VXSessionBackends.h"
#include "platform/linux/VXSessionBusWarmup.h"
#include "store/VXUserInfoTool.h"
#include "ui/kit/style/VXFont.h"
#include "ui/services/VXRelauncher.h"
#include "util/VXProgramStart.h"

#include <QApplication>

#include <cstdio>

#include <malloc.h>

int main(int argc, char *argv[])
{
    // A request the window hands to a child of its own (below).
    if (VXHttpChildTransport::isChildCall(argc, argv))
        return VXHttpChildTransport::serve(argc, argv);
    if (VXProgramStart::printVersion(argc, argv, "vexlo"))
        return 0;

    // Blocks of 128 KiB and more (a rendered picture, a decoded image) get pages of their own,
    // given back to the system when freed; glibc would otherwise raise this bar after the first
    // such free and keep later ones in the heap for the life of the process.
    mallopt(M_MMAP_THRESHOLD, 128 * 1024);
    // Loaded while the toolkit starts; the window's text needs it.
    VXFontConfigWarmup fonts;
    QApplication app(argc, argv);
    VXSessionBusWarmup::start();
    VXProgramStart::setApplicationNames();
    int hookExitCode = 0;
    if (VXRelauncher::runTestHooks(&hookExitCode))
        return hookExitCode;

    VXInstallSessionBackends();
    // The window's requests (the update check at start, the account and sync) go out from a
    // short-lived child: the network module, QtNetwork and OpenSSL never take up the window's
    // memory.
    VXHttpChildTransport httpChild(QCoreApplication::applicationFilePath(),
                                   {QString::fromLatin1(VXHttpChildTransport::kChildArgument)});
    VXHttpTransport::setShared(&httpChild);

    VXProgramStart::configureDiagnostics(QCoreApplication::arguments(), "vexlo");
    QString error;
    if (!VXServiceURL::configure(QCoreApplication::arguments(), &error))
        std::fprintf(stderr, "vexlo: %s\n", qPrintable(error));
    fonts.finish(); // before the first text is measured, which would load it a second time
    VXUserInfoTool::load();
    // The faces of the screen, while the session bus connects on its worker (the window's
    // first label waits for that connection, for accessibility).
    VXFont::preload();

    VXWindow window;
    VXStartTrace::install(&window);
    VXGeometryDump::install(&app);
    window.show();
    // Once the window is on screen: the listener, the database, the update check.
    AppDelegate delegate;
    // The start-up's transient blocks (fonts, the first renderings) are free by then: their
    // pages go back to the system instead of staying resident for the life of the window.
    delegate.setAfterLaunch([] { malloc_trim(0); });
    delegate.install(app, &window);
    return app.exec();
}
