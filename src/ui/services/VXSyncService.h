#pragma once
// Uploading and downloading the settings scheme of the signed-in user. The application uses
// the web service; a test hands a double to VXScreenServices. Callbacks run on the GUI thread.
#include <QString>

#include <functional>

class VXSyncService
{
public:
    using Success = std::function<void()>;
    using Failure = std::function<void(int code, const QString &message)>;

    virtual ~VXSyncService() = default;

    // The web service's sync (made on first use).
    static VXSyncService *shared();

    // requester identifies the caller's requests (one request per requester and call at a time).
    virtual void uploadScheme(const void *requester, Success onSuccess, Failure onFailure);
    // Applies the downloaded scheme to the store before onSuccess.
    virtual void downloadScheme(const void *requester, Success onSuccess, Failure onFailure);
};
