#pragma once
// Follows which application is active, by the name of its mapping record (VXAppIdentity: its
// desktop-file id, else its window class or app id), so that a mapping can be chosen per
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

Q_SIGNALS:
    // After each activation, with the new activateBundleID.
    void bundleIDActivated(const QString &bundleID);

protected:
    VXActivateListener() = default;

    void activated(const VXActiveApp &app);

    QString m_activateBundleID;
    std::vector<std::unique_ptr<VXActiveAppSource>> m_sources;
    bool m_loggedUnavailable = false;
};
