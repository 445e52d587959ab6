// Start-up of vexlo against the floor of a bare Qt Widgets window, both under a private Xvfb:
// the median time from exec to the first painted frame of ten launches, and the median peak
// resident memory (VmHWM) 2 s after exec. Arguments are ignored (scripts/bench passes those of
// the Google Benchmark programs).
#include "support/VXPrivateXvfb.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

constexpr int kRuns = 10;
constexpr int kMemoryAfterMs = 2000;

struct Run {
    double startMs = -1;
    double peakMB = -1;
};

double median(std::vector<double> v)
{
    if (v.empty())
        return -1;
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

double peakResidentMB(qint64 pid)
{
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toDouble() / 1024.0;
    }
    return -1;
}

Run launch(const QString &program, const QProcessEnvironment &env)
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
        if (out.contains("first-frame"))
            run.startMs = clock.nsecsElapsed() / 1e6;
    }
    const qint64 wait = kMemoryAfterMs - clock.elapsed();
    if (wait > 0)
        QThread::msleep(wait);
    run.peakMB = peakResidentMB(p.processId());
    p.terminate();
    if (!p.waitForFinished(3000)) {
        p.kill();
        p.waitForFinished(1000);
    }
    return run;
}

} // namespace

int main()
{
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
    env.insert("VEXLO_SERVICE_URL", "http://127.0.0.1:9/v1");
    env.insert("XDG_DATA_HOME", home.path() + "/data");
    env.insert("XDG_CONFIG_HOME", home.path() + "/config");
    env.insert("XDG_CACHE_HOME", home.path() + "/cache");

    struct Subject {
        const char *name;
        QString path;
        double start = -1, peak = -1;
        int failed = 0;
    };
    Subject subjects[] = {{"floor (empty Qt window)", QString::fromLocal8Bit(VX_FLOOR_PATH)},
                          {"vexlo", QString::fromLocal8Bit(VX_VEXLO_PATH)}};
    // One launch each first, so the font and file caches are warm for both alike.
    for (Subject &s : subjects)
        launch(s.path, env);
    for (Subject &s : subjects) {
        std::vector<double> starts, peaks;
        for (int i = 0; i < kRuns; ++i) {
            const Run r = launch(s.path, env);
            if (r.startMs < 0) {
                ++s.failed;
                continue;
            }
            starts.push_back(r.startMs);
            peaks.push_back(r.peakMB);
        }
        s.start = median(starts);
        s.peak = median(peaks);
        std::printf("%-26s start %7.1f ms (median of %d)  peak RSS after 2 s %6.1f MB%s\n", s.name, s.start,
                    int(starts.size()), s.peak, s.failed ? "  (some launches showed no frame)" : "");
    }

    const double ratio = subjects[0].start > 0 ? subjects[1].start / subjects[0].start : -1;
    const bool startOk = ratio > 0 && ratio <= 1.5;
    const bool memoryOk = subjects[1].peak > 0 && subjects[1].peak <= 45.0;
    std::printf("start-up %.2f x the floor (target <= 1.5): %s\n", ratio, startOk ? "met" : "MISSED");
    std::printf("peak memory %.1f MB (target <= 45 MB): %s\n", subjects[1].peak, memoryOk ? "met" : "MISSED");
    return subjects[0].failed == kRuns || subjects[1].failed == kRuns ? 1 : 0;
}
