/*
 * Resolves the set of services a screen uses by walking up from its widget. attach keeps a set as
 * a dynamic property on a host widget, and of searches from a widget through its parents until it
 * meets one. The property keeps null members as they were given; withDefaults fills them at each
 * lookup, so attaching alone creates no shared instance.
 */
#include "ui/services/VXScreenServices.h"

#include "engine/VXKeyBoardListener.h"
#include "engine/VXMouseListener.h"
#include "pairing/VXMatchCodeTool.h"
#include "platform/VXAgentSwitch.h"
#include "platform/VXInputAccess.h"
#include "platform/VXWorkspace.h"
#include "store/VXStoreFollower.h"
#include "ui/services/VXAccountService.h"
#include "ui/services/VXAppCatalog.h"
#include "ui/services/VXFileChooser.h"
#include "ui/services/VXMappingService.h"
#include "ui/services/VXRelauncher.h"
#include "ui/services/VXSyncService.h"

#include <QVariant>
#include <QWidget>

// QVariant::fromValue and value need the struct declared as a metatype before it can travel in a
// widget property.
Q_DECLARE_METATYPE(VXScreenServices)

namespace {
constexpr char kProperty[] = "_vx_screen_services";

VXScreenServices withDefaults(VXScreenServices s)
{
    if (!s.mouseListener)
        s.mouseListener = VXMouseListener::sharedVXMouseListener();
    if (!s.keyBoardListener)
        s.keyBoardListener = VXKeyBoardListener::sharedVXKeyBoardListener();
    if (!s.matchCodeTool)
        s.matchCodeTool = VXMatchCodeTool::sharedVXMatchCodeTool();
    if (!s.workspace)
        s.workspace = VXWorkspace::current();
    if (!s.relauncher)
        s.relauncher = VXRelauncher::shared();
    if (!s.storeFollower)
        s.storeFollower = VXStoreFollower::shared();
    if (!s.mapping)
        s.mapping = VXMappingService::shared();
    if (!s.account)
        s.account = VXAccountService::shared();
    if (!s.sync)
        s.sync = VXSyncService::shared();
    if (!s.appCatalog)
        s.appCatalog = VXAppCatalog::shared();
    if (!s.agentSwitch)
        s.agentSwitch = VXAgentSwitch::current();
    if (!s.inputAccess)
        s.inputAccess = VXBackend<VXInputAccess>::shared();
    if (!s.fileChooser)
        s.fileChooser = VXFileChooser::shared();
    return s;
}
} // namespace

VXScreenServices VXScreenServices::shared() { return withDefaults({}); }

void VXScreenServices::attach(QWidget *host, const VXScreenServices &services)
{
    if (host)
        host->setProperty(kProperty, QVariant::fromValue(services));
}

VXScreenServices VXScreenServices::of(const QWidget *widget)
{
    // The first set found wins whole: a member that is null there comes from the shared instances,
    // not from a set attached further up.
    for (const QWidget *w = widget; w; w = w->parentWidget()) {
        const QVariant v = w->property(kProperty);
        if (v.isValid())
            return withDefaults(v.value<VXScreenServices>());
    }
    return shared();
}
