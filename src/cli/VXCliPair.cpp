// pair: the pairing wizard's protocol run from a terminal, one line per step.
#include "cli/VXCli.h"
#include "engine/VXMouseListener.h"
#include "pairing/VXMatchCodeTool.h"
#include "platform/VXInterruptWatch.h"
#include "util/VXTexts.h"

#include <QEventLoop>
#include <QTimer>

#include <memory>

int VXCliPair(const QStringList &arguments)
{
    const QString cmd = QStringLiteral("pair");
    VXCliArguments a;
    int status = VXCliUsage;
    if (!VXCliRead(cmd, arguments, {}, &a, &status))
        return status;

    QTextStream &out = VXCliOut();
    // The receiver's product identifier comes from the listener, as in the window.
    VXMouseListener *listener = VXMouseListener::sharedVXMouseListener();
    listener->startMouseListenerWithEvent(false);
    QEventLoop loop;
    QTimer::singleShot(0, &loop, &QEventLoop::quit);
    loop.exec();
    if (listener->pid() == 0)
        return VXCliFailure(cmd, QStringLiteral("no Vexlo USB receiver is connected; plug it in and try again "
                                                "(a Bluetooth mouse pairs in the desktop's Bluetooth settings)"));
    out << "Receiver found: " << (listener->deviceName().isEmpty() ? QStringLiteral("Vexlo receiver") : listener->deviceName())
        << QString::asprintf(" (product id %04x).\n", unsigned(listener->pid()));
    out << "Putting the receiver into pairing mode (up to " << VXMatchCodeTool::kMaxEnterAttempts << " attempts)...\n";
    out.flush();

    VXMatchCodeTool *tool = VXMatchCodeTool::sharedVXMatchCodeTool();
    status = VXCliFailed;
    bool finished = false;
    // Ctrl-C and SIGTERM end the wait instead of the process, so that the receiver still
    // leaves pairing mode and goes back to its driver (else it stays unusable until replugged).
    const std::unique_ptr<VXInterruptWatch> guard = VXInterruptWatch::create([&] {
        VXCliFailure(cmd, QStringLiteral("interrupted; the receiver left pairing mode"));
        finished = true;
        loop.quit();
    });
    tool->beginMatchCodeReadyResult(
        [&](bool ready) {
            if (ready) {
                out << "The receiver is in pairing mode. " << VXText::pressTheLeftMiddleAndRight() << " (waiting up to "
                    << VXMatchCodeTool::kMaxPairPolls << " s)\n";
                out.flush();
                return;
            }
            if (tool->openAccessDenied())
                VXCliFailure(cmd, QStringLiteral(
                                      "you may not open the receiver. Install the udev rule shipped with Vexlo "
                                      "(70-vexlo-receiver.rules; the package does), then: sudo udevadm control "
                                      "--reload && sudo udevadm trigger, and plug the receiver in again"));
            else
                VXCliFailure(cmd, QStringLiteral("the receiver did not enter pairing mode; plug it in again and retry"));
            finished = true;
            loop.quit();
        },
        [&](bool paired) {
            if (paired) {
                out << VXText::pairingCompleted() << "\n";
                status = VXCliSuccess;
            } else {
                VXCliFailure(cmd, QStringLiteral("no mouse paired in time; switch the mouse on, keep it close to the "
                                                 "receiver and try again"));
            }
            finished = true;
            loop.quit();
        });
    // The outcome may have come at once (no receiver to open).
    if (!finished)
        loop.exec();
    // The receiver is back with its driver before the command ends.
    bool closed = false;
    tool->exitMatchCodeAndCloseDevice([&] {
        closed = true;
        loop.quit();
    });
    if (!closed)
        loop.exec();
    return status;
}
