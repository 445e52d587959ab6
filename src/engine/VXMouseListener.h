#pragma once
// The engine's connection to the mouse: follows the arrival and removal of supported mice
// through the HID manager and, with events on, reads their controls and hands them to the
// dispatcher. One instance per process.
#include <QObject>
#include <QString>

#include <functional>

class VXMouseListener : public QObject
{
    Q_OBJECT
public:
    static VXMouseListener *sharedVXMouseListener();

    bool withEvent() const { return m_withEvent; }
    bool isMouseMatching() const { return m_isMouseMatching; }
    void setIsMouseMatching(bool matching) { m_isMouseMatching = matching; }
    // Run each time a matching device arrives; may be empty.
    const std::function<void()> &onMatching() const { return m_onMatching; }
    void setOnMatching(std::function<void()> callback) { m_onMatching = std::move(callback); }
    // Model name of the last matched USB receiver; null until one is seen.
    QString deviceName() const { return m_deviceName; }
    void setDeviceName(const QString &name) { m_deviceName = name; }
    // Product identifier of the last matched USB receiver; 0 when none was seen.
    qint32 pid() const { return m_pid; }
    void setPid(qint32 pid) { m_pid = pid; }

protected:
    VXMouseListener() = default;

    bool m_withEvent = false;
    bool m_isMouseMatching = false;
    std::function<void()> m_onMatching;
    QString m_deviceName;
    qint32 m_pid = 0;
};
