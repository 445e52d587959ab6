/*
 * Passes both requests on to VXSyncTool under the caller's requester.
 */
#include "ui/services/VXSyncService.h"

#include "cloud/VXSyncTool.h"

VXSyncService *VXSyncService::shared()
{
    static auto *service = new VXSyncService();
    return service;
}

void VXSyncService::uploadScheme(const void *requester, Success onSuccess, Failure onFailure)
{
    // Success takes no arguments, so the lambda drops the JSON reply; onSuccess must hold a
    // function, since it is called unchecked.
    VXSyncTool::uploadSchemeToServerWithID(
        requester, nullptr, [onSuccess = std::move(onSuccess)](const QJsonValue &) { onSuccess(); },
        std::move(onFailure));
}

void VXSyncService::downloadScheme(const void *requester, Success onSuccess, Failure onFailure)
{
    VXSyncTool::downLoadSchemeWithID(requester, std::move(onSuccess), std::move(onFailure));
}
