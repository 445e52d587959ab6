/*
 * CliHome owns a temporary directory and an environment that points the program's XDG folders into
 * it. run() feeds input, waits and returns a CliResult, while start() hands back a live process
 * for tests that must act in the meantime. Both read env when called, so a test changes env first,
 * and successive commands in one home share their stored data. The directory is removed with the
 * object, which therefore has to outlive its processes.
 */
#pragma once
// Runs the built vexlo-ctl as a black box in a home of its own: private data, config and runtime
// folders, English texts, and whatever the test adds to its environment.
#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <memory>
#include <ostream>

namespace vxtest {

struct CliResult {
    // Stays -1 when the program did not start, and is also -1 after a crash or a timeout; a normal
    // exit gives 0 to 255, so the two cannot be confused.
    int status = -1;
    QString out;
    QString err;
};

inline void PrintTo(const CliResult &r, std::ostream *os)
{
    *os << "status " << r.status << "\n--- stdout\n" << r.out.toStdString() << "--- stderr\n" << r.err.toStdString();
}

class CliHome
{
public:
    CliHome()
    {
        QDir(m_dir.path()).mkpath(QStringLiteral("runtime"));
        QFile::setPermissions(path(QStringLiteral("runtime")), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("XDG_DATA_HOME"), path(QStringLiteral("data")));
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), path(QStringLiteral("config")));
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), path(QStringLiteral("runtime")));
        env.insert(QStringLiteral("LANG"), QStringLiteral("en_US.UTF-8"));
        env.insert(QStringLiteral("LANGUAGE"), QStringLiteral("en_US"));
        // LC_ALL and LC_MESSAGES outrank LANG, so a value from the caller's shell would change the
        // language of the texts compared.
        env.remove(QStringLiteral("LC_ALL"));
        env.remove(QStringLiteral("LC_MESSAGES"));
        env.remove(QStringLiteral("VEXLO_LOG"));
        env.remove(QStringLiteral("VEXLO_SERVICE_URL"));
    }

    static QString binary()
    {
        // Test programs live in <build>/tests; VX_BINARY_DIR names <build> when ctest sets it.
        QString build = qEnvironmentVariable("VX_BINARY_DIR");
        if (build.isEmpty())
            build = QCoreApplication::applicationDirPath() + QStringLiteral("/..");
        return build + QStringLiteral("/src/vexlo-ctl");
    }

    QString path(const QString &relative = QString()) const
    {
        return relative.isEmpty() ? m_dir.path() : m_dir.path() + QLatin1Char('/') + relative;
    }

    // Starts the program without waiting for it.
    std::unique_ptr<QProcess> start(const QStringList &arguments) const
    {
        auto p = std::make_unique<QProcess>();
        p->setProcessEnvironment(env);
        p->setWorkingDirectory(m_dir.path());
        p->start(binary(), arguments);
        return p;
    }

    CliResult run(const QStringList &arguments, const QByteArray &input = QByteArray(), int timeoutMs = 60000) const
    {
        QProcess p;
        p.setProcessEnvironment(env);
        p.setWorkingDirectory(m_dir.path());
        p.start(binary(), arguments);
        CliResult r;
        if (!p.waitForStarted(10000)) {
            r.err = QStringLiteral("vexlo-ctl did not start: ") + p.errorString();
            return r;
        }
        p.write(input);
        // Gives the program end of file on its standard input; a command that reads to the end
        // would otherwise wait until the timeout.
        p.closeWriteChannel();
        if (!p.waitForFinished(timeoutMs)) {
            p.kill();
            p.waitForFinished(5000);
            // The killed process counts as a crash, so status becomes -1, and the standard error
            // read below is appended to this message.
            r.err = QStringLiteral("vexlo-ctl did not finish in time\n");
        }
        r.status = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
        r.out = QString::fromUtf8(p.readAllStandardOutput());
        r.err += QString::fromUtf8(p.readAllStandardError());
        return r;
    }

    QProcessEnvironment env;

private:
    QTemporaryDir m_dir;
};

} // namespace vxtest
