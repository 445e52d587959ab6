/*
 * Switches the background agent on or off, both for the running session and for later ones,
 * through a systemd user unit where one is usable and an XDG autostart entry otherwise. What is
 * enabled is read from files alone; whether the agent runs is judged by its lock, which turning on
 * waits to see taken and turning off waits to see freed. Results arrive through the done callback
 * from the event loop, after the call has returned, so a running event loop is required.
 */
#include "platform/linux/VXLinuxAgentSwitch.h"

#include "platform/linux/VXAgentLock.h"
#include "util/VXFileWriter.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QProcess>
#include <QStandardPaths>
#include <QTimer>

#include <algorithm>
#include <csignal>
#include <sys/types.h>
#include <unistd.h>

namespace {
constexpr int kPollMs = 100;

// An unset and an empty variable both give the fallback. Empty parts are dropped, so "/a::/b"
// yields "/a" and "/b", in order of precedence.
QStringList envDirs(const char *variable, const QString &fallback)
{
    const QString value = qEnvironmentVariable(variable);
    QStringList dirs = (value.isEmpty() ? fallback : value).split(QLatin1Char(':'), Qt::SkipEmptyParts);
    return dirs;
}

QString configHome()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
}

QString dataHome()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
}

// The value of a key of the [Desktop Entry] group; null when absent.
QString entryValue(const QString &path, const QString &key)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    bool inMain = false;
    while (!file.atEnd()) {
        const QString line = QString::fromUtf8(file.readLine()).trimmed();
        // Any other group header ends the main group, so a key of the same name in an action's
        // group is not picked up.
        if (line.startsWith(QLatin1Char('['))) {
            inMain = line == QLatin1String("[Desktop Entry]");
            continue;
        }
        // Only the first "=" splits the line, so a value may contain more of them. The name must
        // match exactly: "Name[zh_CN]" does not answer for "Name".
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        if (inMain && eq > 0 && line.left(eq).trimmed() == key)
            return line.mid(eq + 1).trimmed();
    }
    return QString();
}

// An Exec argument quoted as desktop entries require.
QString execQuoted(const QString &program)
{
    static const QString reserved = QStringLiteral(" \t\n\"'\\><~|&;$*?#()`");
    if (std::none_of(program.begin(), program.end(), [](QChar c) { return reserved.contains(c); }))
        return program;
    QString quoted = program;
    // The backslash has to come first, or the backslashes added for the other characters would be
    // doubled here as well. With the second pass below, /opt/a$b turns into /opt/a\$b and then
    // "/opt/a\\$b" in quotes.
    for (const char *c : {"\\", "\"", "`", "$"})
        quoted.replace(QLatin1String(c), QLatin1String("\\") + QLatin1String(c));
    // The file format escapes backslashes once more.
    quoted.replace(QLatin1String("\\"), QLatin1String("\\\\"));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}
} // namespace

VXLinuxAgentSwitch::VXLinuxAgentSwitch() : VXLinuxAgentSwitch(Options()) {}

VXLinuxAgentSwitch::VXLinuxAgentSwitch(Options options) : m_options(std::move(options)) {}

// The callers ask only whether some folder has the file, so the order of this list does not affect
// their answer.
QStringList VXLinuxAgentSwitch::unitDirs() const
{
    if (!m_options.unitDirs.isEmpty())
        return m_options.unitDirs;
    // systemd's user unit search path, the folders a package or a user puts units in.
    QStringList dirs{configHome() + QStringLiteral("/systemd/user")};
    for (const QString &d : envDirs("XDG_CONFIG_DIRS", QStringLiteral("/etc/xdg")))
        dirs << d + QStringLiteral("/systemd/user");
    dirs << QStringLiteral("/etc/systemd/user") << dataHome() + QStringLiteral("/systemd/user");
    for (const QString &d : envDirs("XDG_DATA_DIRS", QStringLiteral("/usr/local/share:/usr/share")))
        dirs << d + QStringLiteral("/systemd/user");
    dirs << QStringLiteral("/usr/local/lib/systemd/user") << QStringLiteral("/usr/lib/systemd/user")
         << QStringLiteral("/lib/systemd/user");
    return dirs;
}

// Order matters here: writeEntry() writes to the first folder, and entryEnabled() believes the
// first entry it finds.
QStringList VXLinuxAgentSwitch::autostartDirs() const
{
    if (!m_options.autostartDirs.isEmpty())
        return m_options.autostartDirs;
    QStringList dirs{configHome() + QStringLiteral("/autostart")};
    for (const QString &d : envDirs("XDG_CONFIG_DIRS", QStringLiteral("/etc/xdg")))
        dirs << d + QStringLiteral("/autostart");
    return dirs;
}

// The copy beside this program wins over one on PATH. The result is empty when neither exists.
QString VXLinuxAgentSwitch::agentProgram() const
{
    if (!m_options.agentProgram.isEmpty())
        return m_options.agentProgram;
    const QString beside = QCoreApplication::applicationDirPath() + QStringLiteral("/vexlo-agent");
    if (QFileInfo(beside).isExecutable())
        return beside;
    return QStandardPaths::findExecutable(QStringLiteral("vexlo-agent"));
}

QString VXLinuxAgentSwitch::lockPath() const
{
    return m_options.lockPath.isEmpty() ? VXAgentLock::defaultPath() : m_options.lockPath;
}

bool VXLinuxAgentSwitch::unitUsable() const
{
    // The private socket in the runtime folder shows that a systemd user manager is running; the
    // option, when set, replaces this test.
    const bool manager = m_options.userManager.value_or(
        QFileInfo::exists(QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation)
                          + QStringLiteral("/systemd/private")));
    if (!manager)
        return false;
    if (m_options.systemctl.isEmpty() && QStandardPaths::findExecutable(QStringLiteral("systemctl")).isEmpty())
        return false;
    const QStringList dirs = unitDirs();
    return std::any_of(dirs.begin(), dirs.end(), [](const QString &d) {
        return QFileInfo::exists(d + QLatin1Char('/') + QLatin1String(kUnit));
    });
}

// Enabling a unit puts a link into a target's .wants folder, so looking for that link answers
// without running systemctl. A link whose unit file is gone does not count, because exists()
// follows it.
bool VXLinuxAgentSwitch::unitEnabled() const
{
    const QStringList dirs = unitDirs();
    return std::any_of(dirs.begin(), dirs.end(), [](const QString &d) {
        for (const char *target : {"graphical-session.target.wants", "default.target.wants"})
            if (QFileInfo::exists(QStringLiteral("%1/%2/%3").arg(d, QLatin1String(target), QLatin1String(kUnit))))
                return true;
        return false;
    });
}

bool VXLinuxAgentSwitch::entryEnabled() const
{
    // The first entry of that name counts: the user's outranks the system's.
    for (const QString &dir : autostartDirs()) {
        const QString path = dir + QLatin1Char('/') + QLatin1String(kEntry);
        if (!QFileInfo::exists(path))
            continue;
        // A key that is absent reads as null and leaves the entry on. The loop ends at this entry
        // even if it is off, which is how a hidden entry of the user masks an enabled one in
        // /etc/xdg.
        return entryValue(path, QStringLiteral("Hidden")) != QLatin1String("true")
            && entryValue(path, QStringLiteral("X-GNOME-Autostart-enabled")) != QLatin1String("false");
    }
    return false;
}

VXAgentSwitch::Status VXLinuxAgentSwitch::status() const
{
    Status s;
    s.running = VXAgentLock::isHeldElsewhere(lockPath());
    if (unitUsable()) {
        s.way = Way::SystemdUnit;
        // An enabled autostart entry counts too, since it would start the agent in the next
        // session even where the unit is off.
        s.enabled = unitEnabled() || entryEnabled();
        return s;
    }
    const QStringList dirs = autostartDirs();
    const bool anyEntry = std::any_of(dirs.begin(), dirs.end(), [](const QString &d) {
        return QFileInfo::exists(d + QLatin1Char('/') + QLatin1String(kEntry));
    });
    // A hidden entry still reports Way::Autostart, with enabled false.
    s.way = anyEntry ? Way::Autostart : Way::None;
    s.enabled = entryEnabled();
    return s;
}

bool VXLinuxAgentSwitch::writeEntry(bool hidden, QString *problem) const
{
    const QString program = agentProgram();
    QString text = QStringLiteral("[Desktop Entry]\n"
                                  "Type=Application\n"
                                  "Name=Vexlo mouse agent\n"
                                  "Name[zh_CN]=Vexlo 鼠标代理\n"
                                  "Comment=Performs the button mapping of the Vexlo mouse in the background\n"
                                  "Comment[zh_CN]=在后台执行 Vexlo 鼠标的按键设置\n"
                                  "Exec=%1\n"
                                  "Terminal=false\n"
                                  "NoDisplay=true\n")
                       .arg(execQuoted(program.isEmpty() ? QStringLiteral("vexlo-agent") : program));
    // Hidden=true in the user's own entry is how XDG autostart lets a user switch off the system's.
    text += hidden ? QStringLiteral("Hidden=true\nX-GNOME-Autostart-enabled=false\n")
                   : QStringLiteral("X-GNOME-Autostart-enabled=true\n");
    // The first folder is the user's own unless the options replace the list. A system entry
    // further down is left as it is and merely outranked.
    const QString dir = autostartDirs().value(0);
    if (!QDir().mkpath(dir)) {
        *problem = QStringLiteral("%1 cannot be made").arg(dir);
        return false;
    }
    return VXFileWriter::write(dir + QLatin1Char('/') + QLatin1String(kEntry), text.toUtf8(), problem);
}

bool VXLinuxAgentSwitch::startAgent(QString *problem) const
{
    const QString program = agentProgram();
    if (program.isEmpty()) {
        *problem = QStringLiteral("vexlo-agent is not installed beside this program or on PATH");
        return false;
    }
    // Success here means only that the process was launched. It runs detached and outlives this
    // program; turnOn() waits for the lock to learn whether it stayed up.
    if (!QProcess::startDetached(program, {})) {
        *problem = QStringLiteral("%1 cannot be started").arg(program);
        return false;
    }
    return true;
}

void VXLinuxAgentSwitch::systemctl(const QStringList &arguments, Done done)
{
    const QString program = m_options.systemctl.isEmpty() ? QStringLiteral("systemctl") : m_options.systemctl;
    // Not a child of this object: a switch that goes away lets systemctl finish its work.
    auto *process = new QProcess;
    process->setProcessChannelMode(QProcess::SeparateChannels);
    const QString command = QStringLiteral("systemctl ") + arguments.join(QLatin1Char(' '));
    // A process that started ends here, even after a crash, while one that failed to start never
    // emits finished. The two handlers therefore share the cases, and done runs exactly once.
    QObject::connect(process, &QProcess::finished, process, [process, command, done](int code, QProcess::ExitStatus status) {
        process->deleteLater();
        if (status == QProcess::NormalExit && code == 0) {
            done(true, QString());
            return;
        }
        // Folds systemctl's message, which may span several lines, into one.
        const QString said = QString::fromLocal8Bit(process->readAllStandardError()).simplified();
        done(false, QStringLiteral("%1 failed%2").arg(command, said.isEmpty() ? QString() : QStringLiteral(": ") + said));
    });
    QObject::connect(process, &QProcess::errorOccurred, process, [process, command, done](QProcess::ProcessError error) {
        // Other errors are ignored because finished still follows a crash; answering here as well
        // would call done twice.
        if (error != QProcess::FailedToStart)
            return;
        process->deleteLater();
        done(false, QStringLiteral("%1 cannot be run").arg(command));
    });
    // Started after both connections are made, so that an immediate failure is not missed.
    process->start(program, arguments);
}

void VXLinuxAgentSwitch::turnOn(Done done)
{
    if (unitUsable()) {
        systemctl({QStringLiteral("--user"), QStringLiteral("enable"), QStringLiteral("--now"), QLatin1String(kUnit)},
                  std::move(done));
        return;
    }
    QString problem;
    // An entry that is already enabled is left untouched, which keeps the user's own edits to it.
    if (!entryEnabled() && !writeEntry(false, &problem)) {
        // Delivered through a zero timer so that done does not run inside turnOn() itself. The
        // other early results go the same way.
        QTimer::singleShot(0, [done, problem] { done(false, problem); });
        return;
    }
    // With the agent already running, launching a second one is pointless.
    if (VXAgentLock::isHeldElsewhere(lockPath())) {
        QTimer::singleShot(0, [done] { done(true, QString()); });
        return;
    }
    if (!startAgent(&problem)) {
        QTimer::singleShot(0, [done, problem] { done(false, problem); });
        return;
    }
    waitForLock(true, m_options.waitMs,
                QStringLiteral("vexlo-agent was started but is not running; vexlo-ctl doctor says why"), std::move(done));
}

void VXLinuxAgentSwitch::turnOff(Done done)
{
    // Whatever started it, nothing starts it with the next session.
    QString problem;
    // Done even where the unit is in use, as both may be enabled. A failed write stops the whole
    // operation, so the agent is not stopped while it would return with the next session.
    if (entryEnabled() && !writeEntry(true, &problem)) {
        QTimer::singleShot(0, [done, problem] { done(false, problem); });
        return;
    }
    // The systemctl process can outlive this object. The guarded pointer turns null with
    // m_context, and the callback then leaves without touching members or calling done.
    QPointer<QObject> context = &m_context;
    auto stop = [this, context, done](bool ok, const QString &why) {
        if (!context)
            return;
        if (!ok) {
            done(false, why);
            return;
        }
        // Stopping the unit does not reach an agent started by the autostart entry or by hand; the
        // lock shows whether one is left.
        if (VXAgentLock::isHeldElsewhere(lockPath()))
            stopAgent(done);
        else
            done(true, QString());
    };
    if (unitUsable()) {
        systemctl({QStringLiteral("--user"), QStringLiteral("disable"), QStringLiteral("--now"), QLatin1String(kUnit)},
                  stop);
        return;
    }
    QTimer::singleShot(0, &m_context, [stop] { stop(true, QString()); });
}

void VXLinuxAgentSwitch::stopAgent(Done done)
{
    // The lock file names the agent's process; it is signalled only when it is this user's
    // vexlo-agent, never on the file's word alone.
    QFile file(lockPath());
    // An unreadable file or a first line that is no number gives 0, which the test below refuses.
    // That matters because kill() with 0 or a negative number addresses process groups, and 1 is
    // the init process.
    const qint64 pid = file.open(QIODevice::ReadOnly) ? file.readLine().trimmed().toLongLong() : 0;
    const QString proc = QStringLiteral("/proc/%1").arg(pid);
    QFile comm(proc + QStringLiteral("/comm"));
    // The kernel cuts comm to 15 characters; "vexlo-agent" has 11 and compares whole. The number
    // may have passed to another process since it was written, hence the checks of name and owner.
    const bool agent = pid > 1 && comm.open(QIODevice::ReadOnly) && comm.readAll().trimmed() == "vexlo-agent"
        && QFileInfo(proc).ownerId() == ::getuid();
    if (!agent || ::kill(pid_t(pid), SIGTERM) != 0) {
        QTimer::singleShot(0, [done] {
            done(false, QStringLiteral("the running vexlo-agent cannot be told apart; stop it with: pkill -x vexlo-agent"));
        });
        return;
    }
    // SIGTERM only asks the agent to end, so success is reported once the lock is free.
    waitForLock(false, m_options.waitMs, QStringLiteral("vexlo-agent (process %1) did not stop").arg(pid), std::move(done));
}

void VXLinuxAgentSwitch::waitForLock(bool held, int leftMs, const QString &failure, Done done)
{
    // The lock is tested before the time left, so the last wait is still followed by a test. With
    // 250 ms the tests see 250, 150, 50 and -50 left, and failure comes after about 300 ms.
    if (VXAgentLock::isHeldElsewhere(lockPath()) == held) {
        QTimer::singleShot(0, [done] { done(true, QString()); });
        return;
    }
    if (leftMs <= 0) {
        QTimer::singleShot(0, [done, failure] { done(false, failure); });
        return;
    }
    // Tied to m_context, so destroying the switch ends the polling and done is not called.
    QTimer::singleShot(kPollMs, &m_context,
                       [this, held, leftMs, failure, done] { waitForLock(held, leftMs - kPollMs, failure, done); });
}
