// The window as a screen reader sees it, through a real AT-SPI bus: the probe program shows the
// main screen and each popup in English and in Chinese, and a11y_tree.py reads its tree with
// pyatspi (see there for what is checked).
#include <QDir>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

class AccessibilityBus : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        // A bus of our own inside the test's session (the session bus of scripts/test).
        s_launcher = new QProcess;
        s_launcher->setProgram(QStringLiteral("/usr/libexec/at-spi-bus-launcher"));
        s_launcher->setArguments({QStringLiteral("--launch-immediately")});
        s_launcher->start();
        s_launcher->waitForStarted(5000);
        // It owns org.a11y.Bus on the session bus once it is ready.
        s_launcher->waitForFinished(1000);
    }
    static void TearDownTestSuite()
    {
        if (s_launcher) {
            s_launcher->terminate();
            if (!s_launcher->waitForFinished(5000))
                s_launcher->kill();
            delete s_launcher;
            s_launcher = nullptr;
        }
    }

    void read(const char *lang)
    {
        ASSERT_FALSE(qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS")) << "needs a session bus";
        ASSERT_FALSE(qEnvironmentVariableIsEmpty("DISPLAY")) << "needs an X display";
        // Ours, or one the session had already.
        QProcess ask;
        ask.start(QStringLiteral("dbus-send"), {QStringLiteral("--session"), QStringLiteral("--print-reply"),
                                                QStringLiteral("--dest=org.freedesktop.DBus"), QStringLiteral("/"),
                                                QStringLiteral("org.freedesktop.DBus.NameHasOwner"),
                                                QStringLiteral("string:org.a11y.Bus")});
        ASSERT_TRUE(ask.waitForFinished(5000));
        ASSERT_TRUE(ask.readAllStandardOutput().contains("boolean true")) << "no accessibility bus (at-spi-bus-launcher)";
        QTemporaryDir home;
        QProcess reader;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("XDG_DATA_HOME"), home.filePath(QStringLiteral("data")));
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral("config")));
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        env.remove(QStringLiteral("VEXLO_LOG"));
        reader.setProcessEnvironment(env);
        reader.setProcessChannelMode(QProcess::MergedChannels);
        const QString script = QStringLiteral(VX_A11Y_SCRIPT);
        reader.start(QStringLiteral("/usr/bin/python3"), {script, QStringLiteral(VX_A11Y_PROBE), QString::fromLatin1(lang)});
        ASSERT_TRUE(reader.waitForFinished(240000)) << "the reader did not finish";
        const QString out = QString::fromUtf8(reader.readAll());
        std::printf("%s", qPrintable(out));
        EXPECT_EQ(reader.exitCode(), 0) << qPrintable(out);
    }

    static inline QProcess *s_launcher = nullptr;
};

TEST_F(AccessibilityBus, EveryInteractiveObjectIsNamedAndFocusableInEnglish) { read("en"); }
TEST_F(AccessibilityBus, EveryInteractiveObjectIsNamedAndFocusableInChinese) { read("cn"); }

} // namespace
