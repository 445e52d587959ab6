// The settings scheme document as an import reads it (UTF-8 text from a file) and as a download
// brings it (inside the service's envelope). A refused document must leave the store as it was;
// an accepted one must export to a document that imports back to the same export.
#include "FuzzSupport.h"
#include "cloud/VXHttpTransport.h"
#include "cloud/VXSyncTool.h"
#include "store/VXStore.h"
#include "store/db/VXObjectStore.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QStringDecoder>

#include <cstdlib>

namespace {

// The download's answer: what the service would send with this document.
QByteArray g_answer;

class AnsweringTransport : public VXHttpTransport
{
public:
    void post(const QUrl &, const VXHttpHeaders &, const QByteArray &, int, Done done) override
    {
        VXHttpAnswer answer;
        answer.answered = answer.complete = true;
        answer.status = 200;
        answer.body = g_answer;
        done(answer);
    }
};

bool apply(const QString &document)
{
    bool ok = false;
    VXSyncTool::syncSchemeWithConfigContent(document, [&ok] { ok = true; }, nullptr);
    return ok;
}

void checkApplied(const QString &before, bool applied)
{
    const QString after = VXSyncTool::getJSONStr();
    if (!applied) {
        vxfuzz::check(after == before, "a refused document changed the store");
        return;
    }
    vxfuzz::check(apply(after) || after.isEmpty(), "the store's own export is refused");
    vxfuzz::check(VXSyncTool::getJSONStr() == after, "importing the export changes the export");
}

} // namespace

// The transport seam: the download is answered here instead of over the network.
VXHttpTransport *VXHttpTransport::shared()
{
    static AnsweringTransport transport;
    return &transport;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    vxfuzz::setUp();
    static int runs = 0;
    if (runs++ % 256 == 0) {
        // A store in memory, fresh now and then so that it does not grow without end.
        VXStore::setupStoreConfiguration();
        VXStoreConfiguration config = VXObjectStore::defaultConfiguration();
        config.filePath.clear();
        VXObjectStore::setDefaultConfiguration(config);
        VXObjectStore::defaultStore();
        // The application object is never destroyed here, so its clean-up would not close the
        // store before Qt SQL's statics go; registered once both exist, this runs before them.
        static const bool closing = std::atexit([] { VXObjectStore::closeDefaultStore(); }) == 0;
        (void)closing;
    }
    const QByteArray bytes(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));

    // Import: the bytes of a file, refused unless they are UTF-8.
    QStringDecoder decoder(QStringDecoder::Utf8);
    const QString text = decoder.decode(bytes);
    if (!decoder.hasError()) {
        const QString before = VXSyncTool::getJSONStr();
        checkApplied(before, apply(text));
    }

    // Download: the same bytes as the configuration content of the service's answer.
    QJsonObject payload{{QStringLiteral("configContent"), QString::fromUtf8(bytes)},
                        {QStringLiteral("configType"), QStringLiteral("mac_zr420s")}};
    g_answer = QJsonDocument(QJsonObject{{QStringLiteral("code"), 0}, {QStringLiteral("msg"), QString()},
                                         {QStringLiteral("data"), payload}})
                   .toJson(QJsonDocument::Compact);
    const QString before = VXSyncTool::getJSONStr();
    bool downloaded = false;
    VXSyncTool::downLoadSchemeWithID(nullptr, [&downloaded] { downloaded = true; }, nullptr);
    checkApplied(before, downloaded);
    return 0;
}
