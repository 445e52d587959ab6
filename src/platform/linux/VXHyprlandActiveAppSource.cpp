/*
 * Follows Hyprland's event socket and reports the class of the active window when it changes.
 * start opens the stream and connects it to readLines, which gathers bytes in m_buffer, cuts them
 * into lines and compares each class with m_last, so a new title alone reports nothing. diagnose
 * probes the path on its own and leaves the open stream alone.
 */
#include "platform/linux/VXHyprlandActiveAppSource.h"

#include "platform/linux/VXUnixStream.h"
#include "util/VXLog.h"

#include <QFileInfo>

namespace {

// A line longer than this is no event of Hyprland's; the buffer does not grow without end.
constexpr qsizetype kMaxLine = 64 * 1024;

} // namespace

VXHyprlandActiveAppSource::VXHyprlandActiveAppSource(QString socketPath)
    : m_path(socketPath.isEmpty() ? sessionSocket() : std::move(socketPath))
{
}

VXHyprlandActiveAppSource::~VXHyprlandActiveAppSource() = default;

QString VXHyprlandActiveAppSource::sessionSocket()
{
    const QString instance = qEnvironmentVariable("HYPRLAND_INSTANCE_SIGNATURE");
    // The signature is a folder name: nothing that climbs out of the folder.
    if (instance.isEmpty() || instance.contains(QLatin1Char('/')) || instance.startsWith(QLatin1Char('.')))
        return QString();
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    const QString current = runtime + QStringLiteral("/hypr/") + instance + QStringLiteral("/.socket2.sock");
    if (!runtime.isEmpty() && QFileInfo::exists(current))
        return current;
    // Returned without a check that it exists; start and diagnose find out when they connect.
    return QStringLiteral("/tmp/hypr/") + instance + QStringLiteral("/.socket2.sock");
}

bool VXHyprlandActiveAppSource::start(Callback callback)
{
    if (m_path.isEmpty())
        return false;
    if (!m_socket) {
        m_socket = new VXUnixStream(this);
        if (!m_socket->open(m_path)) {
            VXLog(VXLogActive, "Hyprland's event socket %@ does not answer: %@", m_path, m_socket->error());
            // Removed again so that the next start tries to open the socket afresh.
            delete m_socket;
            m_socket = nullptr;
            return false;
        }
        m_socket->onData = [this](const QByteArray &bytes) { readLines(bytes); };
        m_socket->onClosed = []() { VXLog(VXLogActive, "Hyprland's event socket closed; no more focus reports"); };
    }
    m_callback = std::move(callback);
    return true;
}

void VXHyprlandActiveAppSource::readLines(const QByteArray &bytes)
{
    // A read may end inside a line: "activewindow>>ed" waits here until "itor,Notes" and its line
    // end arrive. Only whole lines are decoded, so a character split between two reads stays
    // intact.
    m_buffer += bytes;
    qsizetype end;
    while ((end = m_buffer.indexOf('\n')) >= 0) {
        const QString line = QString::fromUtf8(m_buffer.left(end));
        m_buffer.remove(0, end + 1);
        static const QLatin1String kEvent("activewindow>>");
        if (!line.startsWith(kEvent))
            continue;
        // The class comes first and holds no comma; the title (after it) may.
        const QString cls = line.mid(kEvent.size()).section(QLatin1Char(','), 0, 0);
        // An empty class leaves m_last as it was, so going back to the same application is not
        // reported again.
        if (cls.isEmpty() || cls == m_last)
            continue;
        m_last = cls;
        if (m_callback)
            m_callback(VXActiveApp{QString(), cls, QString()});
    }
    if (m_buffer.size() > kMaxLine)
        m_buffer.clear();
}

VXActiveAppSource::Diagnosis VXHyprlandActiveAppSource::diagnose()
{
    if (m_path.isEmpty())
        return {Diagnosis::Missing, QStringLiteral("Hyprland: HYPRLAND_INSTANCE_SIGNATURE is not set in this environment")};
    QString why;
    if (!VXUnixStream::probe(m_path, &why))
        return {Diagnosis::Missing, QStringLiteral("Hyprland: its event socket %1 does not answer (%2)").arg(m_path, why)};
    return {Diagnosis::Working, QStringLiteral("Hyprland: active-window events of its event socket (%1)").arg(m_path)};
}
