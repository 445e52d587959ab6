#pragma once
// The engine's connection to the mouse: follows the arrival and removal of supported mice
// through the HID manager and, with events on, reads their controls, hands them to the
// dispatcher and drops the system's own events of the side buttons through an event tap.
// One instance per process.
#include "engine/ShieldModel.h"
#include "engine/VXMouseConnection.h"
#include "platform/VXHIDManager.h"
#include "platform/VXMouseEventTap.h"

#include <QHash>
#include <QObject>
#include <QString>

#include <functional>
#include <list>
#include <memory>

class VXMouseKey;

class VXMouseListener : public QObject
{
    Q_OBJECT
public:
    static VXMouseListener *sharedVXMouseListener();
    ~VXMouseListener() override;

    // Creates the HID manager and starts matching; with events on, input values are read
    // and dispatched and the event tap is installed on each arrival.
    void startMouseListenerWithEvent(bool withEvent);
    // Checks the input permission and (re)installs the event tap.
    void startCGEventListener();
    void removeCGEventListener();

    bool withEvent() const { return m_withEvent; }
    bool isMouseMatching() const { return m_isMouseMatching; }
    void setIsMouseMatching(bool matching) { m_isMouseMatching = matching; }
    // Run each time a matching device arrives; may be empty.
    const std::function<void()> &onMatching() const { return m_onMatching; }
    void setOnMatching(std::function<void()> callback) { m_onMatching = std::move(callback); }
    using Connection = VXMouseConnection;
    Connection connection() const;

    // Model name of the last matched USB receiver; null until one is seen.
    QString deviceName() const { return m_deviceName; }
    void setDeviceName(const QString &name) { m_deviceName = name; }
    // Product identifier of the last matched USB receiver; 0 when none was seen.
    qint32 pid() const { return m_pid; }
    void setPid(qint32 pid) { m_pid = pid; }
    // The installed event tap, null when none.
    VXMouseEventTap *runLoopSource() const { return m_tap.get(); }
    // Pending suppression entries, oldest first.
    const std::list<ShieldModel> &shieldDic() const { return m_shieldDic; }

    // The matching table in registration order.
    static QList<VXHIDMatchEntry> matchingTable();
    // The model name of a receiver's product identifier; null outside the table.
    static QString modelNameForProductID(qint32 productID);

    // The HID callbacks (public so that the manager's callbacks and tests reach one path).
    void deviceMatched(const VXHIDDevice &device);
    void deviceRemoved(const VXHIDDevice &device);
    void inputValue(const VXHIDValue &value);
    // The event tap's decision: true drops the event.
    bool tapEvent(const VXMouseTapEvent &event);

    // The control cache: one dispatcher object per usage number, kept for the process.
    VXMouseKey *controlForUsage(quint16 usage) const { return m_controls.value(usage); }
    // What runs a control's report; dealMouseKeyEvent unless replaced (tests, benchmarks).
    using Dispatch = std::function<void(VXMouseKey &)>;
    void setDispatch(Dispatch dispatch) { m_dispatch = std::move(dispatch); }

Q_SIGNALS:
    // A matching device arrived or left (connection() may have changed).
    void connectionChanged();

protected:
    VXMouseListener() = default;

    void logDeviceProperties(const VXHIDDevice &device) const;

    bool m_withEvent = false;
    bool m_isMouseMatching = false;
    std::function<void()> m_onMatching;
    QString m_deviceName;
    // Transport of each matched device present, by the manager's identifier.
    QHash<QString, QString> m_present;
    qint32 m_pid = 0;
    std::unique_ptr<VXHIDManager> m_manager;
    std::unique_ptr<VXMouseEventTap> m_tap;
    std::list<ShieldModel> m_shieldDic;
    QHash<quint16, VXMouseKey *> m_controls;
    Dispatch m_dispatch;
};
