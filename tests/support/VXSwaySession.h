/*
 * Runs a headless sway as a child process and lets a test command it and open windows on it.
 * start() writes the configuration, cleans the environment, launches sway and polls until its IPC
 * socket answers; the socket path it stores is what ipc() connects to, and command(), hasWindow()
 * and openWindow() all go through ipc(). Two temporary folders keep the sides apart: sway's own,
 * handed to the test user when running as root, and one for the clients and the log. stop() ends
 * the windows before sway and also runs on destruction.
 */
#pragma once
// A headless sway for tests and benchmarks: started as the unprivileged test user when running
// as root (sway refuses root; VX_TEST_USER, made by scripts/test-user), with its own runtime
// folder, no GPU, no input devices and no XWayland. It talks i3 IPC over its socket and runs
// small Qt windows (vx_wayland_window) with the app ids asked for.
#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocalSocket>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>

#include <cstring>
#include <memory>
#include <vector>

#include <grp.h>
#include <pwd.h>
#include <unistd.h>

namespace vxtest {

// Owns sway and the windows opened on it. Call start() first: until it succeeds there is no socket
// to talk to.
class SwaySession
{
public:
    // Harmless after an explicit stop(): the window list is then empty and sway no longer running.
    ~SwaySession() { stop(); }

    // Starts sway; false (with the reason) when it cannot run here.
    bool start(QString *why)
    {
        const QString sway = QStandardPaths::findExecutable(QStringLiteral("sway"));
        if (sway.isEmpty())
            return fail(why, QStringLiteral("sway is not installed (scripts/setup installs it)"));
        if (!m_runtime.isValid() || !m_clientRuntime.isValid())
            return fail(why, QStringLiteral("no temporary folder"));
        // Built as a list so that the root case can put setpriv in front of it.
        QStringList command{sway, QStringLiteral("-c"), m_runtime.filePath(QStringLiteral("config"))};
        if (::geteuid() == 0) {
            const QByteArray user = qgetenv("VX_TEST_USER").isEmpty() ? QByteArray("vexlo-test") : qgetenv("VX_TEST_USER");
            const passwd *pw = ::getpwnam(user.constData());
            if (!pw)
                return fail(why, QStringLiteral("no user %1 to run sway as (source scripts/test-user)").arg(QString::fromUtf8(user)));
            // QTemporaryDir makes a folder only its owner may enter, so without this the test user
            // could neither read the configuration nor create sockets there.
            if (::chown(m_runtime.path().toLocal8Bit().constData(), pw->pw_uid, pw->pw_gid) != 0)
                return fail(why, QStringLiteral("cannot hand the runtime folder to %1").arg(QString::fromUtf8(user)));
            // Gives setpriv --reuid=vexlo-test --regid=vexlo-test --init-groups -- sway -c
            // <config>. The user's name also serves as the group's, so a group of that name must
            // exist.
            command = QStringList{QStringLiteral("setpriv"), QStringLiteral("--reuid=") + QString::fromUtf8(user),
                                  QStringLiteral("--regid=") + QString::fromUtf8(user), QStringLiteral("--init-groups"),
                                  QStringLiteral("--")}
                      + command;
        }
        QFile config(m_runtime.filePath(QStringLiteral("config")));
        if (!config.open(QIODevice::WriteOnly))
            return fail(why, QStringLiteral("cannot write sway's configuration"));
        // With both focus settings off, neither the pointer nor a window asking for activation
        // moves the focus.
        config.write("xwayland disable\n"
                     "default_border none\n"
                     "focus_follows_mouse no\n"
                     "focus_on_window_activation none\n");
        config.close();
        // As root the file stays root's even though the folder was handed over, so the test user
        // reads it as other.
        config.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadOther);

        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // Keeps sway away from the outer session's displays, IPC sockets and bus, and from the
        // test program's preload and sanitizer settings.
        for (const char *v : {"DISPLAY", "WAYLAND_DISPLAY", "SWAYSOCK", "I3SOCK", "DBUS_SESSION_BUS_ADDRESS",
                              "LD_PRELOAD", "ASAN_OPTIONS", "LSAN_OPTIONS", "UBSAN_OPTIONS"})
            env.remove(QString::fromLatin1(v));
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_runtime.path());
        env.insert(QStringLiteral("WLR_BACKENDS"), QStringLiteral("headless"));
        env.insert(QStringLiteral("WLR_RENDERER"), QStringLiteral("pixman"));
        env.insert(QStringLiteral("WLR_LIBINPUT_NO_DEVICES"), QStringLiteral("1"));
        m_sway.setProcessEnvironment(env);
        m_sway.setProcessChannelMode(QProcess::MergedChannels);
        // Opened before setpriv changes the user, so the log can lie in a folder that user may not
        // enter.
        m_sway.setStandardOutputFile(m_clientRuntime.filePath(QStringLiteral("sway.log")));
        // takeFirst removes the program from the list; what is left is its arguments, so this must
        // come before setArguments.
        m_sway.setProgram(command.takeFirst());
        m_sway.setArguments(command);
        m_sway.start();
        if (!m_sway.waitForStarted(5000))
            return fail(why, QStringLiteral("sway does not start: %1").arg(m_sway.errorString()));

        QElapsedTimer t;
        t.start();
        // Stops early when sway exits, instead of sitting out the 15 seconds.
        while (t.elapsed() < 15000 && m_sway.state() == QProcess::Running) {
            // QDir::System is what makes sockets show up in the listing.
            const QStringList socks = QDir(m_runtime.path()).entryList({QStringLiteral("sway-ipc.*.sock")}, QDir::System);
            if (!socks.isEmpty() && QFile::exists(m_runtime.filePath(QStringLiteral("wayland-1")))) {
                m_ipc = m_runtime.filePath(socks.first());
                // A socket file can exist before sway serves it, so only an answered GET_TREE
                // counts as up.
                if (!ipc(4, QByteArray()).isEmpty())
                    return true;
            }
            QThread::msleep(20);
        }
        return fail(why, QStringLiteral("sway did not come up: %1").arg(log()));
    }

    QString log() const
    {
        QFile f(m_clientRuntime.filePath(QStringLiteral("sway.log")));
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll().right(2000)) : QString();
    }
    QString ipcSocket() const { return m_ipc; }
    QString waylandSocket() const { return m_runtime.filePath(QStringLiteral("wayland-1")); }
    QString clientRuntime() const { return m_clientRuntime.path(); }
    bool isRunning() const { return m_sway.state() == QProcess::Running; }
    // setpriv replaces itself with sway, so this is sway's own process in the root case too.
    qint64 pid() const { return m_sway.processId(); }

    // The payload of sway's answer to one IPC request (RUN_COMMAND 0, GET_TREE 4); empty on failure.
    QByteArray ipc(quint32 type, const QByteArray &payload)
    {
        QLocalSocket s;
        s.connectToServer(m_ipc);
        if (!s.waitForConnected(2000))
            return QByteArray();
        // Length and type follow the 6 bytes of magic in the machine's byte order, which makes a
        // header of 14 bytes.
        const quint32 header[2] = {quint32(payload.size()), type};
        s.write("i3-ipc", 6);
        s.write(reinterpret_cast<const char *>(header), sizeof header);
        s.write(payload);
        QByteArray in;
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < 5000) {
            // The answer may come in pieces. With a length of 20 in its header it is complete at
            // 34 bytes, and bytes 14 to 33 are returned.
            if (in.size() >= 14) {
                quint32 h[2];
                std::memcpy(h, in.constData() + 6, sizeof h);
                if (in.size() >= 14 + qsizetype(h[0]))
                    return in.mid(14, h[0]);
            }
            // A quiet 100 ms is no failure while the connection stands; only a closed one ends the
            // wait early.
            if (!s.waitForReadyRead(100) && s.state() != QLocalSocket::ConnectedState)
                break;
            in += s.readAll();
        }
        return QByteArray();
    }
    // Runs a sway command ("[app_id=x] focus"); true when sway did it.
    bool command(const QString &text)
    {
        // sway answers with one result per command in the text, and the first one decides. A
        // failed request parses to an empty array and gives false.
        const QJsonArray results = QJsonDocument::fromJson(ipc(0, text.toUtf8())).array();
        return !results.isEmpty() && results.first().toObject().value(QLatin1String("success")).toBool();
    }

    // Whether a window of this app id is mapped.
    bool hasWindow(const QString &appId)
    {
        // Matches the text of the tree as sway prints it, including the space after the colon.
        return ipc(4, QByteArray()).contains(QStringLiteral("\"app_id\": \"%1\"").arg(appId).toUtf8());
    }

    // A small Qt window with this app id on this sway; waits until sway shows it.
    QProcess *openWindow(const QString &appId)
    {
        // Until the window is shown this pointer owns the process, so an early return destroys the
        // QProcess, which kills the program.
        auto p = std::make_unique<QProcess>();
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.remove(QStringLiteral("DISPLAY"));
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("wayland"));
        // A full path, because a bare wayland-1 would be looked up in the client's own runtime
        // folder set below.
        env.insert(QStringLiteral("WAYLAND_DISPLAY"), waylandSocket());
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_clientRuntime.path());
        p->setProcessEnvironment(env);
        p->setProcessChannelMode(QProcess::ForwardedChannels);
        p->start(windowProgram(), {appId});
        if (!p->waitForStarted(5000))
            return nullptr;
        QElapsedTimer t;
        t.start();
        // A window that already has this app id ends the wait at once, so use a fresh id for each.
        while (t.elapsed() < 15000 && !hasWindow(appId))
            QThread::msleep(20);
        if (!hasWindow(appId))
            return nullptr;
        m_windows.push_back(std::move(p));
        // Still owned by the session: valid until stop(), and not to be deleted by the caller.
        return m_windows.back().get();
    }

    void stop()
    {
        // Windows go first, while their compositor is still there. Each gets 3 seconds to end by
        // itself before it is killed; the last wait collects it.
        for (auto &w : m_windows) {
            w->terminate();
            if (!w->waitForFinished(3000))
                w->kill();
            w->waitForFinished(1000);
        }
        m_windows.clear();
        if (m_sway.state() != QProcess::NotRunning) {
            m_sway.terminate();
            if (!m_sway.waitForFinished(5000))
                m_sway.kill();
            m_sway.waitForFinished(2000);
        }
    }

    static QString windowProgram()
    {
        // Without VX_BINARY_DIR the test program is taken to lie one folder below the build
        // folder, so /b/tests leads to /b/tests/../tests/vx_wayland_window.
        QString build = qEnvironmentVariable("VX_BINARY_DIR");
        if (build.isEmpty())
            build = QCoreApplication::applicationDirPath() + QStringLiteral("/..");
        return build + QStringLiteral("/tests/vx_wayland_window");
    }

private:
    // Returns false in every case, so that start() can give the reason and leave in one statement;
    // why may be null.
    static bool fail(QString *why, const QString &text)
    {
        if (why)
            *why = text;
        return false;
    }

    // Declared before the processes and so destroyed after them: the folders are removed once
    // nothing runs in them.
    QTemporaryDir m_runtime{QDir::tempPath() + QStringLiteral("/vexlo-sway-XXXXXX")};
    QTemporaryDir m_clientRuntime{QDir::tempPath() + QStringLiteral("/vexlo-sway-clients-XXXXXX")};
    QProcess m_sway;
    QString m_ipc;
    std::vector<std::unique_ptr<QProcess>> m_windows;
};

} // namespace vxtest
