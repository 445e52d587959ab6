#pragma once
// One HTTP POST and its answer, through the process's transport. The transport that speaks HTTP
// (QtNetwork) lives in a module loaded at the first request, so the programs start without the
// network stack and the Kerberos and proxy libraries it brings. Main thread only.
#include <QByteArray>
#include <QList>
#include <QPair>
#include <QUrl>

#include <functional>

using VXHttpHeaders = QList<QPair<QByteArray, QByteArray>>;

struct VXHttpAnswer {
    // A status line came back (not so for no connection, a refusal or a timeout).
    bool answered = false;
    // The whole body arrived.
    bool complete = false;
    int status = 0;
    // As received; a field sent more than once comes as one, its values joined with ", ".
    VXHttpHeaders headers;
    QByteArray body;
};

class VXHttpTransport
{
public:
    virtual ~VXHttpTransport() = default;
    using Done = std::function<void(const VXHttpAnswer &answer)>;
    // Returns at once; done runs later on the main thread. timeoutMs bounds a transfer that
    // makes no progress.
    virtual void post(const QUrl &url, const VXHttpHeaders &headers, const QByteArray &body, int timeoutMs,
                      Done done) = 0;

    // The process's transport: the one set with setShared, else module().
    static VXHttpTransport *shared();
    // Makes transport (kept by the caller, alive until the process ends) the process's own.
    static void setShared(VXHttpTransport *transport);
    // The module's transport, loaded at the first call; when the module cannot be loaded, one
    // that answers every request as unanswered (the log says why once).
    static VXHttpTransport *module();
};

// The module's one entry point.
extern "C" {
using VXHttpTransportEntry = VXHttpTransport *(*)();
}
#define VX_HTTP_TRANSPORT_ENTRY "vexlo_http_transport"
