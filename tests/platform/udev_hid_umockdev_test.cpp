// The Linux HID manager (libudev + libevdev) against devices simulated by umockdev, driven
// through the listener as the application runs it.
#include "support/VXSimulatedMouse.h"

#include "model/VXActionKeys.h"
#include "engine/VXMouseKey.h"
#include "engine/VXMouseListener.h"
#include "fakes/VXFakeEngineDevices.h"
#include "fakes/VXFakeInputAccess.h"
#include "fakes/VXRecordingEventPoster.h"
#include "platform/VXInputAccess.h"
#include "platform/linux/VXUdevHIDManager.h"
#include "platform/linux/VXUinputEventPoster.h"
#include "store/VXKeyBoardCombinationModel.h"
#include "store/VXMouseKeyModel.h"
#include "store/VXMouseStoreMgr.h"
#include "store/VXStore.h"
#include "store/db/VXObjectStore.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <linux/input.h>
#include <atomic>
#include <mutex>
#include <thread>
#include "platform/linux/VXEvdevMouseTap.h"
#include "platform/linux/VXEvdevReader.h"
#include "platform/linux/VXLinuxInputAccess.h"

#include <QDir>
#include <fcntl.h>
#include <unistd.h>

namespace {

// Each test builds its own listener, so the match, the identifier and the buttons held start
// afresh.
class TestListener : public VXMouseListener
{
public:
    TestListener() = default;
};

using namespace vxsim;

// Answers libevdev's uinput requests: every setup step succeeds, the new device is "input99".
gboolean answerUinput(UMockdevIoctlBase *, UMockdevIoctlClient *client, gpointer)
{
    const unsigned long request = umockdev_ioctl_client_get_request(client);
    // uinput's requests carry the type letter U. Others are refused with ENOTTY, the usual answer
    // of a device that does not know a request; TRUE says that the request has been answered.
    if (_IOC_TYPE(request) != 'U') {
        umockdev_ioctl_client_complete(client, -1, ENOTTY);
        return TRUE;
    }
    // The size is encoded in the request number; for the name request it is the length of the
    // caller's buffer.
    const size_t size = _IOC_SIZE(request);
    long result = 0;
    std::vector<unsigned char> out(size, 0);
    if (_IOC_NR(request) == 44) { // UI_GET_SYSNAME
        const char name[] = "input99";
        // The smaller size bounds the copy on both sides. With a 64-byte buffer the 8 bytes of
        // "input99" and its NUL are copied, the rest stays zero, and the result is 8.
        memcpy(out.data(), name, std::min(size, sizeof name));
        result = static_cast<long>(std::min(size, sizeof name));
    } else if (_IOC_NR(request) == 45) { // UI_GET_VERSION
        const unsigned version = 5;
        memcpy(out.data(), &version, std::min(size, sizeof version));
    }
    // Data goes back only for requests that read from the device. Others, such as those setting an
    // event bit, pass a plain integer as argument, which must not be followed as a pointer.
    if (size > 0 && (_IOC_DIR(request) & _IOC_READ)) {
        GError *error = nullptr;
        UMockdevIoctlData *data = umockdev_ioctl_data_resolve(umockdev_ioctl_client_get_arg(client), 0, size, &error);
        g_clear_error(&error);
        // If the caller's memory cannot be resolved, data is null and nothing is written, but the
        // request is still completed below, since the client is waiting for an answer.
        if (data)
            umockdev_ioctl_data_update(data, 0, out.data(), static_cast<gint>(size));
    }
    umockdev_ioctl_client_complete(client, result, 0);
    return TRUE;
}

// Runs a listener over simulated devices, with input access granted and a fake event tap. The test
// bed is a base class, so it exists before the listener and outlives it; the two backends are
// declared before the listener for the same reason.
class UdevHIDTest : public ::testing::Test, public SimulatedMice
{
protected:
    VXScopedBackend<VXInputAccess> access{VXFakeInputAccess::granted()};
    VXScopedBackend<VXMouseEventTap> tap{VXFakeMouseEventTap::factory()};

    void SetUp() override
    {
        // Replaces the real dispatcher, so a button performs nothing and leaves a pair of its type
        // and its event: a side button press becomes {5, 1}.
        listener.setDispatch([this](VXMouseKey &k) { reports.push_back({k.type(), k.event()}); });
    }

    // Hides the base method to check its outcome. EXPECT is used because ASSERT returns without a
    // value, which a method that returns a path cannot do.
    QString addEventNode(const QString &hid)
    {
        bool ok = false;
        const QString path = SimulatedMice::addEventNode(hid, true, &ok);
        EXPECT_TRUE(ok);
        return path;
    }
    // A failed ASSERT leaves this helper, not the calling test, but the test is still marked as
    // failed.
    void write(int type, int code, int value) { ASSERT_TRUE(SimulatedMice::write(type, code, value)); }

    TestListener listener;
    std::vector<std::pair<int, int>> reports;
};

TEST_F(UdevHIDTest, ReceiverArrivesAndLeaves)
{
    int matchings = 0;
    listener.setOnMatching([&]() { ++matchings; });
    listener.startMouseListenerWithEvent(false);
    // Gives the start time to settle, so the arrival below is that of a device plugged in later.
    vxtest::spin(50);
    EXPECT_FALSE(listener.isMouseMatching());

    const QString hid = addReceiver(8212, kMouseDescriptor, sizeof kMouseDescriptor);
    ASSERT_TRUE(vxtest::waitUntil([&]() { return listener.isMouseMatching(); }));
    // One arrival must call back once, even though plugging in a device creates several nodes in
    // sysfs.
    EXPECT_EQ(matchings, 1);
    EXPECT_EQ(listener.pid(), 8212);
    EXPECT_EQ(listener.deviceName(), "mac_zr420sNew");

    remove(hid);
    ASSERT_TRUE(vxtest::waitUntil([&]() { return !listener.isMouseMatching(); }));
    // The identifier outlasts the device; whether a mouse is there is told by isMouseMatching
    // alone.
    EXPECT_EQ(listener.pid(), 8212);
}

TEST_F(UdevHIDTest, DevicePropertiesFromSysfs)
{
    // The device is there before the manager, so it has to be found among the present ones and not
    // through a plug event.
    addReceiver(8211, kMouseDescriptor, sizeof kMouseDescriptor);
    VXUdevHIDManager manager;
    manager.setDeviceMatchingMultiple(VXMouseListener::matchingTable());
    QList<VXHIDDevice> arrived;
    // Registered before open, so the arrival of a device that is already present cannot be missed.
    manager.registerDeviceMatchingCallback([&](const VXHIDDevice &d) { arrived.append(d); });
    manager.open();
    ASSERT_TRUE(vxtest::waitUntil([&]() { return !arrived.isEmpty(); }));
    const QVariantMap p = arrived.first().properties;
    EXPECT_EQ(p.value("Transport").toString(), "USB");
    EXPECT_EQ(p.value("VendorID").toUInt(), unsigned(VX_VENDOR_ID));
    EXPECT_EQ(p.value("ProductID").toUInt(), 8211u);
    EXPECT_EQ(p.value("Product").toString(), "Vexlo Receiver");
    EXPECT_EQ(p.value("Manufacturer").toString(), "Vexlo");
    EXPECT_EQ(p.value("VersionNumber").toUInt(), 0x105u);
    EXPECT_EQ(p.value("LocationID").toLongLong(), 0x01200000);
    // In the HID usage tables page 1 is Generic Desktop and usage 2 on it is Mouse.
    EXPECT_EQ(p.value("PrimaryUsagePage").toUInt(), 1u);
    EXPECT_EQ(p.value("PrimaryUsage").toUInt(), 2u);
    EXPECT_EQ(p.value("MaxInputReportSize").toInt(), 4);
    // The descriptor must come through whole: it is binary, and a zero byte in it may not cut it
    // short.
    EXPECT_EQ(p.value("ReportDescriptor").toByteArray().size(), int(sizeof kMouseDescriptor));
}

TEST_F(UdevHIDTest, BluetoothMouseComesAndGoesAfterTheReceiver)
{
    listener.startMouseListenerWithEvent(false);
    // A second manager beside the listener's shows what the devices look like.
    VXUdevHIDManager manager;
    // The same table as the listener's, so both managers accept the same devices, and the size of
    // arrived tells when the listener's turn has come too.
    manager.setDeviceMatchingMultiple(VXMouseListener::matchingTable());
    QList<VXHIDDevice> arrived;
    QStringList removed;
    manager.registerDeviceMatchingCallback([&](const VXHIDDevice &d) { arrived.append(d); });
    manager.registerDeviceRemovalCallback([&](const VXHIDDevice &d) { removed.append(d.id); });
    manager.open();
    vxtest::spin(50);

    addReceiver(8212, kMouseDescriptor, sizeof kMouseDescriptor);
    ASSERT_TRUE(vxtest::waitUntil([&]() { return listener.isMouseMatching() && arrived.size() == 1; }));
    EXPECT_EQ(listener.pid(), 8212);

    // In the HID id, 0005 is the Bluetooth bus and the next parts are vendor and product in
    // hexadecimal: 0A5C is 2652, the number expected below.
    const QString bt = addHid("0005:0A5C:0001.0007", nullptr, "0005:00000A5C:00000001", "BT Mouse",
                              kMouseDescriptor, sizeof kMouseDescriptor);
    ASSERT_TRUE(vxtest::waitUntil([&]() { return arrived.size() == 2; }));
    const QVariantMap p = arrived[1].properties;
    EXPECT_EQ(p.value("Transport").toString(), "Bluetooth");
    EXPECT_EQ(p.value("VendorID").toUInt(), 2652u);
    EXPECT_EQ(p.value("ProductID").toUInt(), 1u);
    EXPECT_EQ(p.value("Product").toString(), "BT Mouse");
    EXPECT_EQ(p.value("PrimaryUsagePage").toUInt(), 1u);
    EXPECT_EQ(p.value("PrimaryUsage").toUInt(), 2u);
    // The listener has its own manager, which may handle this arrival a little later than the one
    // that filled the list.
    vxtest::spin(50);
    EXPECT_TRUE(listener.isMouseMatching());
    EXPECT_EQ(listener.pid(), 8212) << "a Bluetooth arrival keeps the receiver's identifier";
    EXPECT_EQ(listener.deviceName(), "mac_zr420sNew");

    remove(bt);
    // The receiver is still plugged in, and yet the match ends: the listener does not count its
    // devices, so the removal of one is enough.
    ASSERT_TRUE(vxtest::waitUntil([&]() { return removed.size() == 1 && !listener.isMouseMatching(); }));
    EXPECT_EQ(removed[0], bt);
    EXPECT_EQ(listener.pid(), 8212);
}

TEST_F(UdevHIDTest, BluetoothMiceAndWhatDoesNotMatch)
{
    // Present before the listener starts: reported as arrivals.
    addHid("0005:0A5C:0001.0002", nullptr, "0005:00000A5C:00000001", "BT Mouse", kMouseDescriptor,
           sizeof kMouseDescriptor);
    // A Low Energy mouse is created through uhid, so its HID device gets this parent. Both mice
    // have bus 0005, and the parent is what sets them apart. The nulls stand for no parent and for
    // the ends of the attribute and property lists.
    gchar *uhid = umockdev_testbed_add_device(tb, "misc", "uhid", nullptr, nullptr, nullptr);
    addHid("0005:1235:AA22.0003", uhid, "0005:00001235:0000AA22", "BLE Mouse", kMouseDescriptor,
           sizeof kMouseDescriptor);
    // The test bed returns an allocated path; it is freed once the child device has been added.
    g_free(uhid);
    // The receiver's keyboard interface and a stranger's mouse.
    addReceiver(8212, kKeyboardDescriptor, sizeof kKeyboardDescriptor, "0004");
    // Bus 0003 is USB. The device has a mouse's descriptor, so its vendor and product are what
    // keep it out.
    addHid("0003:046D:C077.0005", nullptr, "0003:0000046D:0000C077", "Other", kMouseDescriptor,
           sizeof kMouseDescriptor);

    VXUdevHIDManager manager;
    manager.setDeviceMatchingMultiple(VXMouseListener::matchingTable());
    QStringList transports;
    manager.registerDeviceMatchingCallback(
        [&](const VXHIDDevice &d) { transports.append(d.properties.value("Transport").toString()); });
    manager.open();
    ASSERT_TRUE(vxtest::waitUntil([&]() { return transports.size() >= 2; }));
    // Two arrivals are expected; the extra time lets a wrong third one show up before the
    // comparison.
    vxtest::spin(100);
    // The order in which present devices are found is not fixed, so the names are sorted.
    transports.sort();
    EXPECT_EQ(transports, QStringList({"Bluetooth", "Bluetooth Low Energy"}));

    // Through the listener: a Bluetooth arrival leaves pid alone.
    listener.startMouseListenerWithEvent(false);
    ASSERT_TRUE(vxtest::waitUntil([&]() { return listener.isMouseMatching(); }));
    // No receiver's mouse has arrived, so the identifier and the name keep their first values; the
    // receiver's keyboard interface, although it has product 8212, must not set them.
    EXPECT_EQ(listener.pid(), 0);
    EXPECT_TRUE(listener.deviceName().isNull());
}

TEST_F(UdevHIDTest, InputEventsReachTheDispatcher)
{
    // With true the listener also reads the event nodes, not just the arrivals and removals.
    listener.startMouseListenerWithEvent(true);
    const QString hid = addReceiver(8212, kMouseDescriptor, sizeof kMouseDescriptor);
    const QString node = addEventNode(hid);
    // The node may come after the hid device: its own uevent opens it.
    umockdev_testbed_uevent(tb, node.toUtf8().constData(), "add");
    ASSERT_TRUE(vxtest::waitUntil([&]() { return listener.isMouseMatching(); }));
    vxtest::spin(100);

    write(EV_KEY, BTN_EXTRA, 1);
    write(EV_SYN, SYN_REPORT, 0);
    // Pointer motion between the press and the release must give no report of its own.
    write(EV_REL, REL_X, 5);
    write(EV_KEY, BTN_EXTRA, 0);
    write(EV_SYN, SYN_REPORT, 0);
    // Two wheel steps and a button share one frame, and each must still be reported separately.
    write(EV_REL, REL_WHEEL, -1);
    write(EV_REL, REL_HWHEEL, 1);
    write(EV_KEY, BTN_MIDDLE, 1);
    write(EV_SYN, SYN_REPORT, 0);
    ASSERT_TRUE(vxtest::waitUntil([&]() { return reports.size() >= 5; })) << reports.size();
    // In order: side button down and up as 5, one wheel step back as 56, one sideways step as 568,
    // middle button down as 3. The motion and the SYN_REPORT markers leave nothing.
    const std::vector<std::pair<int, int>> expected = {{5, 1}, {5, 0}, {56, -1}, {568, 1}, {3, 1}};
    EXPECT_EQ(reports, expected);
    EXPECT_EQ(listener.shieldDic().size(), 2u);
}

TEST_F(UdevHIDTest, SideButtonOnTheNodePerformsItsAssignedShortcut)
{
    // The real dispatcher and the real store; only the posting of keys is recorded.
    listener.setDispatch({});
    // Takes the place of the real poster while it is in scope, so the test types nothing into the
    // session it runs in.
    VXRecordingEventPosterScope posts;
    // BTN_EXTRA on the node has to arrive at this entry. The record for all applications is used,
    // so no particular application needs to be in front.
    auto entry = VXMouseStoreMgr::mouseForApp(kAppNameAllKey)->getMouseKeyModel(VXUsageSideUp);
    ASSERT_NE(entry, nullptr);
    // The stored objects are changed inside one write, so the action and its key combination are
    // saved together.
    ASSERT_TRUE(VXStore::defaultStore().write([&]() {
        entry->setActionKey(kActionKeyBoardCombination);
        entry->combination()->setKeyCode(12);
        entry->combination()->setFlags(0x100000);
    }));

    listener.startMouseListenerWithEvent(true);
    addEventNode(addReceiver(8212, kMouseDescriptor, sizeof kMouseDescriptor));
    ASSERT_TRUE(vxtest::waitUntil([&]() { return listener.isMouseMatching(); }));
    vxtest::spin(50);

    auto presses = [&]() {
        std::vector<std::pair<int, quint64>> out;
        // Takes the key-down events with their code and flags and passes over the rest, so the
        // list has one element for one shortcut.
        for (const VXRecordedEvent &e : posts.poster().events)
            if (e.kind == VXRecordedEvent::Key && e.down)
                out.push_back({e.keyCode, e.flags});
        return out;
    };
    write(EV_KEY, BTN_EXTRA, 1);
    write(EV_SYN, SYN_REPORT, 0);
    // Waits the full time, because a press that does nothing has no event to wait for.
    vxtest::spin(100);
    EXPECT_TRUE(presses().empty()) << "a button acts when it is released";
    write(EV_KEY, BTN_EXTRA, 0);
    write(EV_SYN, SYN_REPORT, 0);
    ASSERT_TRUE(vxtest::waitUntil([&]() { return !presses().empty(); }));
    // Exactly one press, with the stored key code and flags unchanged.
    EXPECT_EQ(presses(), (std::vector<std::pair<int, quint64>>{{12, 0x100000}}));
}

TEST_F(UdevHIDTest, EveryReportOfABurstArrivesAndADroppedReportIsSkipped)
{
    listener.startMouseListenerWithEvent(true);
    addEventNode(addReceiver(8212, kMouseDescriptor, sizeof kMouseDescriptor));
    ASSERT_TRUE(vxtest::waitUntil([&]() { return listener.isMouseMatching(); }));
    vxtest::spin(50);

    // More than the node's stand-in (a pty) holds at once, written while the reader is busy:
    // reads end in the middle of an event.
    constexpr int kReports = 400;
    // Shared with the writer thread, hence atomic; it is checked in the test's thread after the
    // join.
    std::atomic<bool> written{true};
    std::thread writer([&]() {
        // The values alternate, 1 for even and -1 for odd, so a lost, doubled or swapped report
        // breaks the pattern. The writing has its own thread because the pty can fill up and
        // block, while the test's thread has to run the event loop.
        for (int i = 0; i < kReports; ++i)
            if (!SimulatedMice::write(EV_REL, REL_WHEEL, i % 2 ? -1 : 1) || !SimulatedMice::write(EV_SYN, SYN_REPORT, 0))
                written = false;
    });
    // The outcome is kept and not asserted here: an ASSERT that returned before the join would
    // destroy a running std::thread, which ends the program.
    const bool arrived = vxtest::waitUntil([&]() { return reports.size() >= size_t(kReports); }, 10000);
    writer.join();
    ASSERT_TRUE(written);
    ASSERT_TRUE(arrived) << reports.size();
    // A read that stops inside an event is no error, so the device must not have been taken for
    // removed.
    EXPECT_TRUE(listener.isMouseMatching());
    for (int i = 0; i < kReports; ++i)
        ASSERT_EQ(reports[i], (std::pair<int, int>{56, i % 2 ? -1 : 1})) << i;

    // After the kernel's word that events were dropped, the rest of that report is torn.
    reports.clear();
    // By evdev's rule everything up to the next SYN_REPORT is discarded after SYN_DROPPED. The
    // sideways step is lost with it, and the wheel step in the following frame is the first to
    // count: {56, 1}.
    write(EV_SYN, SYN_DROPPED, 0);
    write(EV_REL, REL_HWHEEL, 1);
    write(EV_SYN, SYN_REPORT, 0);
    write(EV_REL, REL_WHEEL, 1);
    write(EV_SYN, SYN_REPORT, 0);
    ASSERT_TRUE(vxtest::waitUntil([&]() { return !reports.empty(); }));
    // Leaves time for a report of the torn frame to show itself, should it be delivered.
    vxtest::spin(50);
    EXPECT_EQ(reports, (std::vector<std::pair<int, int>>{{56, 1}}));
}

// Under umockdev 0.17 a failed open of a /dev path keeps a socket to the default ioctl handler:
// probing what is not there must not open it (the agent probes at each arrival of the mouse).
TEST_F(UdevHIDTest, ProbingMissingNodesKeepsNoDescriptor)
{
    // Counts this process's open descriptors. QDir::System is needed because sockets and pipes
    // appear as links to no ordinary file. The listing's own descriptor is in both counts and
    // cancels out.
    auto descriptors = []() {
        return QDir(QStringLiteral("/proc/self/fd")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System).size();
    };
    addEventNode(addReceiver(8212, kMouseDescriptor, sizeof kMouseDescriptor));
    VXLinuxInputAccess access;
    // Counted after the devices and the access object are made, so what they hold is part of the
    // base.
    const int before = descriptors();
    for (int i = 0; i < 5; ++i) {
        // No node 77 was added, so the open must fail; the access report on the same devices names
        // event5 alone.
        VXEvdevReader reader(QStringLiteral("/dev/input/event77"), {}, {});
        EXPECT_FALSE(reader.isOpen());
        const VXInputAccessReport report = access.report(VXMouseListener::matchingTable());
        EXPECT_EQ(report.eventNodes, QStringList{QStringLiteral("/dev/input/event5")});
    }
    // Threads of the test bed open and close descriptors of their own now and then: a count
    // that comes back is no leak (a kept descriptor per probe never would).
    int after = descriptors();
    // The count is stored at each attempt, so the check below sees the latest value; the wait ends
    // early once it is back at the start.
    vxtest::waitUntil([&] { return (after = descriptors()) == before; }, 2000);
    EXPECT_EQ(after, before);
}

TEST_F(UdevHIDTest, NodeVanishingMidReadIsARemoval)
{
    const QString hid = addReceiver(8212, kMouseDescriptor, sizeof kMouseDescriptor);
    const QString node = addEventNode(hid);
    listener.startMouseListenerWithEvent(true);
    ASSERT_TRUE(vxtest::waitUntil([&]() { return listener.isMouseMatching(); }));
    // A press that arrives shows that the node is open and being read before it is taken away.
    write(EV_KEY, BTN_SIDE, 1);
    write(EV_SYN, SYN_REPORT, 0);
    ASSERT_TRUE(vxtest::waitUntil([&]() { return reports.size() == 1; }));

    // The node goes first, without a word from udev: its other end hangs up.
    // (The testbed's end is a pty master; /dev/null takes its number so the testbed's own
    // close later stays harmless.)
    const int fd = umockdev_testbed_get_dev_fd(tb, "/dev/input/event5");
    const int null = ::open("/dev/null", O_RDWR);
    // dup2 closes the pty master and puts /dev/null under its number in one step, so no other
    // thread can get the number in between.
    ASSERT_GE(::dup2(null, fd), 0);
    ::close(null);
    // udev has said nothing yet, so the failing read alone has to end the match.
    ASSERT_TRUE(vxtest::waitUntil([&]() { return !listener.isMouseMatching(); }, 3000));
    // udev's own removal afterwards changes nothing more.
    remove(hid);
    vxtest::spin(50);
    EXPECT_FALSE(listener.isMouseMatching());
}

TEST_F(UdevHIDTest, WithoutX11TheTapGrabsTheMouseAndForwardsWhatItDoesNotDrop)
{
    // /dev/uinput and the input device it makes.
    GError *error = nullptr;
    ASSERT_TRUE(umockdev_testbed_add_from_string(
        tb, "P: /devices/virtual/misc/uinput\nN: uinput\nE: SUBSYSTEM=misc\nE: DEVNAME=/dev/uinput\nA: dev=10:223\n", &error));
    // The name input99 must be the one answerUinput reports, since libevdev uses it to find the
    // new device's event node.
    ASSERT_TRUE(umockdev_testbed_add_from_string(
        tb, "P: /devices/virtual/input/input99/event99\nN: input/event99\nE: SUBSYSTEM=input\nE: DEVNAME=/dev/input/event99\nA: dev=13:99\n",
        &error));
    UMockdevIoctlBase *uinput = umockdev_ioctl_base_new();
    // Connected before the handler is attached, so the first request already finds its answer.
    g_signal_connect(uinput, "handle-ioctl", G_CALLBACK(answerUinput), nullptr);
    ASSERT_TRUE(umockdev_testbed_attach_ioctl(tb, "/dev/uinput", uinput, &error));

    const QString hid = addReceiver(8212, kMouseDescriptor, sizeof kMouseDescriptor);
    addEventNode(hid);
    // Takes over from the fixture's fake tap for this test and must be set before the listener
    // starts, because that is when the tap is made.
    VXScopedBackend<VXMouseEventTap> evdevTap([](VXMouseEventTap::Callback c) -> std::unique_ptr<VXMouseEventTap> {
        return VXEvdevMouseTap::create(std::move(c));
    });
    listener.startMouseListenerWithEvent(true);
    ASSERT_TRUE(vxtest::waitUntil([&]() { return listener.isMouseMatching(); }));
    ASSERT_NE(listener.runLoopSource(), nullptr);
    // The counter rises both when the mouse is grabbed and when it is given back: 1 here, 2 at the
    // end of the test.
    ASSERT_TRUE(vxtest::waitUntil([&]() { return g_grabs.load() == 1; })) << "the mouse node is grabbed";

    // Four frames: side button down, motion, side button up, middle button down. Three of them
    // give a report, since motion gives none.
    write(EV_KEY, BTN_EXTRA, 1);
    write(EV_SYN, SYN_REPORT, 0);
    write(EV_REL, REL_X, 3);
    write(EV_SYN, SYN_REPORT, 0);
    write(EV_KEY, BTN_EXTRA, 0);
    write(EV_SYN, SYN_REPORT, 0);
    write(EV_KEY, BTN_MIDDLE, 1);
    write(EV_SYN, SYN_REPORT, 0);
    ASSERT_TRUE(vxtest::waitUntil([&]() { return reports.size() == 3; }));

    // What the forwarder wrote: everything but the two side-button events.
    const int fd = umockdev_testbed_get_dev_fd(tb, "/dev/uinput");
    ASSERT_GE(fd, 0);
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);
    // The descriptor was made non-blocking, so the read loop below ends when the pipe is empty
    // instead of hanging.
    std::vector<std::tuple<int, int, int>> forwarded;
    vxtest::waitUntil([&]() {
        input_event e;
        // Takes whole events; a short or failed read ends the round, and the wait tries again.
        while (::read(fd, &e, sizeof e) == ssize_t(sizeof e))
            forwarded.push_back({e.type, e.code, e.value});
        return forwarded.size() >= 6;
    }, 2000);
    // Eight events went in and six come out. The two BTN_EXTRA events are dropped but their
    // SYN_REPORT is not, so the first and the fourth entries stand alone.
    const std::vector<std::tuple<int, int, int>> expected = {
        {EV_SYN, SYN_REPORT, 0}, {EV_REL, REL_X, 3},      {EV_SYN, SYN_REPORT, 0},
        {EV_SYN, SYN_REPORT, 0}, {EV_KEY, BTN_MIDDLE, 1}, {EV_SYN, SYN_REPORT, 0}};
    EXPECT_EQ(forwarded, expected);
    EXPECT_TRUE(listener.shieldDic().empty());

    // Removing the tap gives the mouse back.
    listener.removeCGEventListener();
    EXPECT_EQ(g_grabs.load(), 2);
    // The tap is gone by now, so its release of the mouse and of its device still had a handler to
    // answer it.
    g_object_unref(uinput);
}

TEST_F(UdevHIDTest, TheUinputPosterSendsWhatWasPostedBeforeItsDeviceWasMade)
{
    GError *error = nullptr;
    ASSERT_TRUE(umockdev_testbed_add_from_string(
        tb, "P: /devices/virtual/misc/uinput\nN: uinput\nE: SUBSYSTEM=misc\nE: DEVNAME=/dev/uinput\nA: dev=10:223\n", &error));
    ASSERT_TRUE(umockdev_testbed_add_from_string(
        tb, "P: /devices/virtual/input/input99/event99\nN: input/event99\nE: SUBSYSTEM=input\nE: DEVNAME=/dev/input/event99\nA: dev=13:99\n",
        &error));
    // The same answers as for the tap: the poster's device is also reported as input99, which the
    // event node added above belongs to.
    UMockdevIoctlBase *uinput = umockdev_ioctl_base_new();
    g_signal_connect(uinput, "handle-ioctl", G_CALLBACK(answerUinput), nullptr);
    ASSERT_TRUE(umockdev_testbed_attach_ioctl(tb, "/dev/uinput", uinput, &error));

    {
        // The device is made by a worker: the click waits for it, in order.
        const auto poster = VXUinputEventPoster::open(VXDesktop::Generic);
        ASSERT_TRUE(poster);
        // Both calls return without waiting for the device, so the two halves of the click have to
        // be kept and sent in this order.
        poster->postMouseEvent(VXMouseEventType::LeftMouseDown, VXPointerButton::Left, {}, 1);
        poster->postMouseEvent(VXMouseEventType::LeftMouseUp, VXPointerButton::Left, {}, 1);

        const int fd = umockdev_testbed_get_dev_fd(tb, "/dev/uinput");
        ASSERT_GE(fd, 0);
        ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);
        std::vector<std::tuple<int, int, int>> posted;
        vxtest::waitUntil([&]() {
            input_event e;
            while (::read(fd, &e, sizeof e) == ssize_t(sizeof e))
                posted.push_back({e.type, e.code, e.value});
            return posted.size() >= 4;
        }, 3000);
        // Press and release each end with their own SYN_REPORT, four events in all; in one shared
        // frame a reader could see both changes as simultaneous.
        const std::vector<std::tuple<int, int, int>> expected = {
            {EV_KEY, BTN_LEFT, 1}, {EV_SYN, SYN_REPORT, 0}, {EV_KEY, BTN_LEFT, 0}, {EV_SYN, SYN_REPORT, 0}};
        EXPECT_EQ(posted, expected);
    }
    // Released after the block has ended the poster, since taking its device down may still send a
    // request to this handler.
    g_object_unref(uinput);
}

} // namespace
