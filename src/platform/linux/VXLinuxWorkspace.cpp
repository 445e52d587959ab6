/*
 * Turns requests to show a desktop view or open something into the means the session offers. Views
 * are first resolved for the running desktop, then carried out as a key chord, a bus call or a
 * window manager request. Addresses and files share one path through xdg-open, whose outcome is
 * known only after the call has returned. A true result there, as with bus calls, means the
 * request was handed over; later failures are logged, and those of opening are also reported.
 */
#include "platform/linux/VXLinuxWorkspace.h"

#include "platform/VXEventPoster.h"
#include "platform/linux/VXBluetoothSettings.h"
#include "platform/linux/VXX11Ewmh.h"
#include "util/VXLog.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDesktopServices>
#include <QFileInfo>
#include <QProcess>

#include <algorithm>
#include <memory>
#include <vector>
#include <QStandardPaths>


namespace {

bool postChord(quint16 keyCode, quint64 flags)
{
    VXEventPoster *poster = VXEventPoster::current();
    if (!poster) {
        VXLog(VXLogDebug, "no input event backend in this session; desktop shortcut not posted");
        return false;
    }
    // Press, then release with the same flags; without the second event the key would stay down.
    poster->postKeyboardEvent(keyCode, flags, true);
    poster->postKeyboardEvent(keyCode, flags, false);
    return true;
}

bool callDBus(const VXDesktopRealisation &r)
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        VXLog(VXLogDebug, "no session bus for %@", r.method);
        return false;
    }
    QDBusMessage call = QDBusMessage::createMethodCall(r.service, r.path, r.interface, r.method);
    call.setArguments(r.arguments);
    // Asynchronous: the desktop may take its time, the caller must not wait.
    auto *watcher = new QDBusPendingCallWatcher(bus.asyncCall(call));
    // Built now because r is the caller's local and is gone when the reply arrives.
    const QString what = r.service + QLatin1Char(' ') + r.method;
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, watcher, [what](QDBusPendingCallWatcher *w) {
        if (w->isError())
            VXLog(VXLogDebug, "%@ failed: %@", what, w->error().message());
        w->deleteLater();
    });
    return true;
}

bool ewmhShowDesktop()
{
    const bool done = VXEwmh::toggleShowingDesktopOnSessionDisplay();
    if (!done)
        VXLog(VXLogDebug, "the window manager cannot show the desktop");
    return done;
}

} // namespace

bool VXLinuxWorkspace::show(VXDesktopView view)
{
    const VXDesktopRealisation r = VXDesktopRealisationFor(view, m_desktop, m_x11);
    switch (r.kind) {
    case VXDesktopRealisation::Chord:
        return postChord(r.keyCode, r.flags);
    case VXDesktopRealisation::DBusCall:
        return callDBus(r);
    case VXDesktopRealisation::EwmhShowDesktop:
        return ewmhShowDesktop();
    case VXDesktopRealisation::Unavailable:
        break;
    }
    VXLog(VXLogDebug, "this desktop has no way to show view %d", int(view));
    return false;
}

bool VXLinuxWorkspace::launchApplication(const QString &name, const QStringList &arguments)
{
    // Nothing is launched by name: the name and arguments only select a view, and a pair that maps
    // to none is refused.
    const auto view = VXDesktopViewForLaunch(name, arguments);
    if (!view) {
        VXLog(VXLogDebug, "no desktop view for %@ %@", name, arguments);
        return false;
    }
    return show(*view);
}

bool VXLinuxWorkspace::openWithHandler(const QUrl &url, const QString &what)
{
    auto failed = [what](const QString &reason) {
        VXLog(VXLogDebug, "could not open %@: %@", what, reason);
        VXWorkspace::reportOpenFailed(what, reason);
    };
    const QString xdgOpen = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
    if (xdgOpen.isEmpty()) {
        // Qt's own opener is tried only when xdg-open is absent; if it fails too, the caller gets
        // false and the failure is also reported.
        if (QDesktopServices::openUrl(url))
            return true;
        failed(QStringLiteral("no program to open it was found (xdg-open is not installed)"));
        return false;
    }
    // Followed until it ends: with no desktop of its own, xdg-open runs the browser itself and
    // waits for it. Kept in a list while it runs, never killed by the program's end, and its
    // output read as it comes so that a chatty browser never blocks on a full pipe.
    static std::vector<QProcess *> running;
    auto *process = new QProcess;
    running.push_back(process);
    process->setStandardOutputFile(QProcess::nullDevice());
    auto said = std::make_shared<QByteArray>();
    // Keeps the last 4096 bytes, since finish quotes only the final line: with 4000 held and 200
    // arriving, the oldest 104 are dropped.
    QObject::connect(process, &QProcess::readyReadStandardError, process, [process, said] {
        *said = (*said + process->readAllStandardError()).right(4096);
    });
    auto finish = [process, said, failed](bool ok) {
        running.erase(std::remove(running.begin(), running.end(), process), running.end());
        // Deferred because this runs inside a signal of the process itself.
        process->deleteLater();
        if (ok)
            return;
        // Output of "a", newline, "b", newline is trimmed and yields "b"; if nothing was said, the
        // exit status stands in.
        const QString text = QString::fromLocal8Bit(*said).trimmed().section(QLatin1Char('\n'), -1).simplified();
        failed(text.isEmpty() ? QStringLiteral("xdg-open ended with status %1").arg(process->exitCode()) : text);
    };
    QObject::connect(process, &QProcess::finished, process,
                     [finish](int code, QProcess::ExitStatus status) { finish(status == QProcess::NormalExit && code == 0); });
    // Only a failed start ends here, as no finished signal follows it. A crash raises both
    // signals, and handling it here too would run finish twice.
    QObject::connect(process, &QProcess::errorOccurred, process, [finish](QProcess::ProcessError error) {
        if (error == QProcess::FailedToStart)
            finish(false);
    });
    // Started after the connections are made, so that an early failure is not missed.
    process->start(xdgOpen, {url.toString(QUrl::FullyEncoded)});
    return true;
}

bool VXLinuxWorkspace::openURL(const QUrl &url)
{
    // The display form leaves out a password, so it stays out of logs and reports; xdg-open gets
    // the full address.
    return openWithHandler(url, url.toDisplayString());
}

bool VXLinuxWorkspace::openFile(const QString &path)
{
    // A missing path is only logged and returns false, without reaching reportOpenFailed.
    if (!QFileInfo::exists(path)) {
        VXLog(VXLogDebug, "nothing to open at %@", path);
        return false;
    }
    return openWithHandler(QUrl::fromLocalFile(path), path);
}

int VXLinuxWorkspace::showSearchWindow(const QString &)
{
    // The search text is not used: the view opens without it, and the result is 0 when shown, -1
    // otherwise.
    return show(VXDesktopView::Search) ? 0 : -1;
}

bool VXLinuxWorkspace::openBluetoothSettings()
{
    // The choice of tool depends on the desktop and on which programs are found on PATH.
    const auto call = VXBluetoothSettingsCall(m_desktop, [](const QString &program) {
        return !QStandardPaths::findExecutable(program).isEmpty();
    });
    if (!call) {
        VXLog(VXLogDebug, "no Bluetooth settings tool is installed");
        return false;
    }
    // An argument vector, never a shell; the tool lives on after we quit.
    const bool started = QProcess::startDetached(call->program, call->arguments);
    if (!started)
        VXLog(VXLogDebug, "could not start %@", call->program);
    return started;
}
