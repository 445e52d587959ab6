// A new user's first session with the shipped programs, driven only from outside: the real
// `vexlo` on the run's X server, a simulated receiver (umockdev), the reference web service on a
// free port and the run's private Secret Service. Each step leaves a screenshot in
// build/test/e2e-shots so that a person can look at the run.
#include <umockdev.h>

#include "cloud/ReferenceService.h"

#include <QProcess>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QUuid>

#include <gtest/gtest.h>

#include "E2EDriver.h" // last: it brings Xlib's macros

namespace {

using e2e::Widget;

// A mouse collection: five buttons, X, Y and wheel.
const unsigned char kMouseDescriptor[] = {
    0x05, 0x01, 0x09, 0x02, 0xA1, 0x01, 0x09, 0x01, 0xA1, 0x00, 0x05, 0x09, 0x19, 0x01, 0x29, 0x05,
    0x15, 0x00, 0x25, 0x01, 0x95, 0x05, 0x75, 0x01, 0x81, 0x02, 0x95, 0x01, 0x75, 0x03, 0x81, 0x01,
    0x05, 0x01, 0x09, 0x30, 0x09, 0x31, 0x09, 0x38, 0x15, 0x81, 0x25, 0x7F, 0x75, 0x08, 0x95, 0x03,
    0x81, 0x06, 0xC0, 0xC0};

class NewUserE2E : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (qEnvironmentVariableIsEmpty("DISPLAY"))
            GTEST_SKIP() << "needs an X display (scripts/test starts Xvfb)";
        m_tb = umockdev_testbed_new();
        m_home = m_homeDir.path();
        m_shots = qEnvironmentVariable("VX_BINARY_DIR") + QStringLiteral("/e2e-shots");
        QDir(m_shots).removeRecursively();
        m_screen = std::make_unique<e2e::Screen>(m_home + QStringLiteral("/geometry.json"));
        ASSERT_TRUE(m_screen->isOpen());
        ASSERT_TRUE(m_service.isRunning());
        startSecretService();
    }
    void TearDown() override
    {
        for (QProcess *p : {&m_app, &m_keyring, &m_bus}) {
            if (p->state() != QProcess::NotRunning) {
                p->kill();
                p->waitForFinished(5000);
            }
        }
        if (m_tb)
            g_object_unref(m_tb);
    }

    // A session bus and an unlocked Secret Service of this run's own: the signed-in user's token
    // of an earlier run is not there.
    void startSecretService()
    {
        m_bus.setProgram(QStringLiteral("dbus-daemon"));
        m_bus.setArguments({QStringLiteral("--session"), QStringLiteral("--nofork"), QStringLiteral("--print-address=1")});
        m_bus.start();
        ASSERT_TRUE(m_bus.waitForStarted(5000));
        ASSERT_TRUE(vxtest::waitUntil([&] { return m_bus.canReadLine() || m_bus.waitForReadyRead(50); }, 10000));
        m_busAddress = QString::fromUtf8(m_bus.readLine().trimmed());
        ASSERT_FALSE(m_busAddress.isEmpty());

        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), m_busAddress);
        env.insert(QStringLiteral("XDG_DATA_HOME"), m_home + QStringLiteral("/keyring"));
        m_keyring.setProcessEnvironment(env);
        m_keyring.setProgram(QStringLiteral("gnome-keyring-daemon"));
        m_keyring.setArguments({QStringLiteral("--foreground"), QStringLiteral("--unlock"), QStringLiteral("--components=secrets")});
        m_keyring.start();
        ASSERT_TRUE(m_keyring.waitForStarted(5000));
        // Any password: an empty one creates no collection to write to.
        m_keyring.write("vexlo-test");
        m_keyring.closeWriteChannel();
        // The keyring is ready once it owns its name on the bus.
        QProcess ask;
        ask.setProcessEnvironment(env);
        ASSERT_TRUE(vxtest::waitUntil(
            [&] {
                ask.start(QStringLiteral("dbus-send"), {QStringLiteral("--session"), QStringLiteral("--print-reply"),
                                                        QStringLiteral("--dest=org.freedesktop.DBus"), QStringLiteral("/"),
                                                        QStringLiteral("org.freedesktop.DBus.NameHasOwner"),
                                                        QStringLiteral("string:org.freedesktop.secrets")});
                return ask.waitForFinished(5000) && ask.readAllStandardOutput().contains("boolean true");
            },
            15000));
    }

    void startApp()
    {
        QFile::remove(m_home + QStringLiteral("/geometry.json"));
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        env.insert(QStringLiteral("LANG"), QStringLiteral("en_US.UTF-8"));
        env.insert(QStringLiteral("LANGUAGE"), QStringLiteral("en"));
        env.insert(QStringLiteral("XDG_DATA_HOME"), m_home + QStringLiteral("/data"));
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), m_home + QStringLiteral("/config"));
        env.insert(QStringLiteral("XDG_CACHE_HOME"), m_home + QStringLiteral("/cache"));
        env.insert(QStringLiteral("VEXLO_DUMP_GEOMETRY"), m_home + QStringLiteral("/geometry.json"));
        env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), m_busAddress);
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

    QString addReceiver()
    {
        gchar *usb = umockdev_testbed_add_device(m_tb, "usb", "1-2", nullptr, "idVendor", "3151", "idProduct", "2014",
                                                 "manufacturer", "Vexlo", "busnum", "1", "devpath", "2", "bcdDevice",
                                                 "0105", nullptr, "DEVTYPE", "usb_device", nullptr);
        const QByteArray hidId = QStringLiteral("0003:%1:%2")
                                     .arg(VX_VENDOR_ID, 8, 16, QLatin1Char('0'))
                                     .arg(0x2014, 8, 16, QLatin1Char('0'))
                                     .toUpper()
                                     .toLatin1();
        gchar *hid = umockdev_testbed_add_device(m_tb, "hid", "0003:3151:2014.0001", usb, nullptr, "HID_ID",
                                                 hidId.constData(), "HID_NAME", "Vexlo Receiver", nullptr);
        umockdev_testbed_set_attribute_binary(m_tb, hid, "report_descriptor",
                                              const_cast<guint8 *>(kMouseDescriptor), sizeof kMouseDescriptor);
        umockdev_testbed_uevent(m_tb, hid, "change");
        const QString path = QString::fromUtf8(hid);
        g_free(usb);
        g_free(hid);
        return path;
    }

    // Clicks the widget once it is on screen and fully shown, scrolling its list to it when it is
    // below the visible part; fails the test when it never shows.
    ::testing::AssertionResult clickWhen(const std::function<bool(const Widget &)> &match, const char *what)
    {
        const auto ready = [&](const Widget &c) { return match(c) && c.alpha > 0.99 && c.enabled; };
        std::optional<Widget> w = m_screen->waitFor(ready);
        for (int notches = 0; w && !w->wholeInView() && notches < 60; ++notches) {
            const QString list = w->path.section(QLatin1Char('/'), 0, -2);
            const auto area = m_screen->find([&](const Widget &c) {
                return list.startsWith(c.path + QLatin1Char('/') + c.name) && c.cls.contains(QLatin1String("Table"));
            });
            m_screen->wheel(area ? area->center() : w->shown.center(), true);
            vxtest::spin(150);
            w = m_screen->find(ready);
        }
        if (!w || w->shown.isEmpty())
            return ::testing::AssertionFailure() << what << " never showed; the screen:\n"
                                                 << qPrintable(m_screen->describe());
        // A control of the main screen takes presses once the last popup's layer has gone.
        if (!w->inside(QStringLiteral("VXPopUpContentView"))
            && !m_screen->waitUntil([&] { return !m_screen->showsClass(QStringLiteral("VXPopUpContentView")); }))
            return ::testing::AssertionFailure() << what << " stayed covered by a popup; the screen:\n"
                                                 << qPrintable(m_screen->describe());
        m_screen->click(*w);
        return ::testing::AssertionSuccess();
    }
    ::testing::AssertionResult clickNamed(const QString &name)
    {
        return clickWhen([&](const Widget &w) { return w.name == name; }, qPrintable(name));
    }
    ::testing::AssertionResult clickText(const QString &text)
    {
        return clickWhen([&](const Widget &w) { return w.text == text; }, qPrintable(text));
    }
    // Clicks into the entry with that placeholder and types the text.
    ::testing::AssertionResult fill(const QString &placeholder, const QString &text)
    {
        ::testing::AssertionResult r =
            clickWhen([&](const Widget &w) { return w.placeholder == placeholder; }, qPrintable(placeholder));
        if (r)
            m_screen->type(text);
        return r;
    }
    ::testing::AssertionResult gone(const std::function<bool(const Widget &)> &match, const char *what)
    {
        if (m_screen->waitUntil([&] { return !m_screen->find(match).has_value(); }))
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << what << " stayed; the screen:\n" << qPrintable(m_screen->describe());
    }
    QString indicator(const char *name) const
    {
        const auto label = m_screen->find([&](const Widget &w) {
            return w.name == QLatin1String("actionNameLabel") && w.path.endsWith(QLatin1String(name));
        });
        return label && label->alpha > 0.99 ? label->text : QString();
    }
    ::testing::AssertionResult indicatorReads(const char *name, const QString &text)
    {
        if (m_screen->waitUntil([&] { return indicator(name) == text; }))
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << name << " reads \"" << qPrintable(indicator(name)) << "\", not \""
                                             << qPrintable(text) << "\"";
    }

    // The form's own button (not a tab or the main screen's button of the same words).
    ::testing::AssertionResult clickFormButton(const QString &text)
    {
        return clickWhen([&](const Widget &w) { return w.text == text && w.inside(QStringLiteral("VXTableRowView")); },
                         qPrintable(text));
    }
    // What the account button of the main screen reads.
    QString account() const
    {
        const auto label = m_screen->find([](const Widget &w) { return w.path.endsWith(QLatin1String("/loginBtn")); });
        return label ? label->text : QString();
    }
    ::testing::AssertionResult accountReads(const QString &text)
    {
        if (m_screen->waitUntil([&] { return account() == text; }))
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << "the account button reads \"" << qPrintable(account()) << "\"; the screen:\n"
                                             << qPrintable(m_screen->describe());
    }
    bool allIndicatorsFaded() const
    {
        int faded = 0;
        for (const Widget &w : m_screen->widgets()) {
            if (w.name == QLatin1String("actionNameLabel") && w.alpha < 0.01)
                ++faded;
        }
        return faded == 5;
    }

    // The stored folder path of the upper side button, read from the program's database file.
    QString storedFolderPath()
    {
        const QString connection = QUuid::createUuid().toString();
        QString path;
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
            db.setDatabaseName(m_home + QStringLiteral("/data/Vexlo/db/vexloOptions.sqlite"));
            db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
            if (db.open()) {
                QSqlQuery q(db);
                q.exec(QStringLiteral("SELECT openFolderPath FROM VXMouseKeyModel WHERE actionKey = 'OpenFolder'"));
                if (q.next())
                    path = q.value(0).toString();
            }
        }
        QSqlDatabase::removeDatabase(connection);
        return path;
    }

    QTemporaryDir m_homeDir;
    QString m_home, m_shots;
    UMockdevTestbed *m_tb = nullptr;
    ReferenceService m_service;
    std::unique_ptr<e2e::Screen> m_screen;
    QProcess m_bus, m_keyring, m_app;
    QString m_busAddress;
};

TEST_F(NewUserE2E, FirstSessionThroughRestart)
{
    const QString folder = m_home + QStringLiteral("/my folder");
    ASSERT_TRUE(QDir().mkpath(folder));

    // 1. First start without a mouse: welcome, then the device-missing popup, which the receiver's
    // arrival closes.
    startApp();
    ASSERT_TRUE(m_screen->waitFor([](const Widget &w) { return w.inside(QStringLiteral("VXWelcomeView")); }))
        << qPrintable(m_screen->describe());
    shot("01-welcome");
    ASSERT_TRUE(m_screen->waitFor([](const Widget &w) { return w.inside(QStringLiteral("VXDeviceNoConnectView")); }))
        << qPrintable(m_screen->describe());
    shot("02-device-missing");
    addReceiver();
    ASSERT_TRUE(gone([](const Widget &w) { return w.inside(QStringLiteral("VXDeviceNoConnectView")); },
                     "the device-missing popup"));
    shot("03-receiver-arrived");

    // 2. The upper side button opens folders: the folder is chosen in the file dialog.
    ASSERT_TRUE(clickNamed(QStringLiteral("sideUpBtn")));
    ASSERT_TRUE(clickText(QStringLiteral("Open folders")));
    ASSERT_TRUE(clickNamed(QStringLiteral("openBtn")));
    const auto entry = m_screen->waitFor([](const Widget &w) { return w.name == QLatin1String("fileNameEdit"); });
    ASSERT_TRUE(entry) << qPrintable(m_screen->describe());
    shot("04-file-dialog");
    m_screen->click(*entry);
    m_screen->selectAllAndType(folder);
    m_screen->key(XK_Return);
    ASSERT_TRUE(gone([](const Widget &w) { return w.name == QLatin1String("fileNameEdit"); }, "the file dialog"));
    ASSERT_TRUE(indicatorReads("sideUpIndicateView", QStringLiteral("Open folders")));
    EXPECT_TRUE(m_screen->waitUntil([&] { return storedFolderPath() == folder; })) << qPrintable(storedFolderPath());
    shot("05-open-folders");
    m_screen->click(QPoint(60, 600)); // beside the popup: it closes
    ASSERT_TRUE(gone([](const Widget &w) { return w.name == QLatin1String("mouseSettingView"); }, "the settings popup"));

    // 3. Sign up, sign out, sign in; upload; restore defaults; download.
    const QString email = QStringLiteral("ann.e2e@example.com");
    const QString password = QStringLiteral("pass word 1");
    ASSERT_TRUE(clickNamed(QStringLiteral("loginBtn")));
    ASSERT_TRUE(clickNamed(QStringLiteral("registerBtn")));
    ASSERT_TRUE(fill(QStringLiteral("Username"), QStringLiteral("Ann")));
    ASSERT_TRUE(fill(QStringLiteral("E-mail"), email));
    ASSERT_TRUE(fill(QStringLiteral("Password"), password));
    ASSERT_TRUE(fill(QStringLiteral("Confirm password"), password));
    shot("06-sign-up");
    ASSERT_TRUE(clickFormButton(QStringLiteral("Sign up")));
    ASSERT_TRUE(gone([](const Widget &w) { return w.inside(QStringLiteral("VXLoginView")); }, "the sign-up popup"));
    ASSERT_TRUE(accountReads(QStringLiteral("Ann")));
    shot("07-signed-up");

    ASSERT_TRUE(clickNamed(QStringLiteral("loginBtn")));
    ASSERT_TRUE(clickText(QStringLiteral("Log out")));
    ASSERT_TRUE(accountReads(QStringLiteral("Sign in/sign up")));
    shot("08-signed-out");

    ASSERT_TRUE(clickNamed(QStringLiteral("loginBtn")));
    ASSERT_TRUE(fill(QStringLiteral("E-mail"), email));
    ASSERT_TRUE(fill(QStringLiteral("Password"), password));
    ASSERT_TRUE(clickFormButton(QStringLiteral("Sign in")));
    ASSERT_TRUE(gone([](const Widget &w) { return w.inside(QStringLiteral("VXLoginView")); }, "the sign-in popup"));
    ASSERT_TRUE(accountReads(QStringLiteral("Ann")));
    shot("09-signed-in");

    ASSERT_TRUE(clickNamed(QStringLiteral("syncBtn")));
    ASSERT_TRUE(clickText(QStringLiteral("Upload current settings")));
    ASSERT_TRUE(m_screen->waitForText(QStringLiteral("Upload completed."))) << qPrintable(m_screen->describe());
    shot("10-uploaded");

    ASSERT_TRUE(clickNamed(QStringLiteral("restoreDefaultBtn")));
    ASSERT_TRUE(clickText(QStringLiteral("OK")));
    ASSERT_TRUE(m_screen->waitUntil([&] { return allIndicatorsFaded(); })) << qPrintable(m_screen->describe());
    EXPECT_TRUE(m_screen->waitUntil([&] { return storedFolderPath().isEmpty(); }));
    shot("11-defaults");

    ASSERT_TRUE(clickNamed(QStringLiteral("syncBtn")));
    ASSERT_TRUE(clickText(QStringLiteral("Download cloud settings")));
    ASSERT_TRUE(indicatorReads("sideUpIndicateView", QStringLiteral("Open folders")));
    EXPECT_TRUE(m_screen->waitUntil([&] { return storedFolderPath() == folder; })) << qPrintable(storedFolderPath());
    shot("12-downloaded");

    // 4. The window's close button ends the program with status 0; the next start has it all.
    ASSERT_TRUE(m_screen->closeWindow("Vexlo"));
    ASSERT_TRUE(m_app.waitForFinished(15000));
    EXPECT_EQ(m_app.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(m_app.exitCode(), 0);
    startApp();
    ASSERT_TRUE(indicatorReads("sideUpIndicateView", QStringLiteral("Open folders")));
    ASSERT_TRUE(accountReads(QStringLiteral("Ann")));
    EXPECT_EQ(storedFolderPath(), folder);
    shot("13-restarted");
}

} // namespace
