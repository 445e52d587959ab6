#pragma once
// The settings scheme: the stored button mappings as one JSON document, uploaded to and
// downloaded from the web service under the configuration type "mac_zr420s". Every operation
// calls exactly one of its callbacks, once; on every failure the local store is unchanged.
#include "cloud/WebAPIManager.h"

#include <QString>

#include <functional>

class VXSyncTool
{
public:
    VXSyncTool() = delete;

    static constexpr const char *kConfigType = "mac_zr420s";

    // The document of the current store: a compact JSON array with one object per mapping
    // record; "" when the store holds no mapping record.
    static QString getJSONStr();

    // onProgress is accepted for callers that show progress; it is never called.
    static void uploadSchemeToServerWithID(const void *requester, std::function<void(double)> onProgress,
                                           WebAPISuccess onSuccess, WebAPIFailure onFailure);
    // Fetches the typed scheme, falling back to the untyped one when it is empty, and applies it.
    static void downLoadSchemeWithID(const void *requester, std::function<void()> onSuccess,
                                     WebAPIFailure onFailure);
    // Applies a document to the store: each element updates (or creates) the record of its
    // "appName". All elements are applied together or not at all.
    static void syncSchemeWithConfigContent(const QString &configContent, std::function<void()> onSuccess,
                                            WebAPIFailure onFailure);
};
