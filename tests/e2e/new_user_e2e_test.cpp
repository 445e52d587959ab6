// A new user's first session with the shipped programs, driven only from outside: the real
// `vexlo` on the run's X server, a simulated receiver (umockdev), the reference web service on a
// free port and the run's private Secret Service. Each step leaves a screenshot in
// build/test/e2e-shots so that a person can look at the run. The last step gives one
// installed application (a desktop entry of the run's own) a mapping of its own through the
// window's application chooser and checks that the agent performs it only while a window of
// that application is frontmost.
#include "support/VXSimulatedMouse.h" // first: before any Qt header

#include "agent/AgentProcess.h"

#include <QProcess>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QUrl>
#include <QUuid>

#include <gtest/gtest.h>

#include "E2EFixture.h" // last: it brings Xlib's macros
#include "support/VXTestWindowManager.h"

namespace {

using e2e::Widget;

class NewUserE2E : public E2EFixture
{
protected:
    NewUserE2E() : E2EFixture(QString()) {}

    void SetUp() override
    {
        E2EFixture::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        startSecretService();
    }
    void TearDown() override
    {
        E2EFixture::TearDown();
        stop(m_keyring);
        stop(m_bus);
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
        QProcessEnvironment env = appEnvironment();
        env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), m_busAddress);
        // The installed applications are the run's own: one browser-like entry.
        env.insert(QStringLiteral("XDG_DATA_DIRS"), m_home + QStringLiteral("/share"));
        QDir().mkpath(m_home + QStringLiteral("/share/applications"));
        QFile entry(m_home + QStringLiteral("/share/applications/org.example.E2EBrowser.desktop"));
        if (entry.open(QIODevice::WriteOnly))
            entry.write("[Desktop Entry]\nType=Application\nName=E2E Browser\nExec=true\nStartupWMClass=VxE2eBrowser\n");
        entry.close();
        launch(env);
    }

    // The receiver with its mouse's event node, as plugged in.
    void plugReceiver()
    {
        const QString hid = addReceiver(8212);
        bool ok = false;
        const QString node = addEventNode(hid, true, &ok);
        ASSERT_TRUE(ok);
        umockdev_testbed_uevent(tb, node.toUtf8().constData(), "add");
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
        if (w->inside(QStringLiteral("VXMainController")) && !w->inside(QStringLiteral("VXPopUpContentView"))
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
    // Clicks into the entry and types the text, again when the entry does not show it whole (a
    // key can be lost while a completer's list opens). A password entry shows only bullets.
    ::testing::AssertionResult typeInto(const std::function<bool(const Widget &)> &entry, const QString &text)
    {
        const auto shows = [&] {
            const auto e = m_screen->find(entry);
            return e && (e->secure ? e->text.size() == text.size() : e->text == text);
        };
        for (int attempt = 0; attempt < 3; ++attempt) {
            ::testing::AssertionResult r = clickWhen(entry, "the entry");
            if (!r)
                return r;
            m_screen->selectAllAndType(text);
            if (m_screen->waitUntil(shows, 3000))
                return ::testing::AssertionSuccess();
        }
        const auto e = m_screen->find(entry);
        return ::testing::AssertionFailure() << "the entry shows \"" << qPrintable(e ? e->text : QString())
                                             << "\" instead of \"" << qPrintable(text) << "\"";
    }
    ::testing::AssertionResult fill(const QString &placeholder, const QString &text)
    {
        return typeInto([&](const Widget &w) { return w.placeholder == placeholder; }, text);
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
        return stored(QStringLiteral("SELECT openFolderPath FROM VXMouseKeyModel WHERE actionKey = 'OpenFolder'"));
    }
    // The first value the query gives, read from the program's database file.
    QString stored(const QString &sql)
    {
        const QString connection = QUuid::createUuid().toString();
        QString path;
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
            db.setDatabaseName(m_home + QStringLiteral("/data/Vexlo/db/vexloOptions.sqlite"));
            db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
            if (db.open()) {
                QSqlQuery q(db);
                q.exec(sql);
                if (q.next())
                    path = q.value(0).toString();
            }
        }
        QSqlDatabase::removeDatabase(connection);
        return path;
    }

    QProcess m_bus, m_keyring;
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
    plugReceiver();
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
    ASSERT_TRUE(typeInto([](const Widget &w) { return w.name == QLatin1String("fileNameEdit"); }, folder));
    // The path completer's list may take the first press (it closes): press until the dialog goes.
    for (int i = 0; i < 3 && m_screen->named(QStringLiteral("fileNameEdit")); ++i) {
        if (const auto choose = m_screen->withText(QStringLiteral("&Choose")))
            m_screen->click(*choose);
        m_screen->waitUntil([&] { return !m_screen->named(QStringLiteral("fileNameEdit")); }, 3000);
    }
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

    // 5. The agent performs the mapping: the upper side button opens the folder, here through a
    // file manager stand-in that writes down what it was asked to open.
    const QString opened = m_home + QStringLiteral("/opened.txt");
    QDir().mkpath(m_home + QStringLiteral("/bin"));
    QFile standIn(m_home + QStringLiteral("/bin/xdg-open"));
    ASSERT_TRUE(standIn.open(QIODevice::WriteOnly));
    standIn.write("#!/bin/sh\nprintf '%s\\n' \"$@\" >> \"$VX_OPENED\"\n");
    standIn.close();
    standIn.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    QDir().mkpath(m_home + QStringLiteral("/runtime"));
    QFile::setPermissions(m_home + QStringLiteral("/runtime"),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    QProcessEnvironment env = m_app.processEnvironment();
    env.insert(QStringLiteral("PATH"), m_home + QStringLiteral("/bin:") + env.value(QStringLiteral("PATH")));
    env.insert(QStringLiteral("VX_OPENED"), opened);
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_home + QStringLiteral("/runtime"));
    env.remove(QStringLiteral("VEXLO_DUMP_GEOMETRY"));
    auto agent = std::make_unique<AgentProcess>(QStringList{}, env);
    ASSERT_TRUE(agent->waitFor(QStringLiteral("mouse connected"), 1, 30000)) << qPrintable(agent->output());
    ASSERT_TRUE(click(BTN_EXTRA));
    const auto openedFolder = [&] {
        QFile f(opened);
        if (!f.open(QIODevice::ReadOnly))
            return false;
        for (const QByteArray &line : f.readAll().split('\n')) {
            const QString asked = QString::fromUtf8(line);
            if (asked == folder || QUrl(asked).toLocalFile() == folder)
                return true;
        }
        return false;
    };
    EXPECT_TRUE(m_screen->waitUntil(openedFolder)) << qPrintable(agent->output());
    shot("14-agent-opened-folder");

    // 6. An application of its own: added through the chooser (a copy of the all-applications
    // mapping), its upper side button given "Open web pages" with an address.
    const QString address = QStringLiteral("https://example.org/e2e-browser");
    ASSERT_TRUE(clickNamed(QStringLiteral("appChooserBtn")));
    ASSERT_TRUE(clickNamed(QStringLiteral("addAppBtn")));
    ASSERT_TRUE(fill(QStringLiteral("Search applications"), QStringLiteral("e2e")));
    shot("15-add-application");
    ASSERT_TRUE(clickText(QStringLiteral("E2E Browser")));
    ASSERT_TRUE(gone([](const Widget &w) { return w.inside(QStringLiteral("VXAppAddView")); }, "the add popup"));
    ASSERT_TRUE(m_screen->waitUntil([&] {
        const auto chooser = m_screen->named(QStringLiteral("appChooserBtn"));
        return chooser && chooser->text == QLatin1String("E2E Browser");
    })) << qPrintable(m_screen->describe());
    ASSERT_TRUE(indicatorReads("sideUpIndicateView", QStringLiteral("Open folders"))) << "a copy of all applications'";
    ASSERT_TRUE(clickNamed(QStringLiteral("sideUpBtn")));
    ASSERT_TRUE(clickText(QStringLiteral("Open web pages")));
    ASSERT_TRUE(fill(QStringLiteral("Enter the website"), address));
    ASSERT_TRUE(indicatorReads("sideUpIndicateView", QStringLiteral("Open web pages")));
    const QString appUrl = QStringLiteral(
        "SELECT k.openUrlAdd FROM VXMouseKeyModel k WHERE k.actionKey = 'OpenURL'");
    EXPECT_TRUE(m_screen->waitUntil([&] { return stored(appUrl) == address; })) << qPrintable(stored(appUrl));
    EXPECT_EQ(storedFolderPath(), folder) << "the all-applications mapping keeps its folder";
    shot("16-application-opens-web-page");
    m_screen->click(QPoint(60, 600));
    ASSERT_TRUE(gone([](const Widget &w) { return w.name == QLatin1String("mouseSettingView"); }, "the settings popup"));

    // The agent follows the frontmost window (the test plays the window manager, which must be
    // announced before the agent starts): the application's window opens the address, another
    // window the folder.
    agent.reset();
    vxtest::TestWindowManager wm;
    ASSERT_TRUE(wm.open());
    wm.announce();
    QFile::remove(opened);
    AgentProcess tracking({QStringLiteral("--log"), QStringLiteral("Active")}, env);
    ASSERT_TRUE(tracking.waitFor(QStringLiteral("mouse connected"), 1, 30000)) << qPrintable(tracking.output());
    wm.activate(wm.appWindow("e2e-browser", "VxE2eBrowser"));
    ASSERT_TRUE(tracking.waitFor(QStringLiteral("BundleID:org.example.E2EBrowser"))) << qPrintable(tracking.output());
    ASSERT_TRUE(click(BTN_EXTRA));
    const auto openedLine = [&](const QString &what) {
        QFile f(opened);
        if (!f.open(QIODevice::ReadOnly))
            return false;
        for (const QByteArray &line : f.readAll().split('\n')) {
            const QString asked = QString::fromUtf8(line);
            if (asked == what || (!asked.isEmpty() && QUrl(asked).toLocalFile() == what))
                return true;
        }
        return false;
    };
    EXPECT_TRUE(m_screen->waitUntil([&] { return openedLine(address); })) << qPrintable(tracking.output());
    EXPECT_FALSE(openedLine(folder));

    wm.activate(wm.appWindow("e2e-other", "VxE2eOther"));
    ASSERT_TRUE(tracking.waitFor(QStringLiteral("BundleID:VxE2eOther"))) << qPrintable(tracking.output());
    ASSERT_TRUE(click(BTN_EXTRA));
    EXPECT_TRUE(m_screen->waitUntil([&] { return openedLine(folder); })) << qPrintable(tracking.output());
    shot("17-agent-per-application");
}

} // namespace
