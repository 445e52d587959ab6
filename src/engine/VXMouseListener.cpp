/*
 * Receives mouse input along two paths and uses one to filter the other. The HID manager's
 * callbacks record which devices are present and pass control values to inputValue, which fills in
 * the control's cached object and runs its function, while the event tap shows the system's own
 * button events to tapEvent. For a side button, inputValue first leaves an entry in m_shieldDic,
 * and tapEvent drops one system event per matching entry, so the HID report has to come in before
 * the system event. The tap is installed when a device arrives, and entries are left only while it
 * exists.
 */
#include "engine/VXMouseListener.h"

#include "engine/VXMouseKey.h"
#include "model/VXActionKeys.h"
#include "model/VXVendorID.h"
#include "platform/VXInputAccess.h"
#include "util/VXApplicationSingleton.h"
#include "util/VXLog.h"

namespace {

// The property names in the order the arrival of a device is logged, with their log formats.
struct PropertyLine {
    const char *name;
    const char *format;
};
constexpr PropertyLine kPropertyLines[] = {
    {"Transport", "kIOHIDTransportKey %@"},
    {"VendorID", "kIOHIDVendorIDKey %@"},
    {"ProductID", "kIOHIDProductIDKey %@"},
    {"VersionNumber", "kIOHIDVersionNumberKey %@"},
    {"Manufacturer", "kIOHIDManufacturerKey %@"},
    {"Product", "kIOHIDProductKey %@"},
    {"CountryCode", "kIOHIDCountryCodeKey %@"},
    {"LocationID", "kIOHIDLocationIDKey %@"},
    {"DeviceUsage", "kIOHIDDeviceUsageKey %@"},
    {"DeviceUsagePage", "kIOHIDDeviceUsagePageKey %@"},
    {"PrimaryUsage", "kIOHIDPrimaryUsageKey %@"},
    {"PrimaryUsagePage", "kIOHIDPrimaryUsagePageKey %@"},
    {"MaxInputReportSize", "kIOHIDMaxInputReportSizeKey %@"},
    {"MaxOutputReportSize", "kIOHIDMaxOutputReportSizeKey %@"},
    {"MaxFeatureReportSize", "kIOHIDMaxFeatureReportSizeKey %@"},
    {"ReportInterval", "kIOHIDReportIntervalKey %@"},
    {"ReportDescriptor", "kIOHIDReportDescriptorKey %@"},
    {"UniqueID", "kIOHIDUniqueIDKey %@"},
};

// Binary data as the platform prints it: "<05010902 a1010901>".
QString dataText(const QByteArray &bytes)
{
    QString out = QStringLiteral("<");
    for (int i = 0; i < bytes.size(); ++i) {
        // The space goes before bytes 4, 8 and so on, so none follows the opening bracket; empty
        // data gives "<>".
        if (i > 0 && i % 4 == 0)
            out += QLatin1Char(' ');
        // Where char is signed, 0xa1 without the cast would widen to a negative int and print as
        // ffffffa1 instead of a1.
        out += QString::asprintf("%02x", static_cast<unsigned char>(bytes[i]));
    }
    out += QLatin1Char('>');
    return out;
}

// Button value of a system event type; 0 for types outside the table.
qint64 buttonValueOfEventType(quint32 type)
{
    // The result is compared with the value stored in an entry: a press needs an entry of 1, every
    // other type an entry of 0.
    return type == VXOtherMouseDown ? 1 : 0;
}

// Usage number of a system button number (2, 3 or 4).
quint64 usageOfButtonNumber(qint64 button)
{
    // System button 3 is usage 4 and button 4 is usage 5. Button 2 is translated too, but
    // inputValue leaves entries for the side buttons only, so a middle-button event finds none and
    // passes.
    switch (button) {
    case 2: return VXUsageMiddle;
    case 3: return VXUsageSideDown;
    case 4: return VXUsageSideUp;
    default: return 0;
    }
}

} // namespace

VXMouseListener *VXMouseListener::sharedVXMouseListener()
{
    // A QPointer turns null when its object is destroyed, so this static never keeps the address
    // of a deleted listener.
    static QPointer<VXMouseListener> instance;
    return VXApplicationSingleton(instance, [] { return new VXMouseListener(); });
}

VXMouseListener::~VXMouseListener()
{
    // inputValue creates these objects without a parent, so nothing else in the QObject tree would
    // delete them.
    qDeleteAll(m_controls);
}

// deviceMatched and connection() test a device's transport for the same "USB" and for the prefix
// "Bluetooth", which covers both wireless spellings used here. A further USB product also needs a
// case in modelNameForProductID, or its model name stays null.
QList<VXHIDMatchEntry> VXMouseListener::matchingTable()
{
    const quint32 vendor = VXVendorID;
    return {
        {vendor, 6162, QStringLiteral("USB")},
        {vendor, 6163, QStringLiteral("USB")},
        {vendor, 8211, QStringLiteral("USB")},
        {vendor, 8212, QStringLiteral("USB")},
        {2652, 1, QStringLiteral("Bluetooth")},
        {4661, 43554, QStringLiteral("Bluetooth Low Energy")},
        {14, 13330, QStringLiteral("Bluetooth Low Energy")},
    };
}

QString VXMouseListener::modelNameForProductID(qint32 productID)
{
    switch (productID) {
    case 6162: return QStringLiteral("mac_zr420");
    case 6163: return QStringLiteral("mac_zr420s");
    case 8211: return QStringLiteral("mac_zr420New");
    case 8212: return QStringLiteral("mac_zr420sNew");
    default: return QString();
    }
}

void VXMouseListener::startMouseListenerWithEvent(bool withEvent)
{
    m_withEvent = withEvent;
    // The manager lives for the rest of the process; a second start replaces it.
    m_manager = VXHIDManager::create();
    if (!m_manager)
        return;
    // The table and the callbacks are in place before open() is called. Without events no input
    // callback is registered, so only arrivals and removals are followed.
    m_manager->setDeviceMatchingMultiple(matchingTable());
    if (withEvent)
        m_manager->registerInputValueCallback(
            [this](const VXHIDDevice &, const VXHIDValue &value) { inputValue(value); });
    m_manager->registerDeviceMatchingCallback([this](const VXHIDDevice &d) { deviceMatched(d); });
    m_manager->registerDeviceRemovalCallback([this](const VXHIDDevice &d) { deviceRemoved(d); });
    m_manager->open();
}

// The order is visible to callers: m_onMatching runs when isMouseMatching() is already true but
// before the device is in m_present, so connection() does not count it yet. connectionChanged
// comes last, when it does.
void VXMouseListener::deviceMatched(const VXHIDDevice &device)
{
    m_isMouseMatching = true;
    if (m_onMatching) {
        // A copy: the callback may replace itself (the no-device popup closes on arrival).
        const std::function<void()> callback = m_onMatching;
        callback();
    }
    if (m_withEvent)
        startCGEventListener();
    const QString transport = device.properties.value("Transport").toString().left(31);
    // A Bluetooth arrival leaves the product identifier and name of the last USB receiver as they
    // were.
    if (transport == QLatin1String("USB")) {
        m_pid = device.properties.value("ProductID").toInt();
        m_deviceName = modelNameForProductID(m_pid);
    }
    logDeviceProperties(device);
    m_present.insert(device.id, transport);
    Q_EMIT connectionChanged();
}

void VXMouseListener::logDeviceProperties(const VXHIDDevice &device) const
{
    // Checked first so that no property is looked up or turned into text while this kind of log is
    // off.
    if ((VXLogMask() & VXLogHIDInfo) == 0)
        return;
    for (const PropertyLine &line : kPropertyLines) {
        const QVariant value = device.properties.value(line.name);
        if (value.typeId() == QMetaType::QByteArray)
            VXLog(VXLogHIDInfo, line.format, dataText(value.toByteArray()));
        else
            VXLog(VXLogHIDInfo, line.format, value);
    }
}

void VXMouseListener::deviceRemoved(const VXHIDDevice &device)
{
    m_isMouseMatching = false;
    VXLog(VXLogDebug, "设备移除");
    // An identifier that deviceMatched never recorded changes nothing connection() reads, so it
    // sends no signal.
    if (m_present.remove(device.id) > 0)
        Q_EMIT connectionChanged();
}

VXMouseListener::Connection VXMouseListener::connection() const
{
    bool bluetooth = false;
    // USB wins at once, while Bluetooth is only remembered until the loop ends. With one of each
    // present the answer is therefore Receiver, whatever order the hash yields them in.
    for (const QString &transport : m_present) {
        if (transport == QLatin1String("USB"))
            return Connection::Receiver;
        bluetooth = bluetooth || transport.startsWith(QLatin1String("Bluetooth"));
    }
    return bluetooth ? Connection::Bluetooth : Connection::None;
}

void VXMouseListener::inputValue(const VXHIDValue &value)
{
    const quint16 usage = static_cast<quint16>(value.usage);
    // Keeps the low 8 bits as a signed number: a wheel step of -1 stays -1, but 200 would become
    // -56.
    const qint8 v = static_cast<qint8>(value.value);
    if (usage == VXUsageLeft || usage == VXUsageRight || usage == VXUsagePointerX || usage == VXUsagePointerY)
        return;
    // Entries are only useful while a tap can consume them; without one they would pile up
    // for as long as the program runs.
    if ((usage == VXUsageSideDown || usage == VXUsageSideUp) && m_tap)
        m_shieldDic.push_back(ShieldModel{usage, v});
    // Zero is no movement for a wheel, but for a button it is the release and must go on to the
    // dispatcher.
    if (VXIsWheelUsage(usage) && v == 0)
        return;
    // The reference is to the hash slot itself, so a new object is stored by the assignment below.
    // Reusing it for later reports keeps the control's switching state between them.
    VXMouseKey *&key = m_controls[usage];
    if (!key)
        key = new VXMouseKey();
    key->setType(usage);
    key->setEvent(v);
    if (m_dispatch)
        m_dispatch(*key);
    else
        key->dealMouseKeyEvent();
    VXLog(VXLogMouseStatus, "pressed : %d mouseType : %u", static_cast<int>(v), static_cast<unsigned>(usage));
}

void VXMouseListener::startCGEventListener()
{
    if (!VXInputAccess::isProcessTrusted(true)) {
        VXLog(VXLogDebug, "应用没有授权");
        return;
    }
    // The old tap goes before the new one is created, so two never look for the same entries. When
    // permission is refused above, an installed tap is left alone.
    removeCGEventListener();
    m_tap = VXMouseEventTap::create([this](const VXMouseTapEvent &e) { return tapEvent(e); });
}

void VXMouseListener::removeCGEventListener()
{
    m_tap.reset();
}

bool VXMouseListener::tapEvent(const VXMouseTapEvent &event)
{
    const qint64 b = event.buttonNumber;
    if ((b == 2 || b == 3 || b == 4) && !m_shieldDic.empty()) {
        const qint64 value = buttonValueOfEventType(event.type);
        const quint64 usage = usageOfButtonNumber(b);
        // Searches from the oldest entry but past those that differ, so a press still waiting does
        // not block a release. Pressing usage 4 leaves {4, 1}; button 3 with VXOtherMouseDown
        // gives the same pair, so the entry is erased and the event dropped. One entry pays for
        // one event.
        for (auto it = m_shieldDic.begin(); it != m_shieldDic.end(); ++it) {
            if (it->event == value && it->mouseType == usage) {
                m_shieldDic.erase(it);
                return true;
            }
        }
    }
    VXLog(VXLogCGMouseStatus, "pressed : %lu code : %ld", static_cast<unsigned long>(event.type),
          static_cast<long>(b));
    return false;
}
