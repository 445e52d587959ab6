#pragma once
// What the end-to-end runs share: a home of their own, the reference web service, the X screen
// driven from outside, screenshots in build/test/e2e-shots/<folder>, and the shipped `vexlo` started
// in English with its geometry dump on. Include it last: it brings Xlib's macros.
#include "support/VXSimulatedMouse.h"

#include "cloud/ReferenceService.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

#include "E2EDriver.h"

class E2EFixture : public ::testing::Test, public vxsim::SimulatedMice
{
protected:
    // Where this run's screenshots go, under e2e-shots ("" for the folder itself).
    explicit E2EFixture(QString shotsFolder) : m_shotsFolder(std::move(shotsFolder)) {}

    void SetUp() override
    {
        if (qEnvironmentVariableIsEmpty("DISPLAY"))
            GTEST_SKIP() << "needs an X display (scripts/test starts Xvfb)";
        m_home = m_homeDir.path();
        m_shots = qEnvironmentVariable("VX_BINARY_DIR") + QStringLiteral("/e2e-shots");
        if (!m_shotsFolder.isEmpty())
            m_shots += QLatin1Char('/') + m_shotsFolder;
        // Only this run's own pictures go: another run's folder may lie inside.
        QDir shots(m_shots);
        for (const QString &picture : shots.entryList({QStringLiteral("*.png")}, QDir::Files))
            shots.remove(picture);
        m_screen = std::make_unique<e2e::Screen>(m_home + QStringLiteral("/geometry.json"));
        ASSERT_TRUE(m_screen->isOpen());
        ASSERT_TRUE(m_service.isRunning());
    }
    void TearDown() override { stop(m_app); }

    static void stop(QProcess &process)
    {
        if (process.state() != QProcess::NotRunning) {
            process.kill();
            process.waitForFinished(5000);
        }
    }

    // The program's environment: English, the run's home, the geometry dump.
    QProcessEnvironment appEnvironment() const
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        env.insert(QStringLiteral("LANG"), QStringLiteral("en_US.UTF-8"));
        env.insert(QStringLiteral("LANGUAGE"), QStringLiteral("en"));
        env.insert(QStringLiteral("XDG_DATA_HOME"), m_home + QStringLiteral("/data"));
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), m_home + QStringLiteral("/config"));
        env.insert(QStringLiteral("XDG_CACHE_HOME"), m_home + QStringLiteral("/cache"));
        env.insert(QStringLiteral("VEXLO_DUMP_GEOMETRY"), m_home + QStringLiteral("/geometry.json"));
        return env;
    }
    // Starts the shipped `vexlo` against the reference service.
    void launch(const QProcessEnvironment &env)
    {
        m_app.setProcessEnvironment(env);
        m_app.setProcessChannelMode(QProcess::ForwardedChannels);
        m_app.setProgram(qEnvironmentVariable("VX_BINARY_DIR") + QStringLiteral("/src/vexlo"));
        m_app.setArguments({QStringLiteral("--service-url"), m_service.baseURL()});
        m_app.start();
        ASSERT_TRUE(m_app.waitForStarted(10000));
    }

    void shot(const char *name)
    {
        vxtest::spin(300); // the last fade's frames reach the server
        EXPECT_TRUE(m_screen->screenshot(QStringLiteral("%1/%2.png").arg(m_shots, QLatin1String(name))));
    }

    QTemporaryDir m_homeDir;
    QString m_home, m_shots;
    ReferenceService m_service;
    std::unique_ptr<e2e::Screen> m_screen;
    QProcess m_app;

private:
    QString m_shotsFolder;
};
