// The reference service's memory under large legal bodies: N saves of 15.9 MB sent at the same
// moment from one address (N = 8 and 64), each within every limit. Reports the service's peak and
// final resident memory and how many saves were stored or refused (503, to retry). Target: the
// peak stays within the body memory budget (256 MiB by default) above the idle service.
// VX_SERVICE_ARGS adds arguments to the service (e.g. "--body-memory-budget 512").
#include "support/BenchMain.h"

#include "cloud/RawHttp.h"
#include "cloud/ReferenceService.h"

#include <benchmark/benchmark.h>

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>

#include <atomic>
#include <thread>
#include <vector>

namespace {

constexpr int kBodyBytes = 15'900'000;

// A line of /proc/PID/status in MiB ("VmRSS", "VmHWM").
double statusMiB(qint64 pid, const char *field)
{
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith(field))
            return line.mid(qstrlen(field) + 1).trimmed().split(' ').value(0).toDouble() / 1024.0;
    return -1;
}

QString signIn(quint16 port)
{
    const QByteArray body = R"({"email":"big@example.com","nickname":"Big","password":"big pw","rePassword":"big pw"})";
    RawConnection c(port);
    c.send(RawConnection::post("/v1/user/register", body));
    const QByteArray answer = c.readResponse(10000);
    const qsizetype at = answer.indexOf("Authorization: ");
    return at < 0 ? QString() : QString::fromLatin1(answer.mid(at + 15, 64));
}

void LargeSavesAtOnce(benchmark::State &state)
{
    const int clients = static_cast<int>(state.range(0));
    const QStringList extra = qEnvironmentVariable("VX_SERVICE_ARGS").split(' ', Qt::SkipEmptyParts);
    for (auto _ : state) {
        ReferenceService service(extra);
        if (!service.isRunning()) {
            state.SkipWithError("the reference service did not start");
            return;
        }
        const QString token = signIn(service.port());
        if (token.isEmpty()) {
            state.SkipWithError("registration failed");
            return;
        }
        const QByteArray prefix = R"({"configType":"mac_zr420s","filePath":"","configContent":")";
        const QByteArray document = prefix + QByteArray(kBodyBytes - prefix.size() - 2, 'x') + R"("})";
        const QByteArray request = RawConnection::post("/v1/driver/config2/save", document,
                                                       "authorization: " + token.toLatin1() + "\r\n");
        const double idle = statusMiB(service.processId(), "VmRSS:");

        std::atomic<int> ready{0}, saved{0}, refused{0}, failed{0}, failedStatus{0};
        std::atomic<bool> go{false}, done{false};
        double peak = 0;
        std::thread sampler([&] {
            while (!done) {
                peak = std::max(peak, statusMiB(service.processId(), "VmRSS:"));
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            }
        });
        std::vector<std::thread> senders;
        for (int i = 0; i < clients; ++i) {
            senders.emplace_back([&] {
                RawConnection c(service.port());
                ++ready;
                while (!go)
                    std::this_thread::yield();
                // A refused save may stop being read: its answer still arrives.
                std::thread send([&] { c.send(request); });
                const QByteArray answer = c.readResponse(120000);
                send.join();
                const int status = RawConnection::status(answer);
                const int code = QJsonDocument::fromJson(RawConnection::body(answer)).object().value("code").toInt(-1);
                if (status == 200 && code == 0)
                    ++saved;
                else if (status == 503)
                    ++refused;
                else {
                    ++failed;
                    failedStatus = status; // 0: no answer in time
                }
            });
        }
        while (ready < clients)
            std::this_thread::yield();
        go = true;
        for (std::thread &t : senders)
            t.join();
        std::this_thread::sleep_for(std::chrono::seconds(2));
        done = true;
        sampler.join();
        state.counters["idle_rss_mb"] = idle;
        state.counters["peak_rss_mb"] = std::max(peak, statusMiB(service.processId(), "VmHWM:"));
        state.counters["after_rss_mb"] = statusMiB(service.processId(), "VmRSS:");
        state.counters["saved"] = saved.load();
        state.counters["refused_503"] = refused.load();
        state.counters["failed"] = failed.load();
        state.counters["a_failed_status"] = failedStatus.load();
    }
}

} // namespace

BENCHMARK(LargeSavesAtOnce)->Arg(8)->Arg(64)->Iterations(1)->Repetitions(1)->Unit(benchmark::kSecond)->UseRealTime();

int main(int argc, char **argv)
{
    return vxRunBenchmarks(argc, argv);
}
