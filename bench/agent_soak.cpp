// Soaks of the running vexlo-agent on a umockdev-simulated mouse and a private Xvfb:
//  - hotplug: the mouse unplugged and plugged again CYCLES times (default 1,000); after each
//    arrival the upper side button is pressed and its shortcut must reach the display. The
//    agent's open descriptors and threads must not grow, its resident memory by at most 1 MB.
//  - reports: REPORTS wheel reports (default 1,000,000), each performed as a volume key on the
//    display; none may be lost, and resident memory may grow by at most 1 MB.
// Usage: agent_soak [--cycles N] [--reports N]; other arguments are ignored. Runs itself under umockdev-wrapper. In a
// sanitizer build memory is reported but not judged (the allocator keeps freed blocks aside).
#include "support/VXSimulatedMouse.h"

#include "agent/AgentProcess.h"
#include "support/VXAgentBenchSession.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QStringList>
#include <QThread>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>
#include <vector>

#include <X11/keysym.h>

// Xlib's macros (None, Bool...) come after every other header.
#include "support/VXRawInputObserver.h"

namespace {

using Clock = std::chrono::steady_clock;

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kJudgeMemory = false;
#else
constexpr bool kJudgeMemory = true;
#endif
constexpr double kMemoryGrowthLimitMB = 1.0;
constexpr quint64 kCommand = 0x100000;
constexpr int kKeyE = 14; // the platform's virtual key code of "e"
constexpr int kBatch = 100;

struct Usage {
    int fds = -1;
    int threads = -1;
    double rssMB = -1;
    QStringList fdTargets; // what each descriptor leads to, for naming a leak
};

Usage usageOf(qint64 pid)
{
    Usage u;
    const QDir fdDir(QStringLiteral("/proc/%1/fd").arg(pid));
    const QStringList fds = fdDir.entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System);
    u.fds = fds.size();
    for (const QString &fd : fds)
        u.fdTargets << QFile::symLinkTarget(fdDir.filePath(fd));
    u.fdTargets.sort();
    QFile f(QStringLiteral("/proc/%1/status").arg(pid));
    if (f.open(QIODevice::ReadOnly)) {
        for (const QByteArray &line : f.readAll().split('\n')) {
            const QByteArray value = line.mid(line.indexOf(':') + 1).trimmed().split(' ').value(0);
            if (line.startsWith("Threads:"))
                u.threads = value.toInt();
            else if (line.startsWith("VmRSS:"))
                u.rssMB = value.toDouble() / 1024.0;
        }
    }
    return u;
}

// Deferred clean-ups of the agent (closed devices, finished timers) run before it is measured.
Usage settledUsage(qint64 pid)
{
    QThread::msleep(1500);
    return usageOf(pid);
}

// Counts raw presses of the key (any key for -1) until count have arrived or nothing came for
// timeoutMs.
int countPresses(vxtest::RawObserver &observer, int keycode, int count, int timeoutMs)
{
    Display *d = observer.display();
    int seen = 0;
    auto quietSince = Clock::now();
    while (seen < count && Clock::now() - quietSince < std::chrono::milliseconds(timeoutMs)) {
        while (XPending(d)) {
            XEvent ev;
            XNextEvent(d, &ev);
            if (ev.xcookie.type != GenericEvent || ev.xcookie.extension != observer.opcode()
                || !XGetEventData(d, &ev.xcookie))
                continue;
            const auto *raw = static_cast<XIRawEvent *>(ev.xcookie.data);
            if (ev.xcookie.evtype == XI_RawKeyPress && (keycode < 0 || raw->detail == keycode)) {
                ++seen;
                quietSince = Clock::now();
            }
            XFreeEventData(d, &ev.xcookie);
        }
        if (seen >= count)
            break;
        pollfd p{ConnectionNumber(d), POLLIN, 0};
        ::poll(&p, 1, 10);
    }
    return seen;
}

class Bench : public vxsim::SimulatedMice
{
public:
    // The receiver with a readable node, each time at another port, instance and node number.
    void plug()
    {
        ++m_plugs;
        const QByteArray port = "1-" + QByteArray::number(m_plugs + 1);
        const QByteArray instance = QByteArray::number(m_plugs).rightJustified(4, '0');
        m_hid = addReceiver(8212, vxsim::kMouseDescriptor, sizeof vxsim::kMouseDescriptor, instance.constData(),
                            port.constData());
        bool ok = false;
        m_event = addEventNode(m_hid, true, &ok, 4 + m_plugs);
        umockdev_testbed_uevent(tb, m_event.toUtf8().constData(), "add");
    }
    void unplug()
    {
        remove(m_event);
        remove(m_hid);
        remove(QFileInfo(m_hid).path());
        // The node's handler goes one cycle later: the agent may still be opening the node it
        // has just been told about, and umockdev ends a program whose node has no handler.
        GError *error = nullptr;
        if (!m_unplugged.isEmpty())
            umockdev_testbed_detach_ioctl(tb, m_unplugged.toUtf8().constData(), &error);
        g_clear_error(&error);
        m_unplugged = node;
    }
    int plugs() const { return m_plugs; }

    // Writes one event, waiting at most 5 s for room: an agent that stopped reading (or ended)
    // must fail the soak, not leave it blocked on a full node.
    bool send(int type, int code, int value)
    {
        input_event e{};
        e.type = static_cast<__u16>(type);
        e.code = static_cast<__u16>(code);
        e.value = value;
        const int fd = umockdev_testbed_get_dev_fd(tb, node.toUtf8().constData());
        if (fd < 0)
            return false;
        ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);
        const auto until = Clock::now() + std::chrono::seconds(5);
        const char *bytes = reinterpret_cast<const char *>(&e);
        size_t done = 0;
        // A nearly full pty takes part of an event: the rest follows, or the stream loses step.
        while (done < sizeof e) {
            const ssize_t n = ::write(fd, bytes + done, sizeof e - done);
            if (n > 0) {
                done += size_t(n);
                continue;
            }
            if ((n < 0 && errno != EAGAIN && errno != EINTR) || Clock::now() > until)
                return false;
            pollfd p{fd, POLLOUT, 0};
            ::poll(&p, 1, 100);
        }
        return true;
    }
    bool click(int code)
    {
        return send(EV_KEY, code, 1) && send(EV_SYN, SYN_REPORT, 0) && send(EV_KEY, code, 0)
            && send(EV_SYN, SYN_REPORT, 0);
    }

private:
    int m_plugs = 0;
    QString m_unplugged;
    QString m_hid;
    QString m_event;
};

void report(const char *what, const Usage &start, const Usage &end)
{
    std::printf("%s: descriptors %d -> %d, threads %d -> %d, resident memory %.2f MB -> %.2f MB (%+.2f MB)\n", what,
                start.fds, end.fds, start.threads, end.threads, start.rssMB, end.rssMB, end.rssMB - start.rssMB);
    // Which descriptors changed, to name a leak (a node reopened at each arrival shows as one
    // gone and one added).
    if (end.fds == start.fds)
        return;
    QStringList added = end.fdTargets;
    QStringList gone = start.fdTargets;
    for (const QString &t : start.fdTargets)
        added.removeOne(t);
    for (const QString &t : end.fdTargets)
        gone.removeOne(t);
    for (const QString &t : std::as_const(gone))
        std::printf("%s: descriptor gone: %s\n", what, qPrintable(t));
    for (const QString &t : std::as_const(added))
        std::printf("%s: descriptor added: %s\n", what, qPrintable(t));
}

bool memoryHeld(const Usage &start, const Usage &end)
{
    return !kJudgeMemory || end.rssMB - start.rssMB <= kMemoryGrowthLimitMB;
}

} // namespace

int main(int argc, char **argv)
{
    vxbench::runUnderUmockdev(argc, argv, "agent_soak");
    int cycles = 1000;
    int reports = 1000000;
    for (int i = 1; i + 1 < argc; ++i) {
        if (std::strcmp(argv[i], "--cycles") == 0)
            cycles = std::atoi(argv[++i]);
        else if (std::strcmp(argv[i], "--reports") == 0)
            reports = std::atoi(argv[++i]);
    }
    QCoreApplication app(argc, argv);
    vxbench::AgentBenchSession session("agent_soak");
    if (!session.ready())
        return 1;
    // The upper side button gives Command+E, the middle wheel turns the volume.
    vxbench::AgentBenchSession::storeMapping([](VXMouseStoreMgr &mapping) {
        auto side = mapping.sideUpModel();
        side->setActionKey(QString::fromLatin1(kActionKeyBoardCombination));
        side->combination()->setKeyCode(kKeyE);
        side->combination()->setFlags(kCommand);
    });

    Bench mice;
    vxtest::RawObserver observer;
    if (!observer.ready()) {
        std::fprintf(stderr, "agent_soak: the X observer is missing\n");
        return 1;
    }
    const int keyE = observer.keycode(XK_e);
    // The volume key may have no key code until the agent's poster binds one: in the reports'
    // phase every press is the volume key.
    const int volumeUp = -1;

    mice.plug();
    AgentProcess agent({}, vxbench::AgentBenchSession::agentEnvironment());
    auto arrivedAndPerforms = [&](int arrivals) {
        if (!agent.waitFor(QStringLiteral("mouse connected"), arrivals, 20000))
            return false;
        for (int attempt = 0; attempt < 3; ++attempt) {
            // The node is opened a moment after the arrival is announced: a press before that
            // is not the agent's to see, so it is tried again.
            if (!mice.click(BTN_EXTRA))
                return false;
            if (countPresses(observer, keyE, 1, 2000) == 1)
                return true;
        }
        return false;
    };
    if (!arrivedAndPerforms(1)) {
        std::fprintf(stderr, "agent_soak: the agent did not perform the first press:\n%s\n", qPrintable(agent.output()));
        return 1;
    }
    const qint64 pid = agent.process().processId();
    bool pass = true;

    // Hotplug.
    const Usage plugStart = settledUsage(pid);
    const auto plugBegan = Clock::now();
    int failedCycles = 0;
    for (int cycle = 0; cycle < cycles; ++cycle) {
        mice.unplug();
        mice.plug();
        if (!arrivedAndPerforms(mice.plugs())) {
            if (++failedCycles == 1)
                std::fprintf(stderr, "agent_soak: cycle %d failed:\n%s\n", cycle,
                             qPrintable(agent.output().right(2000)));
            if (!agent.isRunning())
                break;
        }
        agent.output(); // keeps the pipe drained
    }
    const Usage plugEnd = settledUsage(pid);
    const double plugSeconds = std::chrono::duration<double>(Clock::now() - plugBegan).count();
    std::printf("hotplug soak: %d unplug/replug cycles in %.1f s, %d without the press performed\n", cycles,
                plugSeconds, failedCycles);
    report("hotplug soak", plugStart, plugEnd);
    const bool plugPass = failedCycles == 0 && plugEnd.fds == plugStart.fds && plugEnd.threads == plugStart.threads
        && memoryHeld(plugStart, plugEnd);
    std::printf("hotplug soak: %s  [targets: descriptors +0, threads +0, memory <= +%.0f MB%s]\n",
                plugPass ? "targets met" : "a target was missed", kMemoryGrowthLimitMB,
                kJudgeMemory ? "" : "; not judged in a sanitizer build");
    pass = pass && plugPass;
    if (!agent.isRunning()) {
        std::fprintf(stderr, "agent_soak: the agent ended during the hotplug soak:\n%s\n",
                     qPrintable(agent.output().right(2000)));
        return 1;
    }

    // Reports: a first batch warms the paths up (first key posting, first volume key) and the
    // measurement starts after it.
    auto sendBatch = [&](int n) {
        for (int i = 0; i < n; ++i)
            if (!mice.send(EV_REL, REL_WHEEL, 1) || !mice.send(EV_SYN, SYN_REPORT, 0))
                return false;
        return true;
    };
    const int warmUp = std::min(reports, 1000);
    const int warmed = sendBatch(warmUp) ? countPresses(observer, volumeUp, warmUp, 5000) : -1;
    if (warmed != warmUp) {
        std::fprintf(stderr, "agent_soak: %d of %d warm-up reports were performed\n%s\n", warmed, warmUp,
                     qPrintable(agent.output().right(2000)));
        return 1;
    }
    const Usage reportStart = settledUsage(pid);
    const auto reportBegan = Clock::now();
    long long performed = 0;
    for (int sent = 0; sent < reports;) {
        const int n = std::min(kBatch, reports - sent);
        if (!sendBatch(n)) {
            std::fprintf(stderr, "agent_soak: cannot write to the node\n");
            return 1;
        }
        sent += n;
        performed += countPresses(observer, volumeUp, n, 2000);
    }
    const Usage reportEnd = settledUsage(pid);
    const double reportSeconds = std::chrono::duration<double>(Clock::now() - reportBegan).count();
    const long long lost = reports - performed;
    std::printf("agent soak: %d wheel reports in %.1f s (%.0f per second), %lld performed, %lld lost\n", reports,
                reportSeconds, reports / reportSeconds, performed, lost);
    report("agent soak", reportStart, reportEnd);
    const bool reportPass = lost == 0 && memoryHeld(reportStart, reportEnd) && agent.isRunning();
    std::printf("agent soak: %s  [targets: none lost, memory <= +%.0f MB%s]\n",
                reportPass ? "targets met" : "a target was missed", kMemoryGrowthLimitMB,
                kJudgeMemory ? "" : "; not judged in a sanitizer build");
    pass = pass && reportPass;

    std::printf("agent_soak: %s\n", pass ? "all targets met" : "a target was missed");
    return pass ? 0 : 1;
}
