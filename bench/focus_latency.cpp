// The frontmost-application tracker on a real headless sway: the running vexlo-agent follows
// focus moved between two Wayland windows (one with a record of its own, one without) through
// sway's IPC. Reports p50, p99 and the worst of "focus command sent → the agent says which
// record is in force" over 200 changes (target: p99 ≤ 50 ms). Needs sway and, as root, the
// unprivileged test user (scripts/test-user); ignores its arguments.
#include "agent/AgentProcess.h"
#include "store/VXMouseStoreMgr.h"
#include "store/VXStore.h"
#include "store/db/VXObjectStore.h"
#include "support/VXSwaySession.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

namespace {

constexpr int kChanges = 200;
using Clock = std::chrono::steady_clock;

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QCoreApplication app(argc, argv);
    QTemporaryDir data, runtime;
    qputenv("XDG_DATA_HOME", data.path().toUtf8());
    qputenv("XDG_RUNTIME_DIR", runtime.path().toUtf8());
    VXStore::setupStoreConfiguration();
    VXMouseStoreMgr::mouseForApp(QStringLiteral("org.example.Alpha"));
    VXObjectStore::closeDefaultStore();

    vxtest::SwaySession sway;
    QString why;
    if (!sway.start(&why)) {
        std::printf("focus_latency_bench: skipped: %s\n", qPrintable(why));
        return 0;
    }
    const QString apps[] = {QStringLiteral("org.example.Alpha"), QStringLiteral("org.example.Beta")};
    for (const QString &a : apps)
        if (!sway.openWindow(a)) {
            std::printf("focus_latency_bench: no window %s: %s\n", qPrintable(a), qPrintable(sway.log()));
            return 1;
        }

    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("DISPLAY"));
    env.insert(QStringLiteral("XDG_SESSION_TYPE"), QStringLiteral("wayland"));
    env.insert(QStringLiteral("WAYLAND_DISPLAY"), sway.waylandSocket());
    env.insert(QStringLiteral("SWAYSOCK"), sway.ipcSocket());
    AgentProcess agent({QStringLiteral("--log"), QStringLiteral("Active")}, env);
    if (!agent.waitFor(QStringLiteral("waiting until the access is granted"), 1, 10000)
        && !agent.output().contains(QStringLiteral("performing the mapping"))) {
        std::printf("focus_latency_bench: the agent did not start:\n%s\n", qPrintable(agent.output()));
        return 1;
    }

    std::vector<double> ms;
    int own = 0, all = 0;
    for (int i = 0; i < kChanges; ++i) {
        const bool alpha = i % 2 == 0;
        const QString expected = alpha ? QStringLiteral("Record in force: org.example.Alpha")
                                       : QStringLiteral("Record in force: kAppNameAllKey");
        int &seen = alpha ? own : all;
        const auto t0 = Clock::now();
        if (!sway.command(QStringLiteral("[app_id=\"%1\"] focus").arg(apps[alpha ? 0 : 1]))
            || !agent.waitFor(expected, seen + 1, 5000)) {
            std::printf("focus_latency_bench: change %d not followed:\n%s\n", i, qPrintable(agent.output().right(2000)));
            return 1;
        }
        ++seen;
        ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
    }
    std::sort(ms.begin(), ms.end());
    const auto at = [&](double q) { return ms[std::min(ms.size() - 1, size_t(q * double(ms.size())))]; };
    std::printf("focus change -> record in force on sway, %d changes: p50 %.2f ms, p99 %.2f ms, max %.2f ms "
                "(target p99 <= 50 ms)\n",
                kChanges, at(0.50), at(0.99), ms.back());
    return 0;
}
