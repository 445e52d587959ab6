#pragma once
// Starts the built reference service on a free loopback port with a private data folder and
// stops it when destroyed.
#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStringList>
#include <QTemporaryDir>

class ReferenceService
{
public:
    // dataDir: a folder prepared by the test (default: a fresh private one).
    explicit ReferenceService(const QStringList &extraArguments = {}, const QString &dataDir = {})
        : m_dataPath(dataDir.isEmpty() ? m_data.path() : dataDir)
    {
        // Test programs live in <build>/tests; VX_BINARY_DIR names <build> when ctest sets it.
        QString build = qEnvironmentVariable("VX_BINARY_DIR");
        if (build.isEmpty())
            build = QCoreApplication::applicationDirPath() + QStringLiteral("/..");
        const QString binary = build + QStringLiteral("/tools/cloud-service/vexlo-cloud-service");
        m_process.setProgram(binary);
        m_process.setArguments(QStringList{"--port", "0", "--data", m_dataPath} + extraArguments);
        // The request log goes to a file: a pipe that nobody drains (a benchmark's main thread runs
        // no event loop) would fill up and stall every request of the service.
        m_process.setStandardOutputFile(m_dataPath + QStringLiteral("/service.log"));
        // In sanitizer builds freed memory is held back (quarantine); the memory probes measure
        // what the service keeps, not that.
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        const QString asan = env.value(QStringLiteral("ASAN_OPTIONS"));
        env.insert(QStringLiteral("ASAN_OPTIONS"),
                   (asan.isEmpty() ? QString() : asan + QLatin1Char(':')) + QStringLiteral("quarantine_size_mb=0"));
        m_process.setProcessEnvironment(env);
        m_process.start();
        if (!m_process.waitForStarted(5000))
            return;
        // A line names the address once the port is bound (after what the start had to say).
        // A sanitizer build on a loaded machine can take well over ten seconds to get there.
        QElapsedTimer t;
        t.start();
        QFile log(m_dataPath + QStringLiteral("/service.log"));
        const QRegularExpression listening(QStringLiteral("listening on (\\S+)\n"));
        QRegularExpressionMatch m;
        while (t.elapsed() < 30000 && !(m = listening.match(QString::fromUtf8(m_output))).hasMatch()
               && m_process.state() == QProcess::Running) {
            if (!log.isOpen())
                log.open(QIODevice::ReadOnly);
            if (log.isOpen())
                m_output += log.readAll();
            if (!listening.match(QString::fromUtf8(m_output)).hasMatch())
                m_process.waitForFinished(50); // a short pause that also notices an early exit
        }
        if (m.hasMatch())
            m_baseURL = m.captured(1);
    }
    ~ReferenceService()
    {
        if (m_process.state() != QProcess::NotRunning) {
            m_process.terminate();
            if (!m_process.waitForFinished(5000))
                m_process.kill();
            m_process.waitForFinished(2000);
        }
    }

    bool isRunning() const { return !m_baseURL.isEmpty(); }
    QString baseURL() const { return m_baseURL; }
    QString dataPath() const { return m_dataPath; }
    qint64 processId() const { return m_process.processId(); }
    quint16 port() const { return static_cast<quint16>(m_baseURL.section(QLatin1Char(':'), -1).section(QLatin1Char('/'), 0, 0).toUInt()); }

    // The last verification code the service "mailed" to the address.
    QString lastCodeFor(const QString &email) const
    {
        QFile outbox(m_dataPath + QStringLiteral("/outbox.txt"));
        if (!outbox.open(QIODevice::ReadOnly))
            return {};
        QString code;
        for (const QByteArray &line : outbox.readAll().split('\n')) {
            const QList<QByteArray> fields = line.split('\t');
            if (fields.size() == 3 && QString::fromUtf8(fields[1]) == email)
                code = QString::fromUtf8(fields[2]);
        }
        return code;
    }

private:
    QTemporaryDir m_data;
    QString m_dataPath;
    QProcess m_process;
    QByteArray m_output;
    QString m_baseURL;
};
