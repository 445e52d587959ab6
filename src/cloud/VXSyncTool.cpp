/*
 * Carries the stored mapping records to and from the web service as one JSON text. An upload
 * serialises the store and posts the result. A download asks for the typed configuration, then if
 * need be the untyped one, and passes the text to syncSchemeWithConfigContent(). That method
 * parses everything before it opens the store transaction, so malformed text never reaches the
 * records.
 */
#include "cloud/VXSyncTool.h"

#include "cloud/VXSchemeWriter.h"
#include "cloud/WebAPI.h"
#include "store/VXMouseStoreMgr.h"
#include "store/VXStore.h"
#include "store/db/VXObjectStore.h"
#include "util/VXDictionary.h"
#include "util/VXLog.h"
#include "util/VXTexts.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {
const QString kParseFailed = QString::fromUtf8("解析失败");

// Failure callbacks are optional, and calling an empty std::function would throw.
void fail(const WebAPIFailure &onFailure, int code, const QString &message)
{
    if (onFailure)
        onFailure(code, message);
}
} // namespace

QString VXSyncTool::getJSONStr()
{
    const auto records = VXStore::defaultStore().objects<VXMouseStoreModel>();
    if (records.empty())
        return QString(QLatin1String(""));
    return QString::fromUtf8(VXSchemeWriter::document(records));
}

void VXSyncTool::uploadSchemeToServerWithID(const void *requester, std::function<void(double)>,
                                            WebAPISuccess onSuccess, WebAPIFailure onFailure)
{
    const QString document = getJSONStr();
    // The text is empty when the store has no mapping records. The upload then ends here with -1
    // and no request goes out.
    if (document.isEmpty()) {
        fail(onFailure, -1, kParseFailed);
        return;
    }
    WebAPI::driver_config2_save(requester, document, QString::fromLatin1(kConfigType), QString(QLatin1String("")),
                                std::move(onSuccess), std::move(onFailure));
}

void VXSyncTool::downLoadSchemeWithID(const void *requester, std::function<void()> onSuccess,
                                      WebAPIFailure onFailure)
{
    // Keeps the code of the failed request but replaces its message with the local sync text.
    auto syncFailed = [onFailure](int code, const QString &) { fail(onFailure, code, VXText::syncFailed()); };
    WebAPI::driver_config2_get(
        requester, QString::fromLatin1(kConfigType),
        [requester, onSuccess, onFailure, syncFailed](const Ret_driver_config2_get &typed) {
            // Only an empty answer leads to the untyped request. A typed request that fails ends
            // in syncFailed without a second attempt.
            if (!typed.configContent().isEmpty()) {
                syncSchemeWithConfigContent(typed.configContent(), onSuccess, onFailure);
                return;
            }
            WebAPI::driver_config_get(
                requester,
                [onSuccess, onFailure](const Ret_driver_config_get &untyped) {
                    // If this content is empty too, the call reports -1 with the text for an
                    // account that has uploaded nothing.
                    syncSchemeWithConfigContent(untyped.configContent(), onSuccess, onFailure);
                },
                syncFailed);
        },
        syncFailed);
}

void VXSyncTool::syncSchemeWithConfigContent(const QString &configContent, std::function<void()> onSuccess,
                                             WebAPIFailure onFailure)
{
    if (configContent.isEmpty()) {
        fail(onFailure, -1, VXText::thisAccountDidNotUploadSolution());
        return;
    }
    QJsonParseError parseError{};
    const QJsonDocument document = QJsonDocument::fromJson(configContent.toUtf8(), &parseError);
    // A document that is no array cannot come from our own writer: treated like one that is
    // not JSON, before anything is touched.
    if (parseError.error != QJsonParseError::NoError || !document.isArray()) {
        VXLog(VXLogDebug, "scheme document not applied: %@",
              parseError.error != QJsonParseError::NoError ? parseError.errorString() : QStringLiteral("not an array"));
        fail(onFailure, -1, VXText::thisAccountDidNotUploadSolution());
        return;
    }

    // One transaction for the whole document, so that a failing write leaves nothing half-done.
    VXObjectStore &store = VXStore::defaultStore();
    // Elements that are no objects, or for which no manager is found, are passed over and do not
    // fail the document. An empty array "[]" therefore runs the loop zero times and still counts
    // as success if the write itself succeeds.
    const bool written = store.write([&] {
        for (const QJsonValue &element : document.array()) {
            if (!element.isObject())
                continue; // elements that are no records are skipped
            const QJsonObject record = element.toObject();
            const auto mgr = VXMouseStoreMgr::mouseForApp(VXDic::string(record, QStringLiteral("appName")));
            if (mgr)
                mgr->syncWithMouseDic(record);
        }
    });
    if (!written) {
        VXLog(VXLogDebug, "scheme document could not be written to the store");
        fail(onFailure, -1, VXText::syncFailed());
        return;
    }
    // Runs after write() has returned, so the callback is not executed inside the transaction.
    if (onSuccess)
        onSuccess();
}
