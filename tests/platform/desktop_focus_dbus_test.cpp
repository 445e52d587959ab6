// The D-Bus side of the GNOME Shell and KWin trackers, on a bus of the test's own: stand-ins
// own org.gnome.Shell and org.kde.KWin (their objects answer on a thread of their own, as the
// real ones answer from another process); a third connection plays a program that pretends.
#include "engine/VXActivateListener.h"
#include "platform/linux/VXGnomeShellActiveAppSource.h"
#include "platform/linux/VXKWinActiveAppSource.h"
#include "support/TestSupport.h"
#include "support/VXPrivateBus.h"

#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QFile>
#include <QMutex>
#include <QThread>

#include <gtest/gtest.h>

namespace {

class TestActivateListener : public VXActivateListener
{
public:
    TestActivateListener() = default;
};

} // namespace

// KWin's /Scripting, recording the calls it gets and the script it was given.
class KWinScriptingStandIn : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.kde.kwin.Scripting")
public:
    QStringList calls() const
    {
        QMutexLocker lock(&m_mutex);
        return m_calls;
    }
    QByteArray script() const
    {
        QMutexLocker lock(&m_mutex);
        return m_script;
    }

public Q_SLOTS:
    Q_SCRIPTABLE int loadScript(const QString &path, const QString &plugin)
    {
        QMutexLocker lock(&m_mutex);
        m_calls << QStringLiteral("loadScript ") + plugin;
        // The file is read during the call, so script() has the text even if the caller removes
        // the file afterwards. A file that cannot be opened leaves it empty.
        QFile f(path);
        m_script = f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
        // A plugin name that is still loaded is refused with -1, as KWin does, which is why the
        // agent has to unload an earlier script first.
        if (m_loaded.contains(plugin))
            return -1;
        m_loaded << plugin;
        return 3;
    }
    Q_SCRIPTABLE bool unloadScript(const QString &plugin)
    {
        QMutexLocker lock(&m_mutex);
        m_calls << QStringLiteral("unloadScript ") + plugin;
        return m_loaded.removeAll(plugin) > 0;
    }
    Q_SCRIPTABLE void start()
    {
        QMutexLocker lock(&m_mutex);
        m_calls << QStringLiteral("start");
    }
    // Leaves no entry in the list of calls, so asking about a script does not disturb the exact
    // sequence the test compares.
    Q_SCRIPTABLE bool isScriptLoaded(const QString &plugin)
    {
        QMutexLocker lock(&m_mutex);
        return m_loaded.contains(plugin);
    }

private:
    mutable QMutex m_mutex;
    QStringList m_calls;
    QStringList m_loaded;
    QByteArray m_script;
};

// GNOME Shell's extension list, telling one state for every extension asked about.
class ShellExtensionsStandIn : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.gnome.Shell.Extensions")
public:
    void setState(int state)
    {
        QMutexLocker lock(&m_mutex);
        m_state = state;
    }

public Q_SLOTS:
    Q_SCRIPTABLE QVariantMap GetExtensionInfo(const QString &uuid)
    {
        QMutexLocker lock(&m_mutex);
        if (m_state == 0)
            return {};
        // The Shell's numbers come from JavaScript and travel as doubles, so state 2 arrives as
        // 2.0 and the reader has to convert it.
        return {{QStringLiteral("uuid"), uuid}, {QStringLiteral("state"), double(m_state)}};
    }

private:
    QMutex m_mutex;
    int m_state = 0; // 0: not installed
};

namespace {

// Serves stand-in objects from a thread of their own.
class StandInThread
{
public:
    StandInThread() { m_thread.start(); }
    ~StandInThread()
    {
        // A QObject should be deleted in the thread it lives in, so the deletion is posted there
        // and not done here.
        for (QObject *o : m_objects)
            QMetaObject::invokeMethod(o, &QObject::deleteLater);
        m_thread.quit();
        // Destroying a QThread that still runs aborts the program, so the end of the thread is
        // awaited.
        m_thread.wait();
    }
    // Creates the object without a parent, since moveToThread refuses an object that has one. The
    // StandInThread keeps ownership: the pointer is valid as long as it lives, and callers must
    // not delete it.
    template <typename T>
    T *make()
    {
        T *o = new T;
        o->moveToThread(&m_thread);
        m_objects << o;
        return o;
    }

private:
    QThread m_thread;
    QList<QObject *> m_objects;
};

// Takes the arguments as a list so that a test can also send a report of the wrong shape, such as
// a single number.
QDBusMessage focusSignal(const QVariantList &args)
{
    QDBusMessage m = QDBusMessage::createSignal(QString::fromLatin1(VXGnomeShellActiveAppSource::kPath),
                                                QString::fromLatin1(VXGnomeShellActiveAppSource::kInterface),
                                                QString::fromLatin1(VXGnomeShellActiveAppSource::kSignal));
    m.setArguments(args);
    return m;
}

// Waits until the bus has handled everything this connection sent before.
void roundTrip(QDBusConnection &c)
{
    // The answer does not matter. The call blocks until the bus replies, and the bus handles one
    // connection's messages in order.
    c.interface()->isServiceRegistered(QStringLiteral("org.example.Nobody"));
}

class DesktopFocusDBusTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (!bus.isValid())
            GTEST_SKIP() << "dbus-daemon cannot be started";
        agent = bus.connect("agent");
        rogue = bus.connect("rogue");
        ASSERT_TRUE(agent.isConnected() && rogue.isConnected());
    }

    vxtest::PrivateBus bus;
    QDBusConnection agent{QString()};
    QDBusConnection rogue{QString()};
    StandInThread standIns;
};

TEST_F(DesktopFocusDBusTest, GnomeShellReportsAreTakenOnlyFromTheShell)
{
    QDBusConnection shell = bus.connect("shell");
    ASSERT_TRUE(shell.registerService("org.gnome.Shell"));

    // The listener gets its source from this factory, which ties it to the private bus and not to
    // the desktop the test happens to run on.
    VXScopedBackend<VXActiveAppSource> sources([this]() -> std::unique_ptr<VXActiveAppSource> {
        return std::make_unique<VXGnomeShellActiveAppSource>(agent);
    });
    TestActivateListener listener;
    listener.startListener();
    ASSERT_TRUE(listener.isFollowing());
    QStringList seen;
    QObject::connect(&listener, &VXActivateListener::bundleIDActivated, [&](const QString &id) { seen << id; });

    // The extension's report, with the Shell's app id (".desktop" and all).
    shell.send(focusSignal({QStringLiteral("org.example.Editor.desktop"), QStringLiteral("editor")}));
    ASSERT_TRUE(vxtest::waitUntil([&] { return seen.size() == 1; }));
    // The ".desktop" suffix is gone from the reported id.
    EXPECT_EQ(listener.activateBundleID(), "org.example.Editor");

    // Another program sends the same signal, to everyone and straight to the agent.
    rogue.send(focusSignal({QStringLiteral("org.example.Evil"), QStringLiteral("evil")}));
    // A targeted signal is delivered to the agent whatever match rules it has set, so filtering by
    // subscription is not enough: the sender has to be checked on arrival.
    QDBusMessage direct = QDBusMessage::createTargetedSignal(
        agent.baseService(), QString::fromLatin1(VXGnomeShellActiveAppSource::kPath),
        QString::fromLatin1(VXGnomeShellActiveAppSource::kInterface), QString::fromLatin1(VXGnomeShellActiveAppSource::kSignal));
    direct << QStringLiteral("org.example.Evil") << QStringLiteral("evil");
    rogue.send(direct);
    // Makes sure the bus has passed on both rogue signals before the Shell's next ones, so they
    // cannot turn up after the check.
    roundTrip(rogue);
    // A report of the wrong shape from the Shell itself, then the same application again.
    shell.send(focusSignal({42}));
    shell.send(focusSignal({QStringLiteral("org.example.Editor.desktop"), QStringLiteral("editor")}));
    // With no desktop id the window class becomes the name, which gives the second entry, "files".
    shell.send(focusSignal({QString(), QStringLiteral("files")}));
    ASSERT_TRUE(vxtest::waitUntil([&] { return seen.size() >= 2; }));
    // Gives surplus reports time to appear: the malformed one and the repeated Editor must add
    // nothing to the list.
    vxtest::spin(50);
    EXPECT_EQ(seen, (QStringList{"org.example.Editor", "files"}));

    // The Shell restarts: only the new owner of the name is listened to.
    ASSERT_TRUE(shell.unregisterService("org.gnome.Shell"));
    QDBusConnection shell2 = bus.connect("shell2");
    ASSERT_TRUE(shell2.registerService("org.gnome.Shell"));
    // The agent has to hear of the new owner first; a report sent before that could be dropped.
    vxtest::spin(100);
    // This connection is still open but no longer owns the name, so its report must be ignored.
    shell.send(focusSignal({QStringLiteral("org.example.Old"), QStringLiteral("old")}));
    // Puts the old owner's report ahead of the new one on the bus; if it were accepted, it would
    // show up in seen.mid(2).
    roundTrip(shell);
    shell2.send(focusSignal({QStringLiteral("org.example.New"), QStringLiteral("new")}));
    ASSERT_TRUE(vxtest::waitUntil([&] { return seen.size() >= 3; }));
    vxtest::spin(50);
    EXPECT_EQ(seen.mid(2), QStringList{"org.example.New"});
}

TEST_F(DesktopFocusDBusTest, GnomeShellDiagnosisNamesWhatIsMissing)
{
    VXGnomeShellActiveAppSource source(agent);
    EXPECT_EQ(source.diagnose().verdict, VXActiveAppSource::Diagnosis::Missing) << "no Shell on the bus";

    QDBusConnection shell = bus.connect("shell");
    ASSERT_TRUE(shell.registerService("org.gnome.Shell"));
    auto *extensions = standIns.make<ShellExtensionsStandIn>();
    ASSERT_TRUE(shell.registerObject("/org/gnome/Shell", extensions, QDBusConnection::ExportScriptableSlots));
    // Each text is a part of the diagnosis, not the whole. States 2 and 6 lead to the same advice,
    // and 1 is the one row that counts as working.
    const struct {
        int state;
        VXActiveAppSource::Diagnosis::Verdict verdict;
        const char *text;
    } cases[] = {
        {0, VXActiveAppSource::Diagnosis::Missing, "is not installed"},
        {2, VXActiveAppSource::Diagnosis::Missing, "installed but not enabled: gnome-extensions enable vexlo-focus@vexlo.io"},
        {6, VXActiveAppSource::Diagnosis::Missing, "installed but not enabled"},
        {4, VXActiveAppSource::Diagnosis::Missing, "does not support this GNOME Shell version"},
        {1, VXActiveAppSource::Diagnosis::Working, "reports focus"},
    };
    for (const auto &c : cases) {
        // The same source is asked each time, so a diagnosis has to query the Shell anew and not
        // keep an earlier answer.
        extensions->setState(c.state);
        const VXActiveAppSource::Diagnosis d = source.diagnose();
        EXPECT_EQ(d.verdict, c.verdict) << c.state;
        EXPECT_TRUE(d.text.contains(QString::fromLatin1(c.text))) << c.state << ": " << d.text.toStdString();
    }
}

TEST_F(DesktopFocusDBusTest, KWinScriptIsLoadedForTheAgentAndOnlyKWinsCallsCount)
{
    QDBusConnection kwin = bus.connect("kwin");
    ASSERT_TRUE(kwin.registerService("org.kde.KWin"));
    auto *scripting = standIns.make<KWinScriptingStandIn>();
    ASSERT_TRUE(kwin.registerObject("/Scripting", scripting, QDBusConnection::ExportScriptableSlots));

    auto source = std::make_unique<VXKWinActiveAppSource>(agent);
    QList<VXActiveApp> got;
    ASSERT_TRUE(source->start([&](const VXActiveApp &app) { got << app; }));
    ASSERT_TRUE(vxtest::waitUntil([&] { return scripting->calls().contains("start"); }));
    // Whatever an earlier agent left goes first; the script then runs.
    EXPECT_EQ(scripting->calls(), (QStringList{"unloadScript vexlo-focus", "loadScript vexlo-focus", "start"}));
    const QByteArray script = scripting->script();
    // The script carries the agent's unique bus name, so KWin's calls go to this very process.
    EXPECT_TRUE(script.contains("var agent = \"" + agent.baseService().toLatin1() + "\";")) << script.constData();
    EXPECT_TRUE(script.contains("callDBus(agent, \"/io/vexlo/KWinFocus\", \"io.vexlo.KWinFocus\", \"WindowActivated\""));
    EXPECT_EQ(source->diagnose().verdict, VXActiveAppSource::Diagnosis::Working);

    // Sends a report as the given peer and returns the error name, or an empty string on success.
    // The call is asynchronous because the agent answers in this same thread: a blocking call
    // would stop the event loop that has to serve it.
    auto call = [&](QDBusConnection &from, const QString &desktopFile, const QString &cls) {
        QDBusMessage m = QDBusMessage::createMethodCall(agent.baseService(), "/io/vexlo/KWinFocus",
                                                        "io.vexlo.KWinFocus", "WindowActivated");
        m << desktopFile << cls;
        QDBusPendingCallWatcher w(from.asyncCall(m));
        EXPECT_TRUE(vxtest::waitUntil([&] { return w.isFinished(); }));
        return w.isError() ? w.error().name() : QString();
    };
    EXPECT_EQ(call(kwin, "org.kde.dolphin", "dolphin"), QString());
    // The reply comes after the report was handled, so the list can be read without a further
    // wait.
    ASSERT_EQ(got.size(), 1);
    EXPECT_EQ(got[0].desktopId, "org.kde.dolphin");
    EXPECT_EQ(got[0].windowClass, "dolphin");
    EXPECT_EQ(call(rogue, "org.example.Evil", "evil"), "org.freedesktop.DBus.Error.AccessDenied");
    EXPECT_EQ(call(kwin, "", "konsole"), QString());
    // One report before the rogue's call and one after it make 2, so the refused call left nothing
    // behind.
    ASSERT_EQ(got.size(), 2);
    EXPECT_EQ(got[1].windowClass, "konsole");

    // KWin restarts: the script goes into the new one.
    ASSERT_TRUE(kwin.unregisterService("org.kde.KWin"));
    QDBusConnection kwin2 = bus.connect("kwin2");
    auto *scripting2 = standIns.make<KWinScriptingStandIn>();
    // The object goes up before the name is claimed. The agent reacts to the new owner, and if the
    // order were reversed it could call /Scripting before anything answers there.
    ASSERT_TRUE(kwin2.registerObject("/Scripting", scripting2, QDBusConnection::ExportScriptableSlots));
    ASSERT_TRUE(kwin2.registerService("org.kde.KWin"));
    ASSERT_TRUE(vxtest::waitUntil([&] { return scripting2->calls().contains("start"); }));
    // The first connection is still on the bus, but having lost the name it is refused like any
    // other program.
    EXPECT_EQ(call(kwin, "org.kde.dolphin", "dolphin"), "org.freedesktop.DBus.Error.AccessDenied");

    // The agent ends: its script leaves KWin with it.
    source.reset();
    // Read without waiting, so the unload call must be finished by the time the source's
    // destructor returns.
    EXPECT_EQ(scripting2->calls().last(), "unloadScript vexlo-focus");
    // The bus name is placed between quotes in the script. A string that is no unique name, here
    // one without the leading colon and with a quote inside, gives an empty script.
    EXPECT_EQ(VXKWinActiveAppSource::scriptFor("org.example.NotUnique\"); evil(\""), QByteArray());
}

} // namespace

#include "desktop_focus_dbus_test.moc"
