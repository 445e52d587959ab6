/*
 * Has a script inside KWin report the active window and passes each change to the callback. start
 * exports this object on the bus, writes the script to a temporary file and watches the owner of
 * KWin's name; load runs from that watcher's signal and asks KWin to run the file. The script then
 * calls WindowActivated, which checks the caller and drops repeats. m_loaded records whether KWin
 * holds a script to be unloaded, which happens when the application quits or in the destructor,
 * whichever comes first.
 */
#include "platform/linux/VXKWinActiveAppSource.h"

#include "platform/linux/VXDBusNameOwner.h"
#include "util/VXLog.h"

#include <QCoreApplication>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusReply>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryFile>

namespace {

const QString kKWin = QStringLiteral("org.kde.KWin");
const QString kScripting = QStringLiteral("/Scripting");
const QString kScriptingInterface = QStringLiteral("org.kde.kwin.Scripting");

} // namespace

VXKWinActiveAppSource::VXKWinActiveAppSource(const QDBusConnection &bus) : m_bus(bus) {}

VXKWinActiveAppSource::~VXKWinActiveAppSource()
{
    // Normally done when the application quits; a source that goes earlier takes its script along.
    if (m_loaded && !QCoreApplication::closingDown())
        unload();
    if (m_registered)
        m_bus.unregisterObject(QString::fromLatin1(kPath));
}

QByteArray VXKWinActiveAppSource::scriptFor(const QString &agent)
{
    // Only a unique name (":1.42") goes into the script's text: nothing else can change its code.
    static const QRegularExpression unique(QStringLiteral("^:[0-9]+\\.[0-9]+$"));
    // An unsuitable name and an unreadable resource both give an empty text, which start takes as
    // a failure.
    QFile f(QString::fromLatin1(kScriptResource));
    if (!unique.match(agent).hasMatch() || !f.open(QIODevice::ReadOnly))
        return QByteArray();
    return f.readAll().replace("@VEXLO_AGENT_BUS_NAME@", agent.toLatin1());
}

// Only builds the message; the callers decide whether to send it without waiting, with a watcher
// or blocking.
QDBusMessage VXKWinActiveAppSource::scripting(const QString &method, const QVariantList &arguments) const
{
    QDBusMessage m = QDBusMessage::createMethodCall(kKWin, kScripting, kScriptingInterface, method);
    m.setArguments(arguments);
    return m;
}

bool VXKWinActiveAppSource::start(Callback callback)
{
    if (!m_bus.isConnected())
        return false;
    if (!m_registered) {
        // One script per session: a second source in the same process has nothing to add.
        m_registered = m_bus.registerObject(QString::fromLatin1(kPath), this, QDBusConnection::ExportScriptableSlots);
        if (!m_registered)
            return false;
        // The unique name of this very connection, so that the script's calls are addressed to
        // this process and not to a well-known name that another could own.
        const QByteArray text = scriptFor(m_bus.baseService());
        const QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
        m_script = std::make_unique<QTemporaryFile>((runtime.isEmpty() ? QDir::tempPath() : runtime)
                                                    + QStringLiteral("/vexlo-kwin-focus-XXXXXX.js"));
        // The flush matters because KWin opens the file by its name from another process and would
        // miss bytes still buffered here. m_script keeps the file for the life of this source,
        // since each restart of KWin loads it again; the file is deleted along with m_script.
        if (text.isEmpty() || !m_script->open() || m_script->write(text) != text.size() || !m_script->flush()) {
            VXLog(VXLogActive, "The KWin script cannot be written to %@", m_script->fileName());
            return false;
        }
        m_kwin = new VXDBusNameOwner(m_bus, kKWin, this);
        // KWin (re)started: its scripts are gone, ours goes in again.
        connect(m_kwin, &VXDBusNameOwner::ownerChanged, this, [this](const QString &owner) {
            // Cleared for an empty owner too: once KWin is gone there is nothing to unload, and
            // quitting need not call it.
            m_loaded = false;
            if (!owner.isEmpty())
                load();
        });
        connect(qApp, &QCoreApplication::aboutToQuit, this, [this]() {
            if (m_loaded)
                unload();
        });
    }
    m_callback = std::move(callback);
    return true;
}

void VXKWinActiveAppSource::load()
{
    // A script of an agent that ended without unloading it would hold the name: away with it.
    m_bus.call(scripting(QStringLiteral("unloadScript"), {QString::fromLatin1(kPluginName)}), QDBus::NoBlock);
    // Messages of one connection arrive in the order they were sent, so KWin gets the unload above
    // before this load although neither is waited for.
    auto *pending = new QDBusPendingCallWatcher(
        m_bus.asyncCall(scripting(QStringLiteral("loadScript"), {m_script->fileName(), QString::fromLatin1(kPluginName)})),
        this);
    connect(pending, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher *w) {
        // The watcher is still sending its signal here, so its deletion is left to the event loop.
        w->deleteLater();
        const QDBusPendingReply<int> reply = *w;
        // A valid reply can still be a refusal: KWin answers with a script number, and a negative
        // one means that nothing was loaded.
        if (!reply.isValid() || reply.value() < 0) {
            VXLog(VXLogActive, "KWin did not load the focus script: %@",
                  reply.isError() ? reply.error().message() : QStringLiteral("refused"));
            return;
        }
        // start() runs every script loaded and not yet running.
        m_bus.call(scripting(QStringLiteral("start"), {}), QDBus::NoBlock);
        m_loaded = true;
        VXLog(VXLogActive, "KWin runs the focus script %@", m_script->fileName());
    });
}

void VXKWinActiveAppSource::unload()
{
    // Cleared before the call, so the destructor does not unload again after the quit handler has
    // done so.
    m_loaded = false;
    // At the end of the program: the call must leave before the connection goes.
    m_bus.call(scripting(QStringLiteral("unloadScript"), {QString::fromLatin1(kPluginName)}), QDBus::Block, 1000);
}

void VXKWinActiveAppSource::WindowActivated(const QString &desktopFileName, const QString &resourceClass)
{
    // The object is exported before m_kwin exists, so a missing watcher counts as an unknown
    // caller and is refused.
    if (!m_kwin || !m_kwin->isOwner(message().service())) {
        sendErrorReply(QDBusError::AccessDenied, QStringLiteral("only KWin reports the active window"));
        VXLog(VXLogActive, "Ignored a focus report from %@, which is not KWin", message().service());
        return;
    }
    // Both names take part: the same resource class under another desktop file is a new
    // application.
    const QString key = desktopFileName + QLatin1Char('\n') + resourceClass;
    if (key == m_last)
        return;
    m_last = key;
    if (m_callback)
        m_callback(VXActiveApp{desktopFileName, resourceClass, QString()});
}

VXActiveAppSource::Diagnosis VXKWinActiveAppSource::diagnose()
{
    QDBusConnectionInterface *dbus = m_bus.isConnected() ? m_bus.interface() : nullptr;
    if (!dbus || !dbus->isServiceRegistered(kKWin).value())
        return {Diagnosis::Missing, QStringLiteral("KWin does not answer on the session bus")};
    // Asks KWin and not m_loaded, so the answer also holds when another process loaded the script.
    // Waits up to three seconds.
    const QDBusReply<bool> loaded =
        m_bus.call(scripting(QStringLiteral("isScriptLoaded"), {QString::fromLatin1(kPluginName)}), QDBus::Block, 3000);
    if (!loaded.isValid())
        return {Diagnosis::Missing, QStringLiteral("KWin does not offer its scripting interface (%1)").arg(loaded.error().message())};
    if (!loaded.value())
        return {Diagnosis::Missing, QStringLiteral("KDE Plasma (KWin): the agent loads its KWin script when it runs; it "
                                                   "is not loaded now (start vexlo-agent)")};
    return {Diagnosis::Working, QStringLiteral("KDE Plasma (KWin): the agent's KWin script reports the active window")};
}
