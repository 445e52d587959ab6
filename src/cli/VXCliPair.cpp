// pair: the pairing wizard's protocol run from a terminal, one line per step.
#include "cli/VXCli.h"
#include "engine/VXMouseListener.h"
#include "pairing/VXMatchCodeTool.h"
#include "util/VXTexts.h"

#include <QEventLoop>
#include <QSocketNotifier>
#include <QTimer>

#include <csignal>
#include <functional>
#include <memory>
#include <fcntl.h>
#include <unistd.h>

namespace {

int g_interruptPipe = -1;

void interrupted(int)
{
    const char byte = 1;
    [[maybe_unused]] const ssize_t n = ::write(g_interruptPipe, &byte, 1);
}

// While it lives, Ctrl-C and SIGTERM end the wait instead of the process, so that the receiver
// still leaves pairing mode and goes back to its driver (else it stays unusable until replugged).
class InterruptGuard
{
public:
    explicit InterruptGuard(std::function<void()> onInterrupt)
    {
        if (::pipe2(m_pipe, O_CLOEXEC | O_NONBLOCK) != 0)
            return;
        g_interruptPipe = m_pipe[1];
        m_notifier = std::make_unique<QSocketNotifier>(m_pipe[0], QSocketNotifier::Read);
        QObject::connect(m_notifier.get(), &QSocketNotifier::activated, std::move(onInterrupt));
        struct sigaction action {};
        action.sa_handler = &interrupted;
        sigemptyset(&action.sa_mask);
        ::sigaction(SIGINT, &action, &m_oldInt);
        ::sigaction(SIGTERM, &action, &m_oldTerm);
    }
    ~InterruptGuard()
    {
        if (!m_notifier)
            return;
        ::sigaction(SIGINT, &m_oldInt, nullptr);
        ::sigaction(SIGTERM, &m_oldTerm, nullptr);
        m_notifier.reset();
        g_interruptPipe = -1;
        ::close(m_pipe[0]);
        ::close(m_pipe[1]);
    }

private:
    int m_pipe[2] = {-1, -1};
    std::unique_ptr<QSocketNotifier> m_notifier;
    struct sigaction m_oldInt {};
    struct sigaction m_oldTerm {};
};

} // namespace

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
    InterruptGuard guard([&] {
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
    tool->exitMatchCodeAndCloseDevice();
    return status;
}
