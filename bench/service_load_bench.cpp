// The reference service under load: 50 honest clients mixing sign-in, save and get over kept-alive
// and new connections for 30 s (VX_SERVICE_LOAD_SECONDS changes it), while 8 slow clients dribble
// a byte every 2 s and 8 more hold idle connections. Reports requests per second and the p50/p99
// latency of the honest clients, for three set-ups: one node on SQLite, one node on PostgreSQL and
// two nodes on one PostgreSQL (clients spread over both), the last two also as ratios to the
// SQLite node. PostgreSQL is a private server of the benchmark (fsync on, as in production).
// Target: p99 below 100 ms and no error in each.
#include "support/BenchMain.h"

#include "cloud/RawHttp.h"
#include "cloud/ReferenceService.h"
#include "cloud/ServiceBackends.h"

#include <benchmark/benchmark.h>

#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>
#include <cstdio>
#include <atomic>
#include <memory>
#include <mutex>
#include <random>
#include <thread>
#include <vector>

namespace {

constexpr int kHonestClients = 50;
constexpr int kSlowClients = 8;
// Each honest client pauses 0 to 40 ms between requests, like a person's burst of clicks.
constexpr int kMaxThinkMs = 40;
// Sign-ins are rare next to saves and gets (one in 200 requests, as when the window starts): each
// costs a deliberately slow password hash (tens of ms of one core), so at 50 clients hammering
// without pause a share of a few percent would ask more hashes per second than two cores can do
// and measure only the queue. Their latency is reported on its own.
constexpr int kSignInPerMille = 5;
// The slow and idle clients come from an address of their own, as an attacker's would.
constexpr const char *kCrowdAddress = "127.0.0.2";

QByteArray scheme()
{
    QByteArray keys;
    for (int i = 0; i < 5; ++i)
        keys += QByteArray(i ? "," : "") + R"({"keyName":"VXMouseTypeMiddle","actionKey":"OpenURL","openUrlAdd":"https://example.com/)"
            + QByteArray::number(i) + R"("})";
    return R"([{"appName":"kAppNameAllKey","keys":[)" + keys + "]}]";
}

struct Outcome {
    std::vector<double> latenciesMs;
    std::vector<double> signInMs;
    int errors = 0;
    QByteArray firstError; // what the first failed request got, to tell a fault from a refusal
};

class HonestClient
{
public:
    HonestClient(quint16 port, int index) : m_port(port), m_email(QStringLiteral("load%1@example.com").arg(index)) {}

    // Registers the account (outside the measured time).
    bool setUp()
    {
        const QJsonObject r = request("user/register", {{"email", m_email}, {"nickname", "Load"}, {"password", "load pw"},
                                                        {"rePassword", "load pw"}});
        return r.value("code").toInt(-1) == 0 && !m_token.isEmpty();
    }

    void run(std::chrono::steady_clock::time_point end, Outcome *out, unsigned seed)
    {
        std::mt19937 random(seed);
        std::uniform_int_distribution<int> percent(0, 99);
        std::uniform_int_distribution<int> perMille(0, 999);
        std::uniform_int_distribution<int> think(0, kMaxThinkMs);
        const QString document = QString::fromLatin1(scheme());
        while (std::chrono::steady_clock::now() < end) {
            if (percent(random) < 10)
                m_connection.reset(); // a new connection for this request
            const bool signIn = perMille(random) < kSignInPerMille;
            const int pick = percent(random);
            const auto t0 = std::chrono::steady_clock::now();
            QJsonObject r;
            if (signIn)
                r = request("user/login", {{"email", m_email}, {"password", "load pw"}});
            else if (pick < 40)
                r = request("driver/config2/save", {{"configContent", document}, {"configType", "mac_zr420s"}, {"filePath", ""}}, true);
            else
                r = request("driver/config2/get", {{"configType", "mac_zr420s"}}, true);
            const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
            (signIn ? out->signInMs : out->latenciesMs).push_back(ms);
            if (r.value("code").toInt(-1) != 0) {
                if (!out->errors++)
                    out->firstError = QByteArray(signIn ? "sign-in" : pick < 40 ? "save" : "get") + " after " + QByteArray::number(ms, 'f', 0) + " ms: "
                        + QJsonDocument(r).toJson(QJsonDocument::Compact);
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(think(random)));
        }
    }

private:
    QJsonObject request(const QByteArray &endpoint, const QJsonObject &body, bool signedIn = false)
    {
        const QByteArray headers = signedIn ? "authorization: " + m_token.toLatin1() + "\r\n" : QByteArray();
        const QByteArray bytes = RawConnection::post("/v1/" + endpoint, QJsonDocument(body).toJson(QJsonDocument::Compact), headers);
        QByteArray response;
        // A kept-alive connection the service closed in the meantime is replaced once.
        for (int attempt = 0; attempt < 2 && response.isEmpty(); ++attempt) {
            if (!m_connection)
                m_connection = std::make_unique<RawConnection>(m_port);
            if (m_connection->send(bytes))
                response = m_connection->readResponse(10000);
            if (response.isEmpty() || response.contains("Connection: close"))
                m_connection.reset();
        }
        const qsizetype at = response.indexOf("Authorization: ");
        if (at >= 0)
            m_token = QString::fromLatin1(response.mid(at + 15, 64));
        return QJsonDocument::fromJson(RawConnection::body(response)).object();
    }

    quint16 m_port;
    QString m_email;
    QString m_token;
    std::unique_ptr<RawConnection> m_connection;
};

// Sends a request one byte every 2 s; starts over when the service gives up on it.
void slowClient(quint16 port, const std::atomic<bool> &stop)
{
    const QByteArray request = RawConnection::post("/v1/user/login", R"({"email":"slow@example.com","password":"x"})");
    while (!stop) {
        RawConnection c(port, kCrowdAddress);
        for (qsizetype i = 0; i < request.size() && !stop; ++i) {
            if (!c.send(request.mid(i, 1)))
                break;
            for (int waited = 0; waited < 2000 && !stop; waited += 100)
                std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
    }
}

struct Figures {
    double requestsPerSecond = 0, p50 = 0, p99 = 0;
};
// The SQLite node's figures, for the ratios of the others (it runs first).
Figures g_sqlite;

void ServiceUnderLoad(benchmark::State &state, const char *engine, int nodeCount)
{
    const int seconds = qEnvironmentVariableIntValue("VX_SERVICE_LOAD_SECONDS") > 0
        ? qEnvironmentVariableIntValue("VX_SERVICE_LOAD_SECONDS")
        : 30;
    const bool postgres = std::string(engine) == "postgresql";
    std::unique_ptr<ServiceBackends::PrivateServer> server;
    std::unique_ptr<ServiceBackends::ScratchDatabase> database;
    QStringList arguments;
    if (postgres) {
        server = std::make_unique<ServiceBackends::PrivateServer>(true);
        if (!server->ready()) {
            state.SkipWithError(("no PostgreSQL: " + server->error()).c_str());
            return;
        }
        database = std::make_unique<ServiceBackends::ScratchDatabase>(server->address());
        if (!database->created()) {
            state.SkipWithError(("no PostgreSQL database: " + database->error()).c_str());
            return;
        }
        arguments = {"--database", QString::fromStdString(database->address())};
    }
    std::vector<std::unique_ptr<ReferenceService>> nodes;
    for (int n = 0; n < nodeCount; ++n) {
        QStringList extra = arguments;
        if (n > 0)
            extra << "--secret-key-file" << nodes.front()->dataPath() + "/secret.key";
        nodes.push_back(std::make_unique<ReferenceService>(extra));
        if (!nodes.back()->isRunning()) {
            state.SkipWithError("the reference service did not start");
            return;
        }
    }
    auto portOf = [&](int i) { return nodes[static_cast<size_t>(i) % nodes.size()]->port(); };
    std::vector<std::unique_ptr<HonestClient>> clients;
    for (int i = 0; i < kHonestClients; ++i) {
        clients.push_back(std::make_unique<HonestClient>(portOf(i), i));
        if (!clients.back()->setUp()) {
            state.SkipWithError("registration failed");
            return;
        }
    }

    for (auto _ : state) {
        std::atomic<bool> stop{false};
        std::vector<std::thread> crowd;
        std::vector<std::unique_ptr<RawConnection>> idle;
        for (int i = 0; i < kSlowClients; ++i) {
            crowd.emplace_back(slowClient, portOf(i), std::cref(stop));
            idle.push_back(std::make_unique<RawConnection>(portOf(i), kCrowdAddress));
        }
        std::vector<Outcome> outcomes(kHonestClients);
        std::vector<std::thread> honest;
        const auto start = std::chrono::steady_clock::now();
        const auto end = start + std::chrono::seconds(seconds);
        for (int i = 0; i < kHonestClients; ++i)
            honest.emplace_back([&, i] { clients[i]->run(end, &outcomes[i], 1000u + i); });
        for (std::thread &t : honest)
            t.join();
        const double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        stop = true;
        for (std::thread &t : crowd)
            t.join();

        std::vector<double> all, signIns;
        int errors = 0;
        for (const Outcome &o : outcomes) {
            all.insert(all.end(), o.latenciesMs.begin(), o.latenciesMs.end());
            signIns.insert(signIns.end(), o.signInMs.begin(), o.signInMs.end());
            errors += o.errors;
            if (!o.firstError.isEmpty() && errors == o.errors)
                std::fprintf(stderr, "first failed request (%s)\n", o.firstError.constData());
        }
        // The headline figures cover every honest request, sign-ins included; sign-ins also apart.
        const std::vector<double> savesAndGets = all;
        all.insert(all.end(), signIns.begin(), signIns.end());
        std::sort(all.begin(), all.end());
        std::sort(signIns.begin(), signIns.end());
        auto percentile = [](const std::vector<double> &v, double p) {
            return v.empty() ? 0.0 : v[std::min(v.size() - 1, size_t(p * v.size()))];
        };
        state.counters["requests_per_s"] = all.size() / elapsed;
        state.counters["p50_ms"] = percentile(all, 0.50);
        state.counters["p99_ms"] = percentile(all, 0.99);
        state.counters["max_ms"] = all.empty() ? 0.0 : all.back();
        state.counters["signin_p50_ms"] = percentile(signIns, 0.50);
        state.counters["signin_p99_ms"] = percentile(signIns, 0.99);
        state.counters["errors"] = errors;
        state.counters["requests"] = static_cast<double>(all.size());
        std::vector<double> others = savesAndGets;
        std::sort(others.begin(), others.end());
        state.counters["save_get_p99_ms"] = percentile(others, 0.99);
        const Figures mine{all.size() / elapsed, percentile(all, 0.50), percentile(all, 0.99)};
        if (!postgres) {
            g_sqlite = mine;
        } else if (g_sqlite.requestsPerSecond > 0) {
            state.counters["rps_vs_sqlite"] = mine.requestsPerSecond / g_sqlite.requestsPerSecond;
            state.counters["p50_vs_sqlite"] = g_sqlite.p50 > 0 ? mine.p50 / g_sqlite.p50 : 0.0;
            state.counters["p99_vs_sqlite"] = g_sqlite.p99 > 0 ? mine.p99 / g_sqlite.p99 : 0.0;
        }
    }
}
// One long run is the measurement; repeating it would only multiply the time.
BENCHMARK_CAPTURE(ServiceUnderLoad, sqlite_1_node, "sqlite", 1)
    ->Iterations(1)->Repetitions(1)->Unit(benchmark::kSecond)->UseRealTime();
BENCHMARK_CAPTURE(ServiceUnderLoad, postgresql_1_node, "postgresql", 1)
    ->Iterations(1)->Repetitions(1)->Unit(benchmark::kSecond)->UseRealTime();
BENCHMARK_CAPTURE(ServiceUnderLoad, postgresql_2_nodes, "postgresql", 2)
    ->Iterations(1)->Repetitions(1)->Unit(benchmark::kSecond)->UseRealTime();

} // namespace

int main(int argc, char **argv)
{
    return vxRunBenchmarks(argc, argv);
}
