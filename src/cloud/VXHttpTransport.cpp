#include "cloud/VXHttpTransport.h"

#include "util/VXLog.h"

#include <QCoreApplication>
#include <QLibrary>
#include <QTimer>

namespace {
class UnansweredTransport : public VXHttpTransport
{
public:
    void post(const QUrl &, const VXHttpHeaders &, const QByteArray &, int, Done done) override
    {
        // The zero timer keeps the promise of post(): done runs from the event loop, after the
        // call has returned.
        QTimer::singleShot(0, [done] {
            if (done)
                done(VXHttpAnswer());
        });
    }
};

VXHttpTransport *load()
{
    // Beside the programs, in the library folder of the same installation (or build tree): a
    // path only the one who installed the programs can write to.
    const QString path = QCoreApplication::applicationDirPath() + QStringLiteral("/" VX_HTTP_MODULE_RELDIR "/libvexlo-http.so");
    QLibrary module(path);
    // The returned transport's code lies in the library, which must stay mapped after this local
    // object is gone.
    module.setLoadHints(QLibrary::PreventUnloadHint);
    if (auto entry = reinterpret_cast<VXHttpTransportEntry>(module.resolve(VX_HTTP_TRANSPORT_ENTRY))) {
        if (VXHttpTransport *transport = entry())
            return transport;
    }
    VXLog(VXLogWebApi, "the network module cannot be loaded, no request can be sent: %@", module.errorString());
    static UnansweredTransport unanswered;
    return &unanswered;
}
} // namespace

namespace {
VXHttpTransport *g_shared = nullptr;
}

VXHttpTransport *VXHttpTransport::shared()
{
    return g_shared ? g_shared : module();
}

void VXHttpTransport::setShared(VXHttpTransport *transport)
{
    g_shared = transport;
}

VXHttpTransport *VXHttpTransport::module()
{
    // Initialised once, so a failed load is not tried again.
    static VXHttpTransport *transport = load();
    return transport;
}
