#include "engine/VXActivateListener.h"

#include "model/VXActionKeys.h"
#include "util/VXLog.h"

VXActivateListener *VXActivateListener::sharedVXActivateListener()
{
    static VXActivateListener *instance = new VXActivateListener();
    return instance;
}

VXActivateListener::~VXActivateListener() = default;

void VXActivateListener::startListener()
{
    m_activateBundleID = QString::fromLatin1(kAppNameAllKey);
    // Each start adds a registration of its own, like the platform's notification centre.
    std::unique_ptr<VXActiveAppSource> source = VXActiveAppSource::create();
    if (!source || !source->start([this](const QString &id, const QString &name) { activated(id, name); })) {
        if (!m_loggedUnavailable) {
            m_loggedUnavailable = true;
            VXLog(VXLogActive, "This session does not tell which application is active; BundleID stays %@",
                  QString::fromLatin1(kAppNameAllKey));
        }
        return;
    }
    m_sources.push_back(std::move(source));
}

void VXActivateListener::activated(const QString &bundleID, const QString &name)
{
    m_activateBundleID = bundleID;
    VXLog(VXLogActive, "App:%@ BundleID:%@", name, bundleID);
}
