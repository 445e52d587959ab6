// The HID listener's algorithms against a fake HID manager and a fake event tap.
#include "engine/VXMouseKey.h"
#include "engine/VXMouseListener.h"
#include "fakes/VXFakeEngineDevices.h"
#include "fakes/VXFakeInputAccess.h"
#include "platform/VXInputAccess.h"
#include "util/VXLog.h"

#include <gtest/gtest.h>

namespace {

// Its public constructor gives each test a listener of its own, so no state carries over between
// tests.
class TestListener : public VXMouseListener
{
public:
    TestListener() = default;
};

constexpr quint32 kVendor = VX_VENDOR_ID;

// A copy of the control's values at the moment of dispatch. The listener reuses one VXMouseKey per
// usage, so kept pointers would all show the latest value.
struct Dispatched {
    quint16 type;
    qint8 event;
    bool operator==(const Dispatched &o) const { return type == o.type && event == o.event; }
};

// Tests start the listener, let fake devices arrive and send input values. They then check what
// was dispatched, what waits in shieldDic and which system events the tap drops.
class MouseListenerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Replaces the dispatch step, so reports end up in the vector and no action is performed.
        listener.setDispatch([this](VXMouseKey &k) { dispatched.push_back({k.type(), k.event()}); });
    }
    void TearDown() override
    {
        VXLogSetMask(0);
    }
    // Usable only after start(), because last is null until the listener has created its manager
    // through the factory.
    VXFakeHIDManager &hid() { return *VXFakeHIDManager::last; }
    void start(bool withEvent)
    {
        listener.startMouseListenerWithEvent(withEvent);
        ASSERT_NE(VXFakeHIDManager::last, nullptr);
        ASSERT_TRUE(hid().opened);
    }
    void arriveReceiver(quint32 product = 8212)
    {
        // Every call uses the id "usb" and adds another device, so a second call stands for a new
        // arrival with no removal in between.
        ASSERT_TRUE(hid().arrive("usb", VXFakeHIDManager::mouse(kVendor, product, "USB")));
    }

    TestListener listener;
    std::vector<Dispatched> dispatched;
    // Read at each permission check, so a test can change the answer between two arrivals.
    bool trusted = true;
    int trustChecks = 0;
    // These guards must be in place before start(), since the listener gets its manager, tap and
    // permission answer through them.
    VXScopedBackend<VXHIDManager> hidBackend{VXFakeHIDManager::factory()};
    VXScopedBackend<VXMouseEventTap> tap{VXFakeMouseEventTap::factory()};
    VXScopedBackend<VXInputAccess> access{VXFakeInputAccess::answering([this](bool prompt) {
        ++trustChecks;
        EXPECT_TRUE(prompt);
        return trusted;
    })};
};

TEST_F(MouseListenerTest, MatchesTheTableInOrderAndNothingElse)
{
    start(false);
    const QList<VXHIDMatchEntry> &e = hid().entries;
    ASSERT_EQ(e.size(), 7);
    // Compared index by index, so a reordered table fails even if it holds the same devices.
    const quint32 expected[7][2] = {{kVendor, 6162}, {kVendor, 6163}, {kVendor, 8211}, {kVendor, 8212},
                                    {2652, 1},       {4661, 43554},  {14, 13330}};
    const char *transports[7] = {"USB", "USB", "USB", "USB", "Bluetooth", "Bluetooth Low Energy",
                                 "Bluetooth Low Energy"};
    for (int i = 0; i < 7; ++i) {
        EXPECT_EQ(e[i].vendorID, expected[i][0]) << i;
        EXPECT_EQ(e[i].productID, expected[i][1]) << i;
        EXPECT_EQ(e[i].transport, transports[i]) << i;
        EXPECT_EQ(e[i].deviceUsagePage, 1u);
        EXPECT_EQ(e[i].deviceUsage, 2u);
    }

    // Wrong transport, wrong product, a keyboard collection of the right receiver.
    EXPECT_FALSE(hid().arrive("a", VXFakeHIDManager::mouse(kVendor, 8212, "Bluetooth")));
    EXPECT_FALSE(hid().arrive("b", VXFakeHIDManager::mouse(kVendor, 8213, "USB")));
    QVariantMap keyboard = VXFakeHIDManager::mouse(kVendor, 8212, "USB");
    // Vendor, product and transport are all right here; only usage 6 in place of 2 makes the
    // device fail to match.
    keyboard["DeviceUsagePairs"] = QVariantList{QVariantMap{{"DeviceUsagePage", 1}, {"DeviceUsage", 6}}};
    EXPECT_FALSE(hid().arrive("c", keyboard));
    EXPECT_FALSE(listener.isMouseMatching());
}

TEST_F(MouseListenerTest, EventsOffFollowsPresenceOnly)
{
    int matchings = 0;
    listener.setOnMatching([&]() { ++matchings; });
    start(false);
    // An empty callback means the listener registered no interest in values.
    EXPECT_FALSE(hid().onValue) << "no input values are read with events off";

    arriveReceiver(8212);
    EXPECT_TRUE(listener.isMouseMatching());
    EXPECT_EQ(listener.pid(), 8212);
    EXPECT_EQ(listener.deviceName(), "mac_zr420sNew");
    EXPECT_EQ(matchings, 1);
    // With events off, an arrival neither asks for permission nor creates a tap.
    EXPECT_EQ(trustChecks, 0);
    EXPECT_EQ(VXFakeMouseEventTap::created, 0);

    // A Bluetooth mouse keeps the receiver's values.
    ASSERT_TRUE(hid().arrive("bt", VXFakeHIDManager::mouse(2652, 1, "Bluetooth")));
    // Only a USB arrival replaces the product id and name, though the matching callback still runs
    // for the Bluetooth one.
    EXPECT_EQ(listener.pid(), 8212);
    EXPECT_EQ(listener.deviceName(), "mac_zr420sNew");
    EXPECT_EQ(matchings, 2);

    VXLogSetMask(VXLogDebug);
    testing::internal::CaptureStdout();
    hid().remove("bt");
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_FALSE(listener.isMouseMatching()) << "one removal clears presence even with another present";
    EXPECT_NE(out.find("[Debug] 设备移除"), std::string::npos) << out;
    // Removal clears presence but leaves the last receiver's product id readable.
    EXPECT_EQ(listener.pid(), 8212);
    EXPECT_TRUE(dispatched.empty());
}

TEST_F(MouseListenerTest, ModelNamesOfTheReceivers)
{
    start(false);
    const std::pair<quint32, const char *> rows[] = {
        {6162, "mac_zr420"}, {6163, "mac_zr420s"}, {8211, "mac_zr420New"}, {8212, "mac_zr420sNew"}};
    for (const auto &[product, name] : rows) {
        // No removal is needed between rows, as each USB arrival overwrites the id and name of the
        // one before.
        arriveReceiver(product);
        EXPECT_EQ(listener.pid(), qint32(product));
        EXPECT_EQ(listener.deviceName(), name);
    }
    // A USB device outside the table (only reachable by the callback) has no model name.
    listener.deviceMatched(VXHIDDevice{"x", VXFakeHIDManager::mouse(kVendor, 4660, "USB")});
    EXPECT_EQ(listener.pid(), 4660);
    // The name from the last table row must be cleared, not kept beside the new product id.
    EXPECT_TRUE(listener.deviceName().isNull());
    // No transport at all counts as not USB.
    listener.deviceMatched(VXHIDDevice{"y", QVariantMap{{"ProductID", 1}}});
    // Still 4660 and not 1, so a device without a transport left the stored id alone.
    EXPECT_EQ(listener.pid(), 4660);
}

TEST_F(MouseListenerTest, SideButtonEventsAreSuppressedOncePerReport)
{
    start(true);
    arriveReceiver();
    ASSERT_EQ(VXFakeMouseEventTap::live.size(), 1);

    hid().value(9, 5, 1);
    hid().value(9, 5, 0);
    // Each report of a side button queues one entry, so a press and release leave two, oldest
    // first.
    ASSERT_EQ(listener.shieldDic().size(), 2u);
    EXPECT_EQ(listener.shieldDic().front().mouseType, 5u);
    EXPECT_EQ(listener.shieldDic().front().event, 1);
    EXPECT_EQ(listener.shieldDic().back().event, 0);
    EXPECT_EQ(dispatched, (std::vector<Dispatched>{{5, 1}, {5, 0}}));

    // Usage 5 pairs with button number 4, a down event with value 1 and an up event with value 0.
    // Each dropped event uses up its entry.
    EXPECT_TRUE(VXFakeMouseEventTap::send(VXOtherMouseDown, 4));
    EXPECT_TRUE(VXFakeMouseEventTap::send(VXOtherMouseUp, 4));
    EXPECT_TRUE(listener.shieldDic().empty());
    // Nothing left to consume: the next system events pass.
    EXPECT_FALSE(VXFakeMouseEventTap::send(VXOtherMouseDown, 4));

    // The lower side button pairs with button number 3 only, and by direction.
    hid().value(9, 4, 0);
    // The waiting entry is usage 4, released. The first event has the wrong number and the second
    // the wrong direction; neither consumes the entry, so the third still finds it.
    EXPECT_FALSE(VXFakeMouseEventTap::send(VXOtherMouseUp, 4));
    EXPECT_FALSE(VXFakeMouseEventTap::send(VXOtherMouseDown, 3));
    EXPECT_TRUE(VXFakeMouseEventTap::send(VXOtherMouseUp, 3));
}

TEST_F(MouseListenerTest, UsageClasses)
{
    start(true);
    arriveReceiver();
    VXLogSetMask(VXLogMouseStatus);
    testing::internal::CaptureStdout();
    // Left, right and pointer movement are ignored before both logging and dispatch, hence the
    // empty output.
    hid().value(9, 1, 1);      // left button
    hid().value(9, 2, 1);      // right button
    hid().value(1, 0x30, 12);  // X
    hid().value(1, 0x31, -3);  // Y
    const std::string silent = testing::internal::GetCapturedStdout();
    EXPECT_TRUE(dispatched.empty());
    EXPECT_EQ(silent, "");

    // A wheel value of 0 is dropped, whereas 0 from a button is a release and must be dispatched,
    // as usage 3 shows below. 0x38 is 56 and 0x238 is 568.
    hid().value(1, 0x38, 0);   // middle wheel at rest
    hid().value(12, 0x238, 0); // side wheel at rest
    EXPECT_TRUE(dispatched.empty());

    testing::internal::CaptureStdout();
    hid().value(1, 0x38, -1);
    // 300 - 256 = 44, which is what remains in the signed 8-bit event.
    hid().value(12, 0x238, 300); // cut to 8 bits: 44
    hid().value(9, 3, 1);
    hid().value(9, 3, 0);
    hid().value(9, 6, 1); // any other usage is dispatched too
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(dispatched, (std::vector<Dispatched>{{56, -1}, {568, 44}, {3, 1}, {3, 0}, {6, 1}}));
    EXPECT_NE(out.find("[MouseStatus] pressed : -1 mouseType : 56"), std::string::npos) << out;
    EXPECT_TRUE(listener.shieldDic().empty()) << "only the side buttons make entries";

    // The middle button's system events pass, as do buttons past the table.
    EXPECT_FALSE(VXFakeMouseEventTap::send(VXOtherMouseDown, 2));
    hid().value(9, 5, 1);
    EXPECT_FALSE(VXFakeMouseEventTap::send(VXOtherMouseDown, 5));
    // Button number 5 does not pair with usage 5, so the entry is still waiting for button number
    // 4.
    EXPECT_EQ(listener.shieldDic().size(), 1u);
}

TEST_F(MouseListenerTest, ControlCacheKeepsOneObjectPerUsage)
{
    start(true);
    arriveReceiver();
    hid().value(1, 0x38, 1);
    VXMouseKey *wheel = listener.controlForUsage(56);
    ASSERT_NE(wheel, nullptr);
    // Set by hand to mark the object. If the next report made a new control, the flag would be
    // lost, and with it the state that app switching keeps between reports.
    wheel->setIsAppNaving(true);
    hid().value(1, 0x38, -1);
    EXPECT_EQ(listener.controlForUsage(56), wheel);
    EXPECT_TRUE(wheel->isAppNaving());
    EXPECT_EQ(wheel->event(), -1);
    hid().value(12, 0x238, 1);
    EXPECT_NE(listener.controlForUsage(568), wheel);
}

TEST_F(MouseListenerTest, UntrustedProcessDispatchesButSuppressesNothing)
{
    // Must be set before the arrival, because that is when permission is checked.
    trusted = false;
    start(true);
    VXLogSetMask(VXLogDebug);
    testing::internal::CaptureStdout();
    arriveReceiver();
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("[Debug] 应用没有授权"), std::string::npos) << out;
    EXPECT_EQ(VXFakeMouseEventTap::created, 0);
    EXPECT_EQ(listener.runLoopSource(), nullptr);

    hid().value(9, 5, 1);
    hid().value(9, 5, 0);
    EXPECT_EQ(dispatched.size(), 2u);
    EXPECT_TRUE(listener.shieldDic().empty()) << "without a tap nothing could consume entries";

    // The next arrival tries again.
    trusted = true;
    // No removal or restart is needed: this second arrival asks again and now gets its tap.
    arriveReceiver();
    EXPECT_EQ(VXFakeMouseEventTap::created, 1);
}

TEST_F(MouseListenerTest, TapIsReplacedOnEachArrivalAndSurvivesRemoval)
{
    start(true);
    arriveReceiver();
    VXMouseEventTap *first = listener.runLoopSource();
    ASSERT_NE(first, nullptr);
    // Queued while the first tap is live, then consumed below through its replacement, so the
    // queue belongs to the listener and not to the tap.
    hid().value(9, 4, 1);
    arriveReceiver();
    EXPECT_EQ(VXFakeMouseEventTap::created, 2);
    EXPECT_EQ(VXFakeMouseEventTap::live.size(), 1) << "the replaced tap is removed";
    // Unplugging leaves the tap installed; only removeCGEventListener below takes it down.
    hid().remove("usb");
    EXPECT_NE(listener.runLoopSource(), nullptr);
    EXPECT_EQ(listener.shieldDic().size(), 1u) << "pending entries stay with the new tap";
    EXPECT_TRUE(VXFakeMouseEventTap::send(VXOtherMouseDown, 3));

    listener.removeCGEventListener();
    EXPECT_EQ(listener.runLoopSource(), nullptr);
    EXPECT_TRUE(VXFakeMouseEventTap::live.isEmpty());
}

TEST_F(MouseListenerTest, TapCreationFailureIsSilent)
{
    // Put over the fixture's own tap factory for this test, so permission is granted but no tap
    // can be made.
    VXScopedBackend<VXMouseEventTap> refused{VXFakeMouseEventTap::factory(/*refuse=*/true)};
    start(true);
    VXLogSetMask(~0ull);
    testing::internal::CaptureStdout();
    arriveReceiver();
    hid().value(9, 5, 1);
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(listener.runLoopSource(), nullptr);
    EXPECT_TRUE(listener.shieldDic().empty());
    // The missing-permission message must not appear, since permission was given and only the
    // creation failed.
    EXPECT_EQ(out.find("应用没有授权"), std::string::npos);
    // Dispatch does not depend on the tap, so the button still works while its system event goes
    // unsuppressed.
    EXPECT_EQ(dispatched.size(), 1u);
}

TEST_F(MouseListenerTest, ArrivalLogsTheDevicePropertiesInOrder)
{
    start(false);
    QVariantMap p = VXFakeHIDManager::mouse(kVendor, 8212, "USB");
    p["Product"] = "Vexlo Receiver";
    p["ReportDescriptor"] = QByteArray::fromHex("05010902a101");
    // Set after start() and limited to this category, so the capture holds the property lines
    // alone.
    VXLogSetMask(VXLogHIDInfo);
    testing::internal::CaptureStdout();
    ASSERT_TRUE(hid().arrive("usb", p));
    const QStringList lines = QString::fromStdString(testing::internal::GetCapturedStdout())
                                  .split('\n', Qt::SkipEmptyParts);
    const QStringList keys = {"Transport", "VendorID", "ProductID", "VersionNumber", "Manufacturer", "Product",
                              "CountryCode", "LocationID", "DeviceUsage", "DeviceUsagePage", "PrimaryUsage",
                              "PrimaryUsagePage", "MaxInputReportSize", "MaxOutputReportSize",
                              "MaxFeatureReportSize", "ReportInterval", "ReportDescriptor", "UniqueID"};
    // Fatal, because the loop and the checks below index into lines.
    ASSERT_EQ(lines.size(), keys.size());
    // The property name is set into the key name, so "Transport" must be logged as
    // kIOHIDTransportKey.
    for (int i = 0; i < keys.size(); ++i)
        EXPECT_TRUE(lines[i].contains(QStringLiteral("[HID_Info] kIOHID%1Key ").arg(keys[i]))) << lines[i].toStdString();
    EXPECT_TRUE(lines[0].endsWith("kIOHIDTransportKey USB"));
    EXPECT_TRUE(lines[2].endsWith(" 8212"));
    EXPECT_TRUE(lines[5].endsWith("Vexlo Receiver"));
    // The six bytes are printed in hex in groups of four, which gives 05010902 and then a101.
    EXPECT_TRUE(lines[16].endsWith("<05010902 a101>")) << lines[16].toStdString();
    // UniqueID is not among the device's properties, and a missing value still gets its line.
    EXPECT_TRUE(lines[17].endsWith("(null)"));
}

TEST_F(MouseListenerTest, SystemEventBeforeTheReportPassesAndTheEntryWaits)
{
    start(true);
    arriveReceiver();
    // No entry exists yet, so the event passes and is not remembered. The report that follows
    // queues an entry, which the next matching event uses up.
    EXPECT_FALSE(VXFakeMouseEventTap::send(VXOtherMouseDown, 4));
    hid().value(9, 5, 1);
    EXPECT_EQ(listener.shieldDic().size(), 1u);
    EXPECT_TRUE(VXFakeMouseEventTap::send(VXOtherMouseDown, 4));
}

} // namespace
