// The agent's real path, end to end: a wheel report written to a umockdev-simulated event node
// is read by the running vexlo-agent (libevdev), dispatched with the stored mapping (volume up)
// and posted with XTest to a private Xvfb, where an XInput 2 client of this program sees the
// key. Reports p50 and p99 of that latency over 10,000 reports, the agent's resident memory
// after start and its wake-ups per minute while idle. Runs itself under umockdev-wrapper and
// ignores its arguments (scripts/bench passes those of the Google Benchmark programs).
#include "support/VXSimulatedMouse.h"

#include "agent/AgentProcess.h"
#include "support/VXAgentBenchSession.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <poll.h>
#include <unistd.h>
#include <vector>

#include <X11/XF86keysym.h>

// Xlib's macros (None, Bool...) come after every other header.
#include "support/VXRawInputObserver.h"

namespace {

constexpr int kReports = 10000;
constexpr int kIdleSeconds = 20;
constexpr int kReportTimeoutMs = 1000;

using Clock = std::chrono::steady_clock;

// One number of /proc/<pid>/status (the value in its first column).
double statusValue(const QString &path, const QByteArray &key)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : f.readAll().split('\n'))
        if (line.startsWith(key + ':'))
            return line.mid(key.size() + 1).trimmed().split(' ').value(0).toDouble();
    return -1;
}

// Context switches of every thread of the process: each is a wake-up.
double wakeUps(qint64 pid)
{
    double sum = 0;
    const QString tasks = QStringLiteral("/proc/%1/task").arg(pid);
    for (const QString &tid : QDir(tasks).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        const QString status = tasks + QLatin1Char('/') + tid + QStringLiteral("/status");
        sum += std::max(0.0, statusValue(status, "voluntary_ctxt_switches"))
            + std::max(0.0, statusValue(status, "nonvoluntary_ctxt_switches"));
    }
    return sum;
}

// Waits for the raw press of the key; false after the timeout.
bool waitForPress(vxtest::RawObserver &observer, int keycode, int timeoutMs)
{
    Display *d = observer.display();
    const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    while (Clock::now() < deadline) {
        while (XPending(d)) {
            XEvent ev;
            XNextEvent(d, &ev);
            if (ev.xcookie.type != GenericEvent || ev.xcookie.extension != observer.opcode()
                || !XGetEventData(d, &ev.xcookie))
                continue;
            const auto *raw = static_cast<XIRawEvent *>(ev.xcookie.data);
            const bool hit = ev.xcookie.evtype == XI_RawKeyPress && raw->detail == keycode;
            XFreeEventData(d, &ev.xcookie);
            if (hit)
                return true;
        }
        pollfd p{ConnectionNumber(d), POLLIN, 0};
        ::poll(&p, 1, 10);
    }
    return false;
}

double percentile(std::vector<double> v, double p)
{
    if (v.empty())
        return -1;
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, size_t(p * double(v.size() - 1) + 0.5))];
}

} // namespace

int main(int argc, char **argv)
{
    vxbench::runUnderUmockdev(argc, argv, "agent_latency_bench");
    QCoreApplication app(argc, argv);
    vxbench::AgentBenchSession session("agent_latency_bench");
    if (!session.ready())
        return 1;
    vxbench::AgentBenchSession::storeMapping();

    vxsim::SimulatedMice mice;
    bool ok = false;
    mice.addEventNode(mice.addReceiver(8212), true, &ok);
    vxtest::RawObserver observer;
    if (!ok || !observer.ready()) {
        std::fprintf(stderr, "agent_latency_bench: the simulated mouse or the X observer is missing\n");
        return 1;
    }
    const int volumeUp = observer.keycode(XF86XK_AudioRaiseVolume);

    AgentProcess agent({}, vxbench::AgentBenchSession::agentEnvironment());
    if (!agent.waitFor(QStringLiteral("mouse connected"), 1, 20000)) {
        std::fprintf(stderr, "agent_latency_bench: the agent did not take the mouse:\n%s\n", qPrintable(agent.output()));
        return 1;
    }
    const qint64 pid = agent.process().processId();
    QThread::sleep(1);
    const double rssMB = statusValue(QStringLiteral("/proc/%1/status").arg(pid), "VmRSS") / 1024.0;

    const double before = wakeUps(pid);
    QThread::sleep(kIdleSeconds);
    const double perMinute = (wakeUps(pid) - before) * 60.0 / kIdleSeconds;

    std::vector<double> latencies;
    latencies.reserve(kReports);
    int lost = 0;
    for (int i = 0; i < kReports; ++i) {
        const Clock::time_point start = Clock::now();
        if (!mice.write(EV_REL, REL_WHEEL, 1) || !mice.write(EV_SYN, SYN_REPORT, 0)) {
            std::fprintf(stderr, "agent_latency_bench: cannot write to the node\n");
            return 1;
        }
        if (!waitForPress(observer, volumeUp, kReportTimeoutMs)) {
            ++lost;
            continue;
        }
        latencies.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    }

    const double p50 = percentile(latencies, 0.50), p99 = percentile(latencies, 0.99);
    std::printf("agent latency, wheel report -> XTest key on the display: p50 %.3f ms, p90 %.3f ms, p99 %.3f ms, "
                "max %.3f ms over %zu reports (%d lost)  [target p99 <= 1 ms]\n",
                p50, percentile(latencies, 0.90), p99, percentile(latencies, 1.0), latencies.size(), lost);
    // Tails on a busy machine are the scheduler's; the load tells how busy it was.
    double load[3] = {-1, -1, -1};
    if (::getloadavg(load, 3) > 0)
        std::printf("load average during the run: %.2f (%d processors)\n", load[0], int(::sysconf(_SC_NPROCESSORS_ONLN)));
    std::printf("agent resident memory after start: %.1f MB  [target <= 25 MB]\n", rssMB);
    std::printf("agent wake-ups while idle: %.1f per minute (over %d s)  [target <= 60]\n", perMinute, kIdleSeconds);
    const bool pass = lost == 0 && p99 >= 0 && p99 <= 1.0 && rssMB <= 25.0 && perMinute <= 60.0;
    std::printf("agent_latency_bench: %s\n", pass ? "all targets met" : "a target was missed");
    return pass ? 0 : 1;
}
