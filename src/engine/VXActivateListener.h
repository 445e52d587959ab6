#pragma once
// Follows which application is active, by identifier, so that a mapping could be chosen per
// application. One instance per process.
#include "platform/VXActiveAppSource.h"

#include <QObject>
#include <QString>

#include <memory>
#include <vector>

class VXActivateListener : public QObject
{
    Q_OBJECT
public:
    static VXActivateListener *sharedVXActivateListener();
    ~VXActivateListener() override;

    // Starts from "kAppNameAllKey" and follows every activation after this call.
    void startListener();

    QString activateBundleID() const { return m_activateBundleID; }
    void setActivateBundleID(const QString &bundleID) { m_activateBundleID = bundleID; }
    // Whether a start found a way to know the active application in this session.
    bool isFollowing() const { return !m_sources.empty(); }

protected:
    VXActivateListener() = default;

    void activated(const QString &bundleID, const QString &name);

    QString m_activateBundleID;
    std::vector<std::unique_ptr<VXActiveAppSource>> m_sources;
    bool m_loggedUnavailable = false;
};
