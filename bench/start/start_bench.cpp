// Start-up of vexlo against the floor of a bare Qt Widgets window, both in a desktop-like
// session of the benchmark's own: a private Xvfb, a session bus (the program runs itself again
// inside dbus-run-session) with an unlocked Secret Service (gnome-keyring), and the update
// check going over https to a local TLS stand-in (openssl s_server with a certificate nobody
// trusts, so the handshake is made and fails as an unreachable service would). Reported: the
// median time from exec to the first painted frame of ten launches (and the CPU time used by
// then, which a loaded machine does not inflate), and of three launches left running for 10 s
// the resident memory then (VmRSS) and the peak until then (VmHWM).
// Arguments are ignored (scripts/bench passes those of the Google Benchmark programs).
#include "support/VXPrivateXvfb.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QThread>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include <unistd.h>

namespace {

constexpr int kRuns = 10;
constexpr int kMemoryRuns = 3;
constexpr int kQuickRunMs = 2000;
constexpr int kMemoryAfterMs = 10000;

struct Run {
    double startMs = -1;
    // CPU time (user + system) the program had used by its first frame: unlike the time on the
    // clock, it does not grow with the machine's load.
    double startCpuMs = -1;
    double peakMB = -1;
    double residentMB = -1;
};

// Runs this program again inside a session bus of its own unless it is.
void ensureSessionBus(char **argv)
{
    if (qEnvironmentVariableIsSet("VX_START_BENCH_SESSION"))
        return;
    setenv("VX_START_BENCH_SESSION", "1", 1);
    std::vector<char *> args{const_cast<char *>("dbus-run-session"), const_cast<char *>("--"), argv[0], nullptr};
    ::execvp("dbus-run-session", args.data());
    std::perror("start_bench: dbus-run-session");
    std::exit(1);
}

// Starts gnome-keyring's Secret Service on the session bus, unlocked; its files stay in home.
bool startSecretService(const QString &home, QProcessEnvironment *env)
{
    QProcess keyring;
    QProcessEnvironment keyringEnv = *env;
    keyringEnv.insert("XDG_DATA_HOME", home);
    keyring.setProcessEnvironment(keyringEnv);
    keyring.start("gnome-keyring-daemon", {"--unlock", "--components=secrets"});
    if (!keyring.waitForStarted(5000))
        return false;
    // An empty password creates no collection to store into; any password does.
    keyring.write("vexlo-bench");
    keyring.closeWriteChannel();
    if (!keyring.waitForFinished(10000))
        return false;
    for (const QByteArray &line : keyring.readAllStandardOutput().split('\n')) {
        const qsizetype eq = line.indexOf('=');
        if (eq > 0)
            env->insert(QString::fromUtf8(line.left(eq)), QString::fromUtf8(line.mid(eq + 1)));
    }
    return keyring.exitCode() == 0;
}

// A TLS server on the loopback with a self-signed certificate; the address, empty on failure.
QString startTlsStandIn(QProcess *server, const QString &folder)
{
    QProcess make;
    make.start("openssl", {"req", "-x509", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes",
                           "-subj", "/CN=127.0.0.1", "-days", "1", "-keyout", folder + "/key.pem", "-out",
                           folder + "/cert.pem"});
    if (!make.waitForFinished(20000) || make.exitCode() != 0)
        return QString();
    QTcpServer probe;
    if (!probe.listen(QHostAddress::LocalHost, 0))
        return QString();
    const quint16 port = probe.serverPort();
    probe.close();
    server->start("openssl", {"s_server", "-quiet", "-accept", QStringLiteral("127.0.0.1:%1").arg(port), "-cert",
                              folder + "/cert.pem", "-key", folder + "/key.pem", "-www"});
    if (!server->waitForStarted(5000))
        return QString();
    for (int i = 0; i < 200; ++i) {
        QTcpSocket socket;
        socket.connectToHost(QHostAddress::LocalHost, port);
        if (socket.waitForConnected(50))
            return QStringLiteral("https://127.0.0.1:%1/v1").arg(port);
        QThread::msleep(25);
    }
    return QString();
}

double median(std::vector<double> v)
{
    if (v.empty())
        return -1;
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

// User + system CPU time of the process so far, in ms.
double cpuMs(qint64 pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray text = stat.readAll();
    // The fields after the command name (which may hold blanks): state, ppid, … utime (12th), stime.
    const QList<QByteArray> f = text.mid(text.lastIndexOf(')') + 2).split(' ');
    if (f.size() < 13)
        return -1;
    return (f[11].toDouble() + f[12].toDouble()) * 1000.0 / double(sysconf(_SC_CLK_TCK));
}

// The machine's load average over the last minute.
double loadAverage()
{
    QFile f(QStringLiteral("/proc/loadavg"));
    return f.open(QIODevice::ReadOnly) ? f.readAll().split(' ').value(0).toDouble() : -1;
}

// A "VmHWM:" or "VmRSS:" line of the process's status, in MB.
double statusMB(qint64 pid, const QByteArray &field)
{
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith(field))
            return line.mid(field.size()).trimmed().split(' ').value(0).toDouble() / 1024.0;
    }
    return -1;
}

Run launch(const QString &program, const QProcessEnvironment &env, int keepMs)
{
    Run run;
    QProcess p;
    p.setProcessEnvironment(env);
    p.setProgram(program);
    p.setProcessChannelMode(QProcess::SeparateChannels);
    QElapsedTimer clock;
    clock.start();
    p.start();
    if (!p.waitForStarted(5000))
        return run;
    QByteArray out;
    while (clock.elapsed() < 10000 && !out.contains("first-frame")) {
        p.waitForReadyRead(20);
        out += p.readAllStandardOutput();
        if (out.contains("first-frame")) {
            run.startMs = clock.nsecsElapsed() / 1e6;
            run.startCpuMs = cpuMs(p.processId());
        }
    }
    // Its output is read as it comes, so that the program never waits on a full pipe.
    while (clock.elapsed() < keepMs) {
        p.waitForReadyRead(int(std::min<qint64>(100, keepMs - clock.elapsed() + 1)));
        p.readAllStandardOutput();
        p.readAllStandardError();
    }
    run.peakMB = statusMB(p.processId(), "VmHWM:");
    run.residentMB = statusMB(p.processId(), "VmRSS:");
    p.terminate();
    if (!p.waitForFinished(3000)) {
        p.kill();
        p.waitForFinished(1000);
    }
    return run;
}

} // namespace

int main(int, char **argv)
{
    ensureSessionBus(argv);
    const VXPrivateXvfb xvfb;
    const QString display = xvfb.display();
    if (display.isEmpty()) {
        std::fprintf(stderr, "start_bench: Xvfb did not start\n");
        return 1;
    }

    QTemporaryDir home;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("DISPLAY", display);
    env.remove("WAYLAND_DISPLAY");
    env.insert("QT_QPA_PLATFORM", "xcb");
    env.insert("VEXLO_TRACE_START", "1");
    QDir().mkpath(home.path() + "/runtime");
    QFile::setPermissions(home.path() + "/runtime", QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    env.insert("XDG_RUNTIME_DIR", home.path() + "/runtime");
    if (!startSecretService(home.path() + "/keyring", &env)) {
        std::fprintf(stderr, "start_bench: gnome-keyring-daemon did not start\n");
        return 1;
    }
    QProcess tls;
    const QString serviceURL = startTlsStandIn(&tls, home.path());
    if (serviceURL.isEmpty()) {
        std::fprintf(stderr, "start_bench: the TLS stand-in (openssl s_server) did not start\n");
        return 1;
    }
    env.insert("VEXLO_SERVICE_URL", serviceURL);
    env.insert("XDG_DATA_HOME", home.path() + "/data");
    env.insert("XDG_CONFIG_HOME", home.path() + "/config");
    env.insert("XDG_CACHE_HOME", home.path() + "/cache");

    struct Subject {
        const char *name;
        QString path;
        double start = -1, startCpu = -1, peak = -1, resident = -1;
        int failed = 0;
    };
    Subject subjects[] = {{"floor (empty Qt window)", QString::fromLocal8Bit(VX_FLOOR_PATH)},
                          {"vexlo", QString::fromLocal8Bit(VX_VEXLO_PATH)}};
    // One launch each first, so the font and file caches are warm for both alike.
    for (Subject &s : subjects)
        launch(s.path, env, kQuickRunMs);
    for (Subject &s : subjects) {
        std::vector<double> starts, startCpus, peaks, residents;
        QString memoryRuns;
        for (int i = 0; i < kRuns; ++i) {
            const Run r = launch(s.path, env, i < kMemoryRuns ? kMemoryAfterMs : kQuickRunMs);
            if (r.startMs < 0) {
                ++s.failed;
                continue;
            }
            starts.push_back(r.startMs);
            startCpus.push_back(r.startCpuMs);
            if (i < kMemoryRuns) {
                peaks.push_back(r.peakMB);
                residents.push_back(r.residentMB);
                memoryRuns += QStringLiteral(" %1/%2").arg(r.residentMB, 0, 'f', 1).arg(r.peakMB, 0, 'f', 1);
            }
        }
        s.start = median(starts);
        s.startCpu = median(startCpus);
        s.peak = median(peaks);
        s.resident = median(residents);
        std::printf("%-26s start %7.1f ms, %5.1f ms of CPU (medians of %d)  after 10 s: RSS %6.1f MB, peak %6.1f MB"
                    " (median of %d; RSS/peak per run:%s)%s\n",
                    s.name, s.start, s.startCpu, int(starts.size()), s.resident, s.peak, int(residents.size()),
                    qPrintable(memoryRuns), s.failed ? "  (some launches showed no frame)" : "");
    }

    const double ratio = subjects[0].start > 0 ? subjects[1].start / subjects[0].start : -1;
    const bool startOk = ratio > 0 && ratio <= 1.5;
    const bool memoryOk = subjects[1].resident > 0 && subjects[1].resident <= 45.0;
    std::printf("start-up %.2f x the floor (target <= 1.5): %s; CPU to the first frame %.2f x the floor;"
                " load average %.1f on %ld cores\n",
                ratio, startOk ? "met" : "MISSED",
                subjects[0].startCpu > 0 ? subjects[1].startCpu / subjects[0].startCpu : -1, loadAverage(),
                sysconf(_SC_NPROCESSORS_ONLN));
    std::printf("memory 10 s after start %.1f MB (target <= 45 MB): %s; peak %.1f MB\n", subjects[1].resident,
                memoryOk ? "met" : "MISSED", subjects[1].peak);
    tls.kill();
    tls.waitForFinished(3000);
    return subjects[0].failed == kRuns || subjects[1].failed == kRuns ? 1 : 0;
}
