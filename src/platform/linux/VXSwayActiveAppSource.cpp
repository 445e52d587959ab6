/*
 * Reports the focused application by listening on the compositor's IPC socket. start() connects
 * and subscribes, arriving bytes gather in m_buffer, readMessages() cuts whole messages out of it,
 * and handle() turns focus events into callbacks. m_last keeps the last name reported, so moving
 * between windows of one application gives no new report.
 */
#include "platform/linux/VXSwayActiveAppSource.h"

#include "platform/linux/VXUnixStream.h"
#include "util/VXLog.h"

#include <QJsonDocument>
#include <QJsonObject>

#include <cstring>

namespace {

constexpr char kMagic[] = "i3-ipc";
constexpr int kMagicSize = 6;
// The magic takes 6 bytes, the payload length 4 and the type 4, so a header is 14 bytes.
constexpr int kHeaderSize = kMagicSize + 8;
constexpr quint32 kSubscribe = 2;
// The high bit marks an event; replies to requests come without it.
constexpr quint32 kWindowEvent = 0x80000003;
// Larger payloads are no window event; the compositor is not speaking the protocol.
constexpr quint32 kMaxPayload = 16 * 1024 * 1024;

} // namespace

VXSwayActiveAppSource::VXSwayActiveAppSource(QString socketPath)
    : m_path(socketPath.isEmpty() ? sessionSocket() : std::move(socketPath))
{
}

VXSwayActiveAppSource::~VXSwayActiveAppSource() = default;

QString VXSwayActiveAppSource::sessionSocket()
{
    const QString sway = qEnvironmentVariable("SWAYSOCK");
    return sway.isEmpty() ? qEnvironmentVariable("I3SOCK") : sway;
}

// The subscription's payload, ["window"], is 10 bytes long, so its whole message is 14 + 10 = 24
// bytes.
QByteArray VXSwayActiveAppSource::message(quint32 type, const QByteArray &payload)
{
    QByteArray out(kMagic, kMagicSize);
    const quint32 header[2] = {quint32(payload.size()), type};
    out.append(reinterpret_cast<const char *>(header), sizeof header);
    return out + payload;
}

// Returns false without a socket path or when the connection fails, and then leaves m_socket null
// so that a later call can try again. Once connected, another call only replaces the callback.
bool VXSwayActiveAppSource::start(Callback callback)
{
    if (m_path.isEmpty())
        return false;
    if (!m_socket) {
        m_socket = new VXUnixStream(this);
        if (!m_socket->open(m_path)) {
            VXLog(VXLogActive, "The compositor's IPC socket %@ does not answer: %@", m_path, m_socket->error());
            delete m_socket;
            m_socket = nullptr;
            return false;
        }
        m_socket->onData = [this](const QByteArray &bytes) { readMessages(bytes); };
        m_socket->onClosed = []() { VXLog(VXLogActive, "The compositor's IPC connection closed; no more focus reports"); };
        m_socket->write(message(kSubscribe, QByteArrayLiteral("[\"window\"]")));
    }
    m_callback = std::move(callback);
    return true;
}

// One read may bring part of a message or several at once. With 30 bytes buffered and a payload
// length of 10, the loop takes 24 and keeps 6, too few for a header, until the next read.
void VXSwayActiveAppSource::readMessages(const QByteArray &bytes)
{
    m_buffer += bytes;
    while (m_buffer.size() >= kHeaderSize) {
        quint32 header[2];
        // Copied because the buffer's bytes need not be aligned for a quint32.
        std::memcpy(header, m_buffer.constData() + kMagicSize, sizeof header);
        // Checked before waiting for the payload, so a wrong length cannot make the buffer grow
        // towards it.
        if (std::memcmp(m_buffer.constData(), kMagic, kMagicSize) != 0 || header[0] > kMaxPayload) {
            VXLog(VXLogActive, "The compositor's IPC socket sent something else than i3 IPC; closing it");
            m_buffer.clear();
            m_socket->close();
            return;
        }
        if (m_buffer.size() < kHeaderSize + qsizetype(header[0]))
            return;
        const QByteArray payload = m_buffer.mid(kHeaderSize, header[0]);
        m_buffer.remove(0, kHeaderSize + header[0]);
        handle(header[1], payload);
    }
}

void VXSwayActiveAppSource::handle(quint32 type, const QByteArray &payload)
{
    // The reply to the subscription also passes through here, with type 2, and is dropped.
    if (type != kWindowEvent)
        return;
    const QJsonObject event = QJsonDocument::fromJson(payload).object();
    if (event.value(QLatin1String("change")).toString() != QLatin1String("focus"))
        return;
    const QJsonObject container = event.value(QLatin1String("container")).toObject();
    // A Wayland window has an app id; an X11 one (XWayland) a class in its window properties.
    const QString appId = container.value(QLatin1String("app_id")).toString();
    const QJsonObject x11 = container.value(QLatin1String("window_properties")).toObject();
    // A missing or null app_id becomes an empty string, which selects the X11 class.
    const QString cls = appId.isEmpty() ? x11.value(QLatin1String("class")).toString() : appId;
    // An event with neither name leaves m_last as it was, so going from one application to a
    // nameless window and back reports nothing new.
    if (cls.isEmpty() || cls == m_last)
        return;
    m_last = cls;
    if (m_callback)
        m_callback(VXActiveApp{QString(), cls, QString()});
}

VXActiveAppSource::Diagnosis VXSwayActiveAppSource::diagnose()
{
    if (m_path.isEmpty())
        return {Diagnosis::Missing, QStringLiteral("sway: SWAYSOCK is not set in this environment")};
    QString why;
    // The probe does not use m_socket, so a diagnosis works without start() and leaves a running
    // subscription alone.
    if (!VXUnixStream::probe(m_path, &why))
        return {Diagnosis::Missing, QStringLiteral("sway: its IPC socket %1 does not answer (%2)").arg(m_path, why)};
    return {Diagnosis::Working, QStringLiteral("sway: window focus events of its IPC (%1)").arg(m_path)};
}
