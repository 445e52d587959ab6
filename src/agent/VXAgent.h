#pragma once
// The mapping agent: performs the stored mapping in the background, without a window. It
// follows the frontmost application (per-application records), the database (changes made by
// other processes) and the mouse (arrival and removal), and waits, saying what is missing,
// while the session denies the input access it needs.
#include "platform/VXInputAccess.h"

#include <QObject>
#include <QTextStream>
#include <QTimer>

#include <functional>

class VXMouseListener;

class VXAgent : public QObject
{
    Q_OBJECT
public:
    // What the agent needs of the session; the real check by default.
    using AccessCheck = std::function<VXInputAccessReport()>;

    explicit VXAgent(VXMouseListener *listener, QObject *parent = nullptr);
    ~VXAgent() override;

    void setAccessCheck(AccessCheck check) { m_accessCheck = std::move(check); }
    // Where the agent's lines go (standard error by default).
    void setOutput(std::function<void(const QString &)> output) { m_output = std::move(output); }

    // Follows the frontmost application and the database, then performs once access is there.
    void start();
    bool isPerforming() const { return m_performing; }

    // How often a waiting agent looks again (it also looks when a mouse arrives).
    static constexpr int kAccessRetryInterval = 1000;

private:
    void say(const QString &line);
    // Starts performing when nothing is missing; otherwise says what is, once per change.
    void checkAccess();
    void startPerforming();
    void mouseArrived();

    VXMouseListener *m_listener;
    AccessCheck m_accessCheck;
    std::function<void(const QString &)> m_output;
    QTimer m_retry;
    QStringList m_lastMissing;
    bool m_performing = false;
};
