/*
 * Keeps the record name of the active application. A platform source reports each activation to
 * activated(), which turns the window's data into an identity, stores its name and then signals
 * it. Nothing is followed until startListener has run.
 */
#include "engine/VXActivateListener.h"

#include "model/VXActionKeys.h"
#include "platform/VXAppIdentity.h"
#include "util/VXApplicationSingleton.h"
#include "util/VXLog.h"

VXActivateListener *VXActivateListener::sharedVXActivateListener()
{
    static QPointer<VXActivateListener> instance;
    return VXApplicationSingleton(instance, [] { return new VXActivateListener(); });
}

VXActivateListener::~VXActivateListener() = default;

void VXActivateListener::startListener()
{
    // A repeated start also resets the name, until the next activation is reported.
    m_activateBundleID = QString::fromLatin1(kAppNameAllKey);
    // Each start adds a registration of its own, like the platform's notification centre.
    std::unique_ptr<VXActiveAppSource> source = VXActiveAppSource::create();
    // The callback holds a bare this, so the listener must outlive the source; keeping the source
    // in m_sources ties their lifetimes together.
    if (!source || !source->start([this](const VXActiveApp &app) { activated(app); })) {
        if (!m_loggedUnavailable) {
            m_loggedUnavailable = true;
            VXLog(VXLogActive, "This session does not tell which application is active; BundleID stays %@",
                  QString::fromLatin1(kAppNameAllKey));
        }
        return;
    }
    m_sources.push_back(std::move(source));
}

void VXActivateListener::activated(const VXActiveApp &app)
{
    const VXAppIdentity identity = VXAppIdentity::forWindow(app.desktopId, app.windowClass, app.name);
    // A window that names no application (a bare surface) is not an activation of one.
    if (!identity.isValid())
        return;
    // Stored before the signal, so a slot that calls activateBundleID() already gets the new name.
    m_activateBundleID = identity.recordName;
    VXLog(VXLogActive, "App:%@ BundleID:%@", identity.displayName, identity.recordName);
    Q_EMIT bundleIDActivated(m_activateBundleID);
}
