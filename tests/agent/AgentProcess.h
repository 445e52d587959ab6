#pragma once
// Starts the built vexlo-agent with the test's environment (its private data and runtime
// folders, its display, its simulated devices) and reads what it says.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QString>
#include <QStringList>

class AgentProcess
{
public:
    static QString binary()
    {
        // Test programs live in <build>/tests; VX_BINARY_DIR names <build> when ctest sets it.
        QString build = qEnvironmentVariable("VX_BINARY_DIR");
        if (build.isEmpty())
            build = QCoreApplication::applicationDirPath() + QStringLiteral("/..");
        return build + QStringLiteral("/src/vexlo-agent");
    }

    explicit AgentProcess(const QStringList &arguments = {}, const QProcessEnvironment &env = QProcessEnvironment::systemEnvironment())
    {
        m_process.setProgram(binary());
        m_process.setArguments(arguments);
        m_process.setProcessEnvironment(env);
        m_process.setProcessChannelMode(QProcess::MergedChannels);
        m_process.start();
        m_process.waitForStarted(5000);
    }
    ~AgentProcess()
    {
        if (m_process.state() != QProcess::NotRunning) {
            m_process.terminate();
            if (!m_process.waitForFinished(5000))
                m_process.kill();
            m_process.waitForFinished(2000);
        }
    }

    bool isRunning() const { return m_process.state() == QProcess::Running; }
    QProcess &process() { return m_process; }

    // Everything the agent said so far.
    QString output()
    {
        m_output += QString::fromUtf8(m_process.readAll());
        return m_output;
    }
    // Waits until the agent has said text at least count times; false after the timeout.
    bool waitFor(const QString &text, int count = 1, int timeoutMs = 10000)
    {
        QElapsedTimer t;
        t.start();
        while (output().count(text) < count) {
            if (t.elapsed() > timeoutMs || m_process.state() == QProcess::NotRunning)
                return output().count(text) >= count;
            m_process.waitForReadyRead(50);
            QCoreApplication::processEvents();
        }
        return true;
    }

private:
    QProcess m_process;
    QString m_output;
};
