/*
 * Prepares the store and the application tracker, hooks the agent to the mouse listener and starts
 * performing once the access check finds nothing missing. checkAccess is the hub, reached from
 * start, from the retry timer and from a mouse's arrival. Once m_performing is true it stays so,
 * and the listener is not started a second time.
 */
#include "agent/VXAgent.h"

#include "agent/VXAgentDispatch.h"
#include "engine/VXActivateListener.h"
#include "engine/VXMouseKey.h"
#include "engine/VXMouseListener.h"
#include "model/VXActionKeys.h"
#include "store/VXStore.h"
#include "store/VXStoreFollower.h"
#include "util/VXLog.h"

#include <cstdio>

VXAgent::VXAgent(VXMouseListener *listener, QObject *parent) : QObject(parent), m_listener(listener)
{
    m_accessCheck = []() { return VXInputAccess::check(VXMouseListener::matchingTable()); };
    m_output = [](const QString &line) {
        std::fprintf(stderr, "vexlo-agent: %s\n", qPrintable(line));
        std::fflush(stderr);
    };
    m_retry.setInterval(kAccessRetryInterval);
    connect(&m_retry, &QTimer::timeout, this, &VXAgent::checkAccess);
}

VXAgent::~VXAgent() = default;

void VXAgent::say(const QString &line)
{
    if (m_output)
        m_output(line);
}

void VXAgent::start()
{
    VXStore::setupStoreConfiguration();
    VXStoreFollower::shared()->start();

    VXActivateListener *tracker = VXActivateListener::sharedVXActivateListener();
    tracker->startListener();
    if (!tracker->isFollowing())
        say(QStringLiteral("this session does not tell which application is active; the mapping for all "
                           "applications is used"));

    // Which record the next press uses, for whoever follows the tracker (--log Active).
    connect(tracker, &VXActivateListener::bundleIDActivated, this, [](const QString &bundleID) {
        VXLog(VXLogActive, "Record in force: %@", VXAgentDispatch::recordNameFor(bundleID));
    });
    // Both callbacks are set before checkAccess, which may start the listener at once. The active
    // application is read at each report, so a switch counts from the next report on.
    m_listener->setDispatch([tracker](VXMouseKey &key) { VXAgentDispatch::perform(key, tracker->activateBundleID()); });
    m_listener->setOnMatching([this]() { mouseArrived(); });
    checkAccess();
}

void VXAgent::checkAccess()
{
    const VXInputAccessReport report = m_accessCheck ? m_accessCheck() : VXInputAccessReport();
    // Comparing with the last list keeps the retries quiet while nothing changes. When the first
    // check finds nothing missing, both lists are empty and this part is skipped.
    if (report.missing != m_lastMissing) {
        m_lastMissing = report.missing;
        if (!report.complete()) {
            for (const QString &line : report.missing)
                say(QStringLiteral("no input access: %1.").arg(line));
            say(VXInputAccess::ruleAdvice());
            if (!m_performing)
                say(QStringLiteral("waiting until the access is granted"));
        } else if (m_performing) {
            // An agent that was still waiting skips this line, as startPerforming announces itself
            // below.
            say(QStringLiteral("input access granted"));
        }
    }
    if (!report.complete()) {
        // While performing, the mouse's next arrival looks again; idle agents keep quiet.
        if (!m_performing && !m_retry.isActive())
            m_retry.start();
        return;
    }
    m_retry.stop();
    if (!m_performing)
        startPerforming();
}

void VXAgent::startPerforming()
{
    // Set before the listener starts: should a mouse's arrival be reported during that call,
    // checkAccess finds the flag set and does not start the listener again.
    m_performing = true;
    m_listener->startMouseListenerWithEvent(true);
    say(QStringLiteral("performing the mapping"));
}

void VXAgent::mouseArrived()
{
    say(QStringLiteral("mouse connected"));
    // A mouse that came without a readable node (or a rule that went) is worth a word.
    checkAccess();
}
