// The longest stall of the window's thread (the time its event loop could not turn) while the
// window's slow work goes on: pairing opening and closing the receiver (simulated under
// umockdev, with a transfer under way when it closes), a screenshot through the desktop portal
// (a stand-in on a private session bus), and 2,000 keys typed into the button settings popup's
// detail field. Each stall is also given without the time the thread waited for a CPU (from the
// kernel's scheduler statistics), which tells the window's own blocking from a busy machine (also each key's own time, the CPU time of all of them, and whether the last
// text is in the database once the popup has closed). Runs itself again inside
// dbus-run-session and umockdev-wrapper. Arguments are ignored (scripts/bench passes those of
// the Google Benchmark programs).
#include "pairing/VXSimulatedReceiver.h" // umockdev before Qt

#include "engine/VXMouseListener.h"
#include "fakes/VXFakeEngineDevices.h"
#include "fakes/VXFakeInputAccess.h"
#include "model/VXActionKeys.h"
#include "pairing/VXMatchCodeTool.h"
#include "platform/VXBackend.h"
#include "platform/VXInputAccess.h"
#include "platform/linux/VXLinuxScreenCapture.h"
#include "platform/linux/VXSessionBackends.h"
#include "store/VXMouseKeyModel.h"
#include "store/VXMouseStoreMgr.h"
#include "store/VXStore.h"
#include "store/db/VXObjectStore.h"
#include "ui/kit/popup/VXPopUpManager.h"
#include "ui/kit/style/VXFont.h"
#include "ui/services/VXScreenServices.h"
#include "ui/settings/VXSettingsPopUpFunction.h"

#include <QApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <QUrl>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <functional>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

namespace {

constexpr int kTargetMs = 16;
constexpr int kKeys = 2000;

double cpuSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

// Runs this program again inside a private session bus and umockdev-wrapper unless it is.
void ensureEnvironment(char **argv)
{
    if (qEnvironmentVariableIsSet("VX_STALL_PROBE_INNER"))
        return;
    setenv("VX_STALL_PROBE_INNER", "1", 1);
    std::vector<char *> args{const_cast<char *>("dbus-run-session"), const_cast<char *>("--"),
                             const_cast<char *>("umockdev-wrapper"), argv[0], nullptr};
    ::execvp("dbus-run-session", args.data());
    std::perror("stall_probe_bench: dbus-run-session");
    std::exit(1);
}

// The longest time between two turns of the event loop, from a 1 ms timer; and the longest such
// time less what the thread spent waiting for a CPU meanwhile (the second figure of
// /proc/thread-self/schedstat), which is what the thread itself blocked or worked.
class StallProbe : public QObject
{
public:
    StallProbe()
    {
        m_timer.setTimerType(Qt::PreciseTimer);
        m_timer.setInterval(1);
        connect(&m_timer, &QTimer::timeout, this, [this] { tick(); });
        m_schedstat = ::open("/proc/thread-self/schedstat", O_RDONLY | O_CLOEXEC);
    }
    ~StallProbe() override
    {
        if (m_schedstat >= 0)
            ::close(m_schedstat);
    }
    void start()
    {
        m_longestNs = 0;
        m_longestEndNs = 0;
        m_longestBlockedNs = 0;
        m_clock.start();
        m_last = 0;
        m_lastWaitNs = cpuWaitNs();
        m_timer.start();
    }
    double stopMs()
    {
        tick();
        m_timer.stop();
        return double(m_longestNs) / 1e6;
    }
    // The longest stall of the last run less the waits for a CPU within it.
    double blockedMs() const { return double(m_longestBlockedNs) / 1e6; }

    // When the longest stall ended, in ms from the start.
    double longestEndedAtMs() const { return double(m_longestEndNs) / 1e6; }

private:
    // Nanoseconds this thread has waited on a run queue (0 where the kernel does not tell).
    qint64 cpuWaitNs() const
    {
        char buffer[128];
        const ssize_t n = m_schedstat >= 0 ? ::pread(m_schedstat, buffer, sizeof buffer - 1, 0) : -1;
        if (n <= 0)
            return 0;
        buffer[n] = 0;
        unsigned long long running = 0, waiting = 0;
        return std::sscanf(buffer, "%llu %llu", &running, &waiting) == 2 ? qint64(waiting) : 0;
    }
    void tick()
    {
        const qint64 now = m_clock.nsecsElapsed();
        const qint64 wait = cpuWaitNs();
        if (now - m_last > m_longestNs) {
            m_longestNs = now - m_last;
            m_longestEndNs = now;
        }
        m_longestBlockedNs = std::max(m_longestBlockedNs, (now - m_last) - (wait - m_lastWaitNs));
        m_last = now;
        m_lastWaitNs = wait;
    }
    QTimer m_timer;
    QElapsedTimer m_clock;
    qint64 m_last = 0;
    qint64 m_longestNs = 0;
    qint64 m_longestEndNs = 0;
    qint64 m_longestBlockedNs = 0;
    qint64 m_lastWaitNs = 0;
    int m_schedstat = -1;
};

bool waitUntil(const std::function<bool()> &condition, int timeoutMs)
{
    QElapsedTimer clock;
    clock.start();
    while (!condition()) {
        if (clock.elapsed() > timeoutMs)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        QThread::usleep(200);
    }
    return true;
}

// Runs work from the event loop, so that the probe sees the time it takes.
void fromLoop(std::function<void()> work)
{
    QTimer::singleShot(0, qApp, std::move(work));
}

// The verdict is on the stall as the clock saw it; a stall that only a busy machine's scheduler
// made longer says so.
void report(const char *what, double longestMs, double blockedMs, const QString &extra = QString())
{
    const char *verdict = longestMs <= kTargetMs ? "met"
        : blockedMs <= kTargetMs                 ? "met once waits for a CPU are taken out"
                                                 : "MISSED";
    std::printf("%-58s longest stall %7.1f ms, %.1f ms without waits for a CPU (target <= %d): %s%s\n", what,
                longestMs, blockedMs, kTargetMs, verdict, qPrintable(extra));
    std::fflush(stdout);
}

// The runs' own figures, for the spread.
QString perRun(const std::vector<double> &runs)
{
    QStringList parts;
    for (double r : runs)
        parts << QString::number(r, 'f', 1);
    return QStringLiteral("; runs: ") + parts.join(QLatin1Char(' '));
}

// Pairing runs to the end, then the wizard closes; and the wizard closes while a transfer waits
// for a receiver that does not answer (the worst case for the close).
void probePairing(StallProbe &probe)
{
    constexpr uint16_t kPid = 0x4011;
    vxtest::SimulatedReceiver receiver;
    if (!receiver.plugIn(VX_VENDOR_ID, kPid)) {
        std::printf("pairing: the simulated receiver could not be plugged in\n");
        return;
    }
    VXMouseListener::sharedVXMouseListener()->setPid(kPid);
    VXMatchCodeTool *tool = VXMatchCodeTool::sharedVXMatchCodeTool();
    tool->setTickInterval(0.02);

    std::vector<double> runs, blocked;
    for (int run = 0; run < 5; ++run) {
        probe.start();
        bool finished = false, closed = false;
        fromLoop([&] {
            tool->beginMatchCodeReadyResult([&](bool ok) { finished = finished || !ok; }, [&](bool) { finished = true; });
        });
        const bool ended = waitUntil([&] { return finished; }, 10000);
        fromLoop([&] { tool->exitMatchCodeAndCloseDevice([&] { closed = true; }); });
        waitUntil([&] { return closed; }, 10000);
        runs.push_back(probe.stopMs());
        blocked.push_back(probe.blockedMs());
        if (!ended)
            std::printf("pairing: run %d did not end\n", run);
    }
    report("pairing: open, pair, close (5 runs)", *std::max_element(runs.begin(), runs.end()),
           *std::max_element(blocked.begin(), blocked.end()), perRun(runs));

    receiver.setPairedAtPoll(vxtest::SimulatedReceiver::kNever);
    runs.clear();
    blocked.clear();
    for (int run = 0; run < 3; ++run) {
        probe.start();
        bool closed = false;
        fromLoop([&] { tool->beginMatchCodeReadyResult(nullptr, nullptr); });
        const int before = receiver.stateRequests();
        waitUntil([&] { return receiver.stateRequests() >= before + 2; }, 10000);
        receiver.setHoldReplies(true);
        const size_t sent = receiver.requests().size();
        waitUntil([&] { return receiver.requests().size() > sent; }, 5000);
        fromLoop([&] { tool->exitMatchCodeAndCloseDevice([&] { closed = true; }); });
        // The receiver answers nothing for a while; the transfer under way runs into its timeout.
        QTimer::singleShot(300, qApp, [&] { receiver.setHoldReplies(false); });
        waitUntil([&] { return closed; }, 10000);
        runs.push_back(probe.stopMs());
        blocked.push_back(probe.blockedMs());
    }
    report("pairing: close while a transfer waits (3 runs)", *std::max_element(runs.begin(), runs.end()),
           *std::max_element(blocked.begin(), blocked.end()), perRun(runs));
}

// The screenshot portal: writes a picture and answers on the request object.
class PortalStandIn : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.portal.Screenshot")
public:
    PortalStandIn(QDBusConnection bus, QString folder) : m_bus(bus), m_folder(std::move(folder)) {}

public Q_SLOTS:
    QDBusObjectPath Screenshot(const QString &, const QVariantMap &options, const QDBusMessage &message)
    {
        QString sender = message.service();
        sender.remove(0, 1).replace(QLatin1Char('.'), QLatin1Char('_'));
        const QString path = QStringLiteral("/org/freedesktop/portal/desktop/request/%1/%2")
                                 .arg(sender, options.value(QStringLiteral("handle_token")).toString());
        // A copy of the prepared picture: the job moves the file it is given.
        const QString file = QDir(m_folder).filePath(QStringLiteral("portal-%1.png").arg(++m_count));
        QFile::copy(QDir(m_folder).filePath(QStringLiteral("picture.png")), file);
        QTimer::singleShot(5, this, [this, path, file] {
            QDBusMessage signal = QDBusMessage::createSignal(path, QStringLiteral("org.freedesktop.portal.Request"),
                                                             QStringLiteral("Response"));
            signal << 0u << QVariantMap{{QStringLiteral("uri"), QUrl::fromLocalFile(file).toString()}};
            m_bus.send(signal);
        });
        return QDBusObjectPath(path);
    }

private:
    QDBusConnection m_bus;
    QString m_folder;
    int m_count = 0;
};

void probeScreenshot(StallProbe &probe)
{
    QTemporaryDir dir;
    QImage picture(64, 48, QImage::Format_RGB32);
    picture.fill(Qt::blue);
    picture.save(dir.filePath(QStringLiteral("picture.png")));
    // The stand-in answers from a thread of its own: the portal is another process.
    QThread portalThread;
    portalThread.start();
    QDBusConnection portalBus = QDBusConnection::connectToBus(QDBusConnection::SessionBus, QStringLiteral("portal-stand-in"));
    auto *portal = new PortalStandIn(portalBus, dir.path());
    portal->moveToThread(&portalThread);
    const auto stopPortal = [&] {
        QMetaObject::invokeMethod(portal, [portal] { delete portal; }, Qt::BlockingQueuedConnection);
        portalThread.quit();
        portalThread.wait();
    };
    if (!portalBus.registerObject(QStringLiteral("/org/freedesktop/portal/desktop"), portal,
                                  QDBusConnection::ExportAllSlots)
        || !portalBus.registerService(QStringLiteral("org.freedesktop.portal.Desktop"))) {
        std::printf("screenshot: the portal stand-in could not be registered\n");
        stopPortal();
        return;
    }
    VXLinuxScreenCapture capture(VXLinuxScreenCapture::Options{true, {}});
    std::vector<double> runs, blocked;
    for (int run = 0; run < 5; ++run) {
        const QString target = dir.filePath(QStringLiteral("shot-%1.png").arg(run));
        probe.start();
        fromLoop([&] { capture.capture({VXScreenCaptureArea::FullScreen, target}); });
        const bool saved = waitUntil([&] { return QFile::exists(target); }, 10000);
        runs.push_back(probe.stopMs());
        blocked.push_back(probe.blockedMs());
        if (!saved)
            std::printf("screenshot: run %d saved nothing\n", run);
    }
    report("screenshot through the portal (5 shots)", *std::max_element(runs.begin(), runs.end()),
           *std::max_element(blocked.begin(), blocked.end()), perRun(runs));
    portalBus.unregisterService(QStringLiteral("org.freedesktop.portal.Desktop"));
    portalBus.unregisterObject(QStringLiteral("/org/freedesktop/portal/desktop"));
    stopPortal();
}

// The first visible line edit of the button settings popup: its detail field.
QLineEdit *detailField(QWidget *host)
{
    QWidget *popup = host->findChild<QWidget *>(QStringLiteral("mouseSettingView"));
    if (!popup)
        return nullptr;
    for (QLineEdit *edit : popup->findChildren<QLineEdit *>())
        if (edit->isVisible())
            return edit;
    return nullptr;
}

void probeTyping(StallProbe &probe)
{
    VXScopedBackend<VXKeyCapture> keys{VXFakeKeyCapture::factory(false)};
    VXScopedBackend<VXInputAccess> access{VXFakeInputAccess::granted()};
    VXStore::setupStoreConfiguration();
    const QString all = QString::fromLatin1(kAppNameAllKey);
    auto entry = VXMouseStoreMgr::mouseForApp(all)->getMouseKeyModel(VXUsageSideUp);
    VXStore::defaultStore().write([&] {
        entry->setActionKey(QString::fromLatin1(kActionOpenURL));
        entry->setOpenUrlAdd(QString());
    });

    QWidget host;
    host.resize(1000, 700);
    VXScreenServices::attach(&host, VXScreenServices());
    host.show();
    host.activateWindow();
    waitUntil([&] { return host.isVisible(); }, 2000);
    VXPopUpManager::Ptr popup = VXPopUpFunction::show_mouseSettingView(&host, entry, VXUsageSideUp, nullptr, nullptr);
    QLineEdit *field = nullptr;
    waitUntil([&] { return (field = detailField(&host)) != nullptr; }, 5000);
    if (!field) {
        std::printf("typing: no detail field in the button settings popup\n");
        return;
    }
    field->setFocus();
    QCoreApplication::processEvents();

    QString typed;
    double longestKeyMs = 0;
    int key = 0;
    probe.start();
    const double cpuBefore = cpuSeconds();
    QElapsedTimer wall;
    wall.start();
    // One key per turn of the event loop, as a user's keys come.
    std::function<void()> typeOne = [&] {
        const char c = char('a' + key % 26);
        QElapsedTimer one;
        one.start();
        QTest::keyClick(field, c);
        longestKeyMs = std::max(longestKeyMs, double(one.nsecsElapsed()) / 1e6);
        typed += QLatin1Char(c);
        if (++key < kKeys)
            fromLoop(typeOne);
    };
    fromLoop(typeOne);
    waitUntil([&] { return key >= kKeys; }, 120000);
    const double typingWallS = double(wall.nsecsElapsed()) / 1e9;
    QElapsedTimer closing;
    closing.start();
    for (const auto &m : VXPopUpManager::liveManagers())
        m->closeNoAnimation();
    popup.reset();
    waitUntil([] { return VXPopUpManager::liveManagers().isEmpty(); }, 5000);
    // Whatever the popup still has to store when it goes.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
    const double cpu = cpuSeconds() - cpuBefore;
    const double closingMs = double(closing.nsecsElapsed()) / 1e6;
    const double longest = probe.stopMs();
    // Whether the longest stall came while typing or while the popup closed.
    const double stallEndMs = probe.longestEndedAtMs();
    const bool whileClosing = stallEndMs > typingWallS * 1000.0;

    // What the database holds, read through a fresh connection.
    VXObjectStore::closeDefaultStore();
    VXStore::setupStoreConfiguration();
    const QString stored = VXMouseStoreMgr::mouseForApp(all)->getMouseKeyModel(VXUsageSideUp)->openUrlAdd();
    const bool kept = stored == typed;

    report("typing 2,000 keys into the detail field", std::max(longest, longestKeyMs), probe.blockedMs(),
           QStringLiteral("; longest key %1 ms; the longest stall ended %2 ms into the %3 (closing took %4 ms)")
               .arg(longestKeyMs, 0, 'f', 1)
               .arg(whileClosing ? stallEndMs - typingWallS * 1000.0 : stallEndMs, 0, 'f', 1)
               .arg(whileClosing ? QStringLiteral("closing") : QStringLiteral("typing"))
               .arg(closingMs, 0, 'f', 1));
    std::printf("%-58s %.2f s of CPU (target <= 1 s): %s; %.2f s on the clock\n", "typing 2,000 keys: CPU time",
                cpu, cpu <= 1.0 ? "met" : "MISSED", typingWallS);
    std::printf("%-58s %s (%lld of %lld characters)\n", "typing 2,000 keys: last text in the database",
                kept ? "yes" : "NO", qlonglong(stored.size()), qlonglong(typed.size()));
    std::fflush(stdout);
}

} // namespace

int main(int argc, char **argv)
{
    ensureEnvironment(argv);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir home;
    qputenv("XDG_DATA_HOME", (home.path() + QStringLiteral("/data")).toUtf8());
    qputenv("XDG_CONFIG_HOME", (home.path() + QStringLiteral("/config")).toUtf8());
    QApplication app(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("Vexlo"));
    QCoreApplication::setApplicationName(QStringLiteral("vexlo"));
    VXInstallSessionBackends();
    // As the window does at start: the faces of the screen are loaded before any screen.
    VXFont::preload();

    StallProbe probe;
    probePairing(probe);
    probeScreenshot(probe);
    probeTyping(probe);
    return 0;
}

#include "stall_probe.moc"
