/*
 * Takes one screenshot as a chain of asynchronous steps. start() leads to the desktop portal when
 * it is allowed and the session bus offers it, and otherwise to a command-line tool; a portal that
 * fails also falls back to the tool, while a cancel by the user ends the job. Both routes hand a
 * file to deliver() and then call finish(). The job deletes itself through deleteLater(), so it
 * must be created with new and not be used by its creator after it has finished.
 */
#include "platform/linux/VXScreenCaptureJob.h"

#include "platform/linux/VXScreenshotTools.h"
#include "util/VXLog.h"

#include <QClipboard>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusObjectPath>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QPointer>
#include <QProcess>
#include <QThreadPool>
#include <QUrl>
#include <QUuid>

#include <optional>

namespace {
const QString kPortalService = QStringLiteral("org.freedesktop.portal.Desktop");
const QString kPortalPath = QStringLiteral("/org/freedesktop/portal/desktop");
const QString kScreenshotInterface = QStringLiteral("org.freedesktop.portal.Screenshot");
const QString kRequestInterface = QStringLiteral("org.freedesktop.portal.Request");

// A call to the bus itself; next gets the reply on the main thread, nothing when it failed.
template <typename T>
void askBus(QObject *context, const QString &method, const QVariantList &arguments, std::function<void(std::optional<T>)> next)
{
    QDBusMessage call = QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.DBus"),
                                                       QStringLiteral("/org/freedesktop/DBus"),
                                                       QStringLiteral("org.freedesktop.DBus"), method);
    call.setArguments(arguments);
    // The context is both the watcher's parent and the receiver of its signal, so destroying the
    // job drops a pending reply instead of calling into a dead object.
    auto *watcher = new QDBusPendingCallWatcher(QDBusConnection::sessionBus().asyncCall(call), context);
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, context, [next](QDBusPendingCallWatcher *w) {
        w->deleteLater();
        const QDBusPendingReply<T> reply = *w;
        next(reply.isError() ? std::nullopt : std::optional<T>(reply.value()));
    });
}

// A file of our own for the tool's picture, beside nothing of the user's.
QString temporaryPicturePath()
{
    // The random part keeps two jobs running at once from writing to the same file; nothing is
    // created here, only the name is made.
    return QDir::temp().filePath(QStringLiteral("vexlo-shot-%1.png").arg(QUuid::createUuid().toString(QUuid::Id128)));
}
} // namespace

VXScreenCaptureJob::VXScreenCaptureJob(const VXScreenCaptureRequest &request, bool usePortal,
                                       QStringList toolSearchPaths)
    : m_request(request), m_usePortal(usePortal), m_toolSearchPaths(std::move(toolSearchPaths))
{
}

void VXScreenCaptureJob::start()
{
    if (!m_usePortal) {
        startTool();
        return;
    }
    // Connecting to the session bus can wait (a bus started on demand): done off this thread.
    QPointer<VXScreenCaptureJob> self(this);
    // The worker only tests the connection and never touches the job. The answer is posted to the
    // application object, which outlives the job, and the guarded pointer is checked there, back
    // on the application's thread, before findPortal() runs.
    QThreadPool::globalInstance()->start([self] {
        const bool connected = QDBusConnection::sessionBus().isConnected();
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [self, connected] {
                if (self)
                    self->findPortal(connected);
            },
            Qt::QueuedConnection);
    });
}

void VXScreenCaptureJob::findPortal(bool busConnected)
{
    if (!busConnected) {
        startTool();
        return;
    }
    // Running, or started by the bus on the first call.
    askBus<bool>(this, QStringLiteral("NameHasOwner"), {kPortalService}, [this](std::optional<bool> owned) {
        // A portal that already owns its name is used directly. A failed query counts as not owned
        // and leads to the second question.
        if (owned && *owned) {
            startPortal();
            return;
        }
        // A portal that is not running may still be one the bus can start on demand, in which case
        // its name is among the activatable ones. If this query fails too, the tool is used.
        askBus<QStringList>(this, QStringLiteral("ListActivatableNames"), {}, [this](std::optional<QStringList> names) {
            if (names && names->contains(kPortalService))
                startPortal();
            else
                startTool();
        });
    });
}

void VXScreenCaptureJob::startPortal()
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    // Subscribe to the request's answer before asking, as the portal expects.
    const QString token = QStringLiteral("vexlo%1").arg(QUuid::createUuid().toString(QUuid::Id128));
    // The request path is predicted from our unique bus name: ":1.42" loses its colon and becomes
    // "1_42", giving /org/freedesktop/portal/desktop/request/1_42/ followed by the token. The
    // token uses the Id128 form of the UUID because hyphens and braces are not allowed in an
    // object path.
    QString sender = bus.baseService();
    sender.remove(0, 1).replace(QLatin1Char('.'), QLatin1Char('_'));
    m_requestPath = QStringLiteral("%1/request/%2/%3").arg(kPortalPath, sender, token);
    bus.connect(kPortalService, m_requestPath, kRequestInterface, QStringLiteral("Response"), this,
                SLOT(portalResponse(uint, QVariantMap)));

    QDBusMessage call = QDBusMessage::createMethodCall(kPortalService, kPortalPath, kScreenshotInterface,
                                                       QStringLiteral("Screenshot"));
    QVariantMap options;
    options.insert(QStringLiteral("handle_token"), token);
    options.insert(QStringLiteral("modal"), false);
    // A window or an area has to be picked by the user, so only a full screen shot is requested
    // without the portal's dialog.
    options.insert(QStringLiteral("interactive"), m_request.area != VXScreenCaptureArea::FullScreen);
    call << QString() << options;
    auto *watcher = new QDBusPendingCallWatcher(bus.asyncCall(call), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher *w) {
        w->deleteLater();
        // A successful reply only names the request; the picture arrives later through
        // portalResponse(), so the job stays alive here.
        if (!w->isError()) {
            // Older portals choose the request path themselves: follow the one they name.
            const QDBusPendingReply<QDBusObjectPath> reply = *w;
            const QString handle = reply.value().path();
            if (!handle.isEmpty() && handle != m_requestPath) {
                QDBusConnection bus = QDBusConnection::sessionBus();
                // Drop the predicted path first, so that a single subscription remains and
                // portalResponse() later disconnects the right one through m_requestPath.
                bus.disconnect(kPortalService, m_requestPath, kRequestInterface, QStringLiteral("Response"), this,
                               SLOT(portalResponse(uint, QVariantMap)));
                m_requestPath = handle;
                bus.connect(kPortalService, m_requestPath, kRequestInterface, QStringLiteral("Response"), this,
                            SLOT(portalResponse(uint, QVariantMap)));
            }
            return;
        }
        VXLog(VXLogDebug, "screenshot portal failed: %@", w->error().message());
        // Unsubscribe before falling back, so that a late Response cannot deliver a picture or
        // finish the job while the tool is running.
        QDBusConnection::sessionBus().disconnect(kPortalService, m_requestPath, kRequestInterface,
                                                 QStringLiteral("Response"), this,
                                                 SLOT(portalResponse(uint, QVariantMap)));
        startTool();
    });
}

void VXScreenCaptureJob::portalResponse(uint response, const QVariantMap &results)
{
    // One answer is enough. The subscription goes first because the job may live on with a tool
    // after this point.
    QDBusConnection::sessionBus().disconnect(kPortalService, m_requestPath, kRequestInterface,
                                             QStringLiteral("Response"), this, SLOT(portalResponse(uint, QVariantMap)));
    if (response == 1) { // the user cancelled
        finish();
        return;
    }
    const QUrl uri(results.value(QStringLiteral("uri")).toString());
    // A result without a uri gives an empty QUrl, which is not a local file, so even response 0
    // then falls back to the tool, as response 2 does.
    if (response != 0 || !uri.isLocalFile()) {
        VXLog(VXLogDebug, "screenshot portal answered %d; trying a tool", int(response));
        startTool();
        return;
    }
    deliver(uri.toLocalFile(), m_request);
    finish();
}

void VXScreenCaptureJob::startTool()
{
    // The path is kept in a member because the finished handler needs it after this method has
    // returned.
    m_toolOutput = temporaryPicturePath();
    const auto tool = VXFindScreenshotTool(m_request.area, m_toolOutput, m_toolSearchPaths);
    if (!tool) {
        VXLog(VXLogDebug, "no screenshot portal or tool in this session");
        finish();
        return;
    }
    auto *process = new QProcess(this);
    connect(process, &QProcess::finished, this, [this, process](int exitCode, QProcess::ExitStatus status) {
        process->deleteLater();
        // Exit code 0 alone is not enough: the file must exist too, since a tool may end normally
        // without writing one.
        if (status == QProcess::NormalExit && exitCode == 0 && QFileInfo::exists(m_toolOutput))
            deliver(m_toolOutput, m_request);
        else
            VXLog(VXLogDebug, "screenshot tool %@ ended with %d; nothing captured", process->program(), exitCode);
        // After a successful delivery the file is usually moved away already and this does
        // nothing; otherwise it clears what the tool left behind.
        QFile::remove(m_toolOutput);
        finish();
    });
    connect(process, &QProcess::errorOccurred, this, [this, process](QProcess::ProcessError error) {
        // Only a failed start is handled here, because QProcess does not emit finished for it.
        // After a crash finished does follow, and acting on both would end the job twice.
        if (error != QProcess::FailedToStart)
            return;
        VXLog(VXLogDebug, "screenshot tool %@ did not start", process->program());
        process->deleteLater();
        finish();
    });
    process->start(tool->program, tool->arguments);
}

// Static and independent of a job's members, so it works on any file and request. The result says
// whether the picture reached the clipboard or its target path; the job itself ignores it and
// finishes either way.
bool VXScreenCaptureJob::deliver(const QString &capturedFile, const VXScreenCaptureRequest &request)
{
    if (request.toClipboard()) {
        // The picture is decoded into memory before its file is removed, so the clipboard does not
        // depend on the file. The removal comes before the check, so an unreadable picture is
        // deleted as well.
        const QImage image(capturedFile);
        QFile::remove(capturedFile);
        auto *app = qobject_cast<QGuiApplication *>(QCoreApplication::instance());
        // The clipboard belongs to QGuiApplication; under a plain QCoreApplication the cast gives
        // null and the delivery fails here.
        if (image.isNull() || !app) {
            VXLog(VXLogDebug, "screenshot could not be put on the clipboard");
            return false;
        }
        QGuiApplication::clipboard()->setImage(image);
        return true;
    }
    const QFileInfo target(request.filePath);
    QDir().mkpath(target.absolutePath());
    // Never replace a picture already there (two shots in one second share a name).
    const QString path = VXFreeFilePath(request.filePath);
    // Neither QFile::rename nor QFile::copy overwrites an existing file, so a file that appears at
    // this path after the name was chosen makes the delivery fail rather than being lost.
    if (QFile::rename(capturedFile, path))
        return true;
    // Another file system: copy, then remove the original.
    if (QFile::copy(capturedFile, path)) {
        QFile::remove(capturedFile);
        return true;
    }
    VXLog(VXLogDebug, "screenshot could not be saved as %@", path);
    return false;
}

void VXScreenCaptureJob::finish()
{
    // Deferred because finish() is called from handlers of the job and its child process, which
    // must return before the objects go away.
    deleteLater();
}
