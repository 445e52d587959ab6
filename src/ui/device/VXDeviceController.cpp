/*
 * Connects the device popups to their host's services, looked up through VXScreenServices; a
 * missing service makes the call do nothing.
 */
#include "ui/device/VXDeviceController.h"

#include "engine/VXMouseListener.h"
#include "platform/VXWorkspace.h"
#include "ui/kit/popup/VXPopUpManager.h"
#include "ui/services/VXScreenServices.h"

#include <QUrl>

namespace VXDeviceController {

void openWebsite(const QWidget *host, const QUrl &url)
{
    if (VXWorkspace *workspace = VXScreenServices::of(host).workspace)
        workspace->openURL(url);
}

void closeWhenMouseMatches(const QWidget *host, QPointer<VXPopUpManager> mgr)
{
    VXMouseListener *listener = VXScreenServices::of(host).mouseListener;
    if (!listener)
        return;
    // The listener may outlast the popup, so the manager is held weakly and checked before
    // closing.
    listener->setOnMatching([mgr] {
        if (mgr && VXPopUpManager::isLive(mgr))
            mgr->close();
    });
}

} // namespace VXDeviceController
