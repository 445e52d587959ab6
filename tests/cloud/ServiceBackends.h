#pragma once
// The storage backends the reference service runs on in tests: its SQLite file, a fresh database
// on the PostgreSQL server of the test run (VX_TEST_POSTGRES, a libpq connection string), and a
// private PostgreSQL server a test may stop and start.
#include "PostgresConnection.h"
#include "SqliteConnection.h"

#include <QByteArray>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QElapsedTimer>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <memory>
#include <string>
#include <thread>

namespace ServiceBackends {

// The run's PostgreSQL server, or empty when the environment names none (a developer's plain
// ctest): tests that need it skip then.
inline std::string serverAddress()
{
    return qEnvironmentVariable("VX_TEST_POSTGRES").toStdString();
}

// A database of its own on a PostgreSQL server, dropped when destroyed.
class ScratchDatabase
{
public:
    explicit ScratchDatabase(const std::string &server = serverAddress())
        : m_server(server)
    {
        static std::atomic<int> counter{0};
        m_name = "vx_" + std::to_string(::getpid()) + "_" + std::to_string(counter++) + "_"
            + std::to_string(QDateTime::currentMSecsSinceEpoch() % 100000000);
        PostgresConnection admin;
        std::string error;
        m_created = admin.open(m_server, &error) && admin.exec("CREATE DATABASE " + m_name).ok;
        m_error = error;
    }
    ~ScratchDatabase()
    {
        if (!m_created)
            return;
        PostgresConnection admin;
        std::string error;
        if (admin.open(m_server, &error))
            admin.exec("DROP DATABASE IF EXISTS " + m_name + " WITH (FORCE)");
    }
    bool created() const { return m_created; }
    const std::string &error() const { return m_error; }
    // The server's address with this database.
    std::string address() const { return m_server + " dbname=" + m_name; }

private:
    std::string m_server;
    std::string m_name;
    std::string m_error;
    bool m_created = false;
};

// Where a service of a test keeps its data: "sqlite" (the data folder) or "postgresql" (a
// scratch database). Gives the service's arguments and a connection for looking inside.
class Storage
{
public:
    explicit Storage(const std::string &engine) : m_engine(engine)
    {
        if (engine == "postgresql" && !serverAddress().empty())
            m_scratch = std::make_unique<ScratchDatabase>();
    }
    bool postgres() const { return m_engine == "postgresql"; }
    // Empty when usable, else why not (the caller skips when no server is named).
    std::string unusable() const
    {
        if (!postgres())
            return {};
        if (!m_scratch)
            return "no PostgreSQL server for tests (VX_TEST_POSTGRES is not set; scripts/test starts one)";
        return m_scratch->created() ? std::string() : "cannot make a database: " + m_scratch->error();
    }
    QStringList arguments() const
    {
        return postgres() ? QStringList{QStringLiteral("--database"), QString::fromStdString(m_scratch->address())}
                          : QStringList{};
    }
    std::string address() const { return m_scratch ? m_scratch->address() : std::string(); }
    // A connection to what a service with dataPath keeps.
    std::unique_ptr<SqlConnection> open(const QString &dataPath) const
    {
        std::string error;
        if (postgres()) {
            auto c = std::make_unique<PostgresConnection>();
            return c->open(m_scratch->address(), &error) ? std::move(c) : nullptr;
        }
        auto c = std::make_unique<SqliteConnection>();
        return c->open((dataPath + "/service.sqlite").toStdString(), &error) ? std::move(c) : nullptr;
    }

private:
    std::string m_engine;
    std::unique_ptr<ScratchDatabase> m_scratch;
};

// A PostgreSQL server of one test, in a folder of its own (a Unix socket there, no TCP), which
// the test may stop and start. Runs as the unprivileged test user when started as root
// (PostgreSQL refuses root); empty address when the programs or the user are missing.
class PrivateServer
{
public:
    // durable: fsync as in production (a benchmark); tests go without.
    explicit PrivateServer(bool durable = false) : m_durable(durable)
    {
        const QString bin = binDir();
        if (bin.isEmpty() || !m_dir.isValid()) {
            m_error = "no PostgreSQL programs (package postgresql)";
            return;
        }
        m_bin = bin;
        ::chmod(m_dir.path().toLocal8Bit().constData(), 0755);
        if (::getuid() == 0) {
            m_user = qEnvironmentVariable("VX_TEST_USER", QStringLiteral("vexlo-test"));
            if (QProcess::execute(QStringLiteral("chown"), {m_user, m_dir.path()}) != 0) {
                m_error = "cannot give the folder to " + m_user.toStdString();
                return;
            }
        }
        if (run(QStringLiteral("initdb"), {"-D", data(), "-A", "trust", "-U", "vexlo", "--no-sync", "-E", "UTF8"}) != 0) {
            m_error = "initdb failed";
            return;
        }
        m_ready = start();
        if (!m_ready)
            m_error = "the server did not start";
    }
    ~PrivateServer()
    {
        if (m_ready)
            stop();
    }
    bool ready() const { return m_ready; }
    const std::string &error() const { return m_error; }
    std::string address() const { return "host=" + m_dir.path().toStdString() + " port=5499 user=vexlo dbname=postgres"; }

    bool start()
    {
        const QString options = "-k " + m_dir.path() + " -c listen_addresses='' -p 5499 -c max_connections=200"
            + (m_durable ? QString() : QStringLiteral(" -c fsync=off"));
        return run(QStringLiteral("pg_ctl"), {"-D", data(), "-o", options, "-l", m_dir.path() + "/server.log", "-w", "start"}) == 0;
    }
    bool stop() { return run(QStringLiteral("pg_ctl"), {"-D", data(), "-m", "fast", "-w", "stop"}) == 0; }

    static QString binDir()
    {
        QDir versions(QStringLiteral("/usr/lib/postgresql"));
        QStringList names = versions.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
        std::sort(names.begin(), names.end(), [](const QString &a, const QString &b) { return a.toInt() < b.toInt(); });
        for (auto it = names.rbegin(); it != names.rend(); ++it)
            if (QFile::exists(versions.filePath(*it + "/bin/pg_ctl")))
                return versions.filePath(*it + "/bin");
        return {};
    }

private:
    QString data() const { return m_dir.path() + "/data"; }
    int run(const QString &program, const QStringList &arguments) const
    {
        QProcess p;
        p.setWorkingDirectory(m_dir.path());
        if (m_user.isEmpty()) {
            p.start(m_bin + "/" + program, arguments);
        } else {
            p.start(QStringLiteral("setpriv"), QStringList{"--reuid=" + m_user, "--regid=" + m_user, "--init-groups", "--",
                                                            m_bin + "/" + program} + arguments);
        }
        if (!p.waitForFinished(60000))
            return -1;
        return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    }

    bool m_durable = false;
    QTemporaryDir m_dir;
    QString m_bin;
    QString m_user;
    std::string m_error;
    bool m_ready = false;
};

} // namespace ServiceBackends
