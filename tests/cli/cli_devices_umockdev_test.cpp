// vexlo-ctl's devices, pair and doctor as a black box, against a receiver simulated under
// umockdev: the program runs in the testbed's environment and its USB requests reach the
// simulated receiver in this process.
#include "pairing/VXSimulatedReceiver.h" // umockdev before Qt

#include "cli/CliRunner.h"
#include "cloud/ReferenceService.h"
#include "platform/linux/VXAgentLock.h"
#include "support/HidDescriptors.h"
#include "support/QtPrinters.h"
#include "support/TestSupport.h"

#include <QDBusConnection>
#include <QLocalServer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>

using testing::HasSubstr;
using vxtest::CliHome;
using vxtest::CliResult;
using vxtest::SimulatedReceiver;

namespace {

// Builds a simulated device tree with umockdev, runs vexlo-ctl as a child process inside it, and
// checks the text, JSON and exit status along with the requests that reached the simulated
// receiver. CliDevicesTest holds the receiver and the home, and plugInReceiver() adds the USB
// device, its hid child and an event node in that order. The doctor tests also shape the child's
// surroundings through home.env: display, rule folders, session bus and compositor socket. Helper
// objects such as SessionBus have to stay alive until the command has finished.
constexpr uint16_t kPid = 8212; // a receiver of the matching table: "mac_zr420sNew"
// Parent of the hid device, so the USB device has to be in the testbed before addHid() is called
// with it.
const char kUsbPath[] = "/sys/devices/pci0000:00/0000:00:14.0/usb1/1-1";

using vxtest::kMouseDescriptor;

class CliDevicesTest : public testing::Test
{
protected:
    // The receiver's USB device, its hid mouse interface and that one's event node.
    void plugInReceiver()
    {
        ASSERT_TRUE(receiver.plugIn(VX_VENDOR_ID, kPid));
        // The kernel's form is bus:vendor:product.instance, with bus 0003 for USB and four hex
        // digits each. Product 8212 is 0x2014, so the name ends in ":2014.0001".
        const QByteArray name = QStringLiteral("0003:%1:%2.0001").arg(VX_VENDOR_ID, 4, 16, QLatin1Char('0')).arg(kPid, 4, 16, QLatin1Char('0')).toUpper().toLatin1();
        // HID_ID pads vendor and product to eight digits instead of four: 8212 becomes "00002014".
        const QByteArray id = QStringLiteral("0003:%1:%2").arg(VX_VENDOR_ID, 8, 16, QLatin1Char('0')).arg(kPid, 8, 16, QLatin1Char('0')).toUpper().toLatin1();
        const QString hid = addHid(name, kUsbPath, id, "Vexlo Receiver");
        // The P: line takes a path below /sys, so mid(4) drops those four characters:
        // "/sys/devices/..." becomes "/devices/...". Event nodes have major 13 and minors from 64
        // up, which gives event5 the minor 69.
        const QByteArray node = QStringLiteral("P: %1/input/input5/event5\nN: input/event5\nE: SUBSYSTEM=input\n"
                                               "E: DEVNAME=/dev/input/event5\nE: MAJOR=13\nE: MINOR=69\nA: dev=13:69\n")
                                    .arg(hid.mid(4))
                                    .toUtf8();
        GError *error = nullptr;
        EXPECT_TRUE(umockdev_testbed_add_from_string(receiver.testbed(), node.constData(), &error));
        g_clear_error(&error);
    }
    QString addHid(const QByteArray &name, const char *parent, const QByteArray &hidId, const char *product)
    {
        // Two lists of names and values follow the parent, each ended by a null pointer. The
        // first, for attributes, is empty; HID_ID and HID_NAME are in the second, for udev
        // properties.
        gchar *path = umockdev_testbed_add_device(receiver.testbed(), "hid", name.constData(), parent, nullptr,
                                                  "HID_ID", hidId.constData(), "HID_NAME", product, nullptr);
        // The descriptor is binary and can hold zero bytes, so its length is passed instead of
        // relying on a terminator.
        umockdev_testbed_set_attribute_binary(receiver.testbed(), path, "report_descriptor",
                                              const_cast<guint8 *>(kMouseDescriptor), sizeof kMouseDescriptor);
        const QString s = QString::fromUtf8(path);
        // The caller owns the returned path; it has been copied into a QString by now.
        g_free(path);
        return s;
    }

    SimulatedReceiver receiver; // first: it sets the testbed's environment the program inherits
    // The constructor copies the process environment, so a home built before the receiver would
    // lack the testbed's variables.
    CliHome home;
};

TEST_F(CliDevicesTest, DevicesListsTheReceiverAndTheMiceWithTheirNodes)
{
    // Having nothing connected is a valid answer, not a failure: the status is 0 and the JSON form
    // is an empty array.
    const CliResult none = home.run({"devices"});
    EXPECT_EQ(none.status, 0) << testing::PrintToString(none);
    EXPECT_EQ(none.out, "No Vexlo receiver or mouse is connected.\n");
    EXPECT_EQ(home.run({"devices", "--json"}).out, "[]\n");

    plugInReceiver();
    // Bus 0005 is Bluetooth. It has no USB parent and gets no input node, which leads to "no event
    // node" in the listing.
    addHid("0005:0A5C:0001.0002", nullptr, "0005:00000A5C:00000001", "BT Mouse");
    const CliResult listed = home.run({"devices"});
    ASSERT_EQ(listed.status, 0) << testing::PrintToString(listed);
    QStringList lines = listed.out.trimmed().split('\n');
    // Sorting keeps the test independent of the order in which devices are enumerated; "Bluetooth"
    // then comes before "USB".
    std::sort(lines.begin(), lines.end());
    EXPECT_EQ(lines, (QStringList{"Bluetooth 0a5c:0001 BT Mouse  no event node",
                                  QStringLiteral("USB %1:2014 Vexlo Receiver (mac_zr420sNew)  /dev/input/event5 (readable)")
                                      .arg(VX_VENDOR_ID, 4, 16, QLatin1Char('0'))}));

    const QJsonArray json = QJsonDocument::fromJson(home.run({"devices", "--json"}).out.toUtf8()).array();
    ASSERT_EQ(json.size(), 2);
    // The JSON array is not sorted here, so the USB record is found by its transport.
    const QJsonObject usb = json.at(0).toObject().value("transport") == "USB" ? json.at(0).toObject() : json.at(1).toObject();
    EXPECT_EQ(usb.value("productId").toInt(), kPid);
    EXPECT_EQ(usb.value("vendorId").toInt(), VX_VENDOR_ID);
    EXPECT_EQ(usb.value("model").toString(), "mac_zr420sNew");
    EXPECT_EQ(usb.value("eventNodes").toArray(),
              (QJsonArray{QJsonObject{{"path", "/dev/input/event5"}, {"readable", true}}}));
}

TEST_F(CliDevicesTest, PairReportsEachStepAndSucceedsOnlyWhenPaired)
{
    plugInReceiver();
    // The first attempt and the first poll are left unsuccessful, so the two counts of 2 below
    // show both that the program retries and that it stops once it succeeds.
    receiver.setPairingModeAtAttempt(2);
    receiver.setPairedAtPoll(2);
    const CliResult r = home.run({"pair"});
    EXPECT_EQ(r.status, 0) << testing::PrintToString(r);
    // The last element is empty because the output ends in a newline, which split() turns into one
    // more part.
    EXPECT_EQ(r.out.split('\n'), (QStringList{"Receiver found: mac_zr420sNew (product id 2014).",
                                              "Putting the receiver into pairing mode (up to 10 attempts)...",
                                              "The receiver is in pairing mode. Press the left, middle and right "
                                              "button at the same time. (waiting up to 20 s)",
                                              "Pairing completed.", ""}));
    EXPECT_EQ(receiver.enterRequests(), 2);
    EXPECT_EQ(receiver.stateRequests(), 2);
    // The receiver leaves pairing mode and goes back to its driver.
    const auto requests = receiver.requests();
    ASSERT_FALSE(requests.empty());
    // Only the last request is compared: whatever went before, this one has to close the exchange.
    EXPECT_EQ(requests.back().data, (std::vector<uint8_t>{0xA1, 0x84}));
    EXPECT_TRUE(receiver.kernelDriverAttached());
}

TEST_F(CliDevicesTest, PairFailsWithoutAReceiverOrWhenItNeverEntersPairingMode)
{
    const CliResult absent = home.run({"pair"});
    EXPECT_EQ(absent.status, 1) << testing::PrintToString(absent);
    EXPECT_THAT(absent.err.toStdString(), HasSubstr("no Vexlo USB receiver is connected"));

    plugInReceiver();
    receiver.setPairingModeAtAttempt(SimulatedReceiver::kNever);
    const CliResult refused = home.run({"pair"});
    EXPECT_EQ(refused.status, 1) << testing::PrintToString(refused);
    EXPECT_THAT(refused.err.toStdString(), HasSubstr("did not enter pairing mode"));
    EXPECT_THAT(refused.out.toStdString(), testing::Not(HasSubstr("Pairing completed")));
    // The program used up the 10 attempts that its text announces, then gave up.
    EXPECT_EQ(receiver.enterRequests(), 10);
    EXPECT_TRUE(receiver.kernelDriverAttached());
}

TEST_F(CliDevicesTest, InterruptedPairGivesTheReceiverBack)
{
    plugInReceiver();
    // Pairing never completes, so the program is still waiting when the signal arrives.
    receiver.setPairedAtPoll(SimulatedReceiver::kNever);
    const auto pair = home.start({"pair"});
    QByteArray out;
    // Output may come in pieces, so it is collected until the text appears. "pairing mode. " with
    // its full stop matches the line that asks for the buttons, not the earlier "into pairing mode
    // (up to 10 attempts)". Signalling before that line could interrupt the program before it had
    // reached the polling stage.
    ASSERT_TRUE(vxtest::waitUntil(
        [&] {
            pair->waitForReadyRead(50);
            out += pair->readAllStandardOutput();
            return out.contains("pairing mode. ");
        },
        20000))
        << out.toStdString();
    ::kill(pair->processId(), SIGINT);
    ASSERT_TRUE(pair->waitForFinished(20000));
    // A process ended by the signal itself would report CrashExit; NormalExit shows that the
    // program handled SIGINT and ended by its own path.
    EXPECT_EQ(pair->exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(pair->exitCode(), 1);
    EXPECT_THAT(pair->readAllStandardError().toStdString(), HasSubstr("interrupted; the receiver left pairing mode"));
    const auto requests = receiver.requests();
    ASSERT_FALSE(requests.empty());
    EXPECT_EQ(requests.back().data, (std::vector<uint8_t>{0xA1, 0x84}));
    EXPECT_TRUE(receiver.kernelDriverAttached());
}

// A private session bus on which this process can own (or not) the Secret Service's name.
class SessionBus
{
public:
    SessionBus()
    {
        // --nofork keeps the daemon as this direct child, so terminate() reaches it. The address
        // is the first line it prints; if the daemon fails to start or stays silent, address
        // remains empty, which the caller has to check.
        m_daemon.start("dbus-daemon", {"--session", "--nofork", "--print-address"});
        if (m_daemon.waitForStarted(5000) && m_daemon.waitForReadyRead(5000))
            address = QString::fromUtf8(m_daemon.readLine()).trimmed();
    }
    ~SessionBus()
    {
        // Drops the named connection while the daemon is still running, so this process does not
        // see its bus vanish.
        QDBusConnection::disconnectFromBus("doctor-test");
        m_daemon.terminate();
        m_daemon.waitForFinished(5000);
    }
    bool ownSecretService()
    {
        // Qt keeps a connection under its name after the local object is gone, so the service name
        // stays owned until the destructor disconnects. Only the name is claimed; no object is
        // exported behind it.
        QDBusConnection bus = QDBusConnection::connectToBus(address, "doctor-test");
        return bus.registerService("org.freedesktop.secrets");
    }
    QString address;

private:
    QProcess m_daemon;
};

struct DoctorLine {
    const char *mark;
    const char *check;
    // A QString because some expected texts are built at run time from the home's path or the
    // service's address.
    QString text; // part of the line
};

// The doctor's lines by check, in its order.
void expectLines(const CliResult &r, const std::vector<DoctorLine> &expected)
{
    const QStringList lines = r.out.trimmed().split('\n');
    // Has to be fatal: the loop below indexes lines by the expected count.
    ASSERT_EQ(lines.size(), qsizetype(expected.size())) << testing::PrintToString(r);
    for (size_t i = 0; i < expected.size(); ++i) {
        const DoctorLine &e = expected[i];
        // Compares only up to the end of the check's name, so the padding that aligns the columns
        // is left out.
        EXPECT_TRUE(lines[i].startsWith(QStringLiteral("%1 %2").arg(e.mark, e.check))) << lines[i].toStdString();
        EXPECT_THAT(lines[i].toStdString(), HasSubstr(e.text.toStdString()));
    }
}

TEST_F(CliDevicesTest, DoctorSaysWhatToDoForEverythingMissing)
{
    QDir(home.path()).mkpath("rules");
    // The home's environment starts as a copy of the caller's, so a desktop session there would
    // otherwise be found.
    home.env.remove("DISPLAY");
    home.env.remove("WAYLAND_DISPLAY");
    home.env.remove("XDG_SESSION_TYPE");
    home.env.insert("VEXLO_UDEV_RULES_DIRS", home.path("rules"));
    // No socket exists at this path, so the lookup fails without reaching the caller's real
    // session bus.
    home.env.insert("DBUS_SESSION_BUS_ADDRESS", "unix:path=" + home.path("no-bus"));
    const CliResult r = home.run({"--service-url", "http://127.0.0.1:1/v1", "doctor"});
    EXPECT_EQ(r.status, 1);
    // "--" marks the two checks that have nothing to examine, as there is no mouse and no
    // graphical session; the status of 1 goes with the "!!" lines.
    expectLines(r, {
                       {"!!", "session", "no graphical session"},
                       {"--", "mouse input", "no event node of a Vexlo mouse"},
                       {"!!", "input posting", "/dev/uinput is not writable by you; install 71-vexlo-input.rules: sudo"},
                       {"!!", "udev rules", "70-vexlo-receiver.rules and 71-vexlo-input.rules not installed; install "
                                            "70-vexlo-receiver.rules: sudo install -m 644 70-vexlo-receiver.rules "
                                            "/etc/udev/rules.d/"},
                       {"!!", "device", "no Vexlo receiver or mouse found"},
                       {"--", "frontmost app", "no graphical session"},
                       {"!!", "agent", "vexlo-agent is not running"},
                       {"!!", "secret service", "no Secret Service on the session bus"},
                       {"!!", "web service", "no answer from http://127.0.0.1:1/v1"},
                   });
}

TEST_F(CliDevicesTest, DoctorTellsInstalledRulesThatGrantNothingApart)
{
    QDir(home.path()).mkpath("rules");
    // Empty files are enough for the rules check to report OK. Since the testbed has no uinput
    // node, posting still fails, and the advice changes from installing the file to logging in at
    // the machine.
    for (const char *file : {"70-vexlo-receiver.rules", "71-vexlo-input.rules"})
        QFile(home.path("rules/") + file).open(QIODevice::WriteOnly);
    home.env.insert("VEXLO_UDEV_RULES_DIRS", home.path("rules"));
    home.env.insert("WAYLAND_DISPLAY", "wayland-0");
    const CliResult r = home.run({"--service-url", "http://127.0.0.1:1/v1", "doctor"});
    EXPECT_EQ(r.status, 1);
    EXPECT_THAT(r.out.toStdString(), HasSubstr("!! input posting  /dev/uinput is not writable by you; "
                                               "71-vexlo-input.rules is installed: log in at the machine itself"));
    EXPECT_THAT(r.out.toStdString(), HasSubstr("OK udev rules"));
}

TEST_F(CliDevicesTest, DoctorFindsEverythingPresent)
{
    plugInReceiver();
    GError *error = nullptr;
    ASSERT_TRUE(umockdev_testbed_add_from_string(receiver.testbed(),
                                                 "P: /devices/virtual/misc/uinput\nN: uinput\nE: SUBSYSTEM=misc\n"
                                                 "E: DEVNAME=/dev/uinput\nE: MAJOR=10\nE: MINOR=223\nA: dev=10:223\n",
                                                 &error));
    g_clear_error(&error);
    QDir(home.path()).mkpath("rules");
    for (const char *file : {"70-vexlo-receiver.rules", "71-vexlo-input.rules"})
        QFile(home.path("rules/") + file).open(QIODevice::WriteOnly);
    // The first folder does not exist, so finding the rules shows that the search continues along
    // the colon-separated list.
    home.env.insert("VEXLO_UDEV_RULES_DIRS", home.path("none") + ":" + home.path("rules"));
    home.env.insert("WAYLAND_DISPLAY", "wayland-0");
    // sway's IPC socket, listening.
    QLocalServer sway;
    ASSERT_TRUE(sway.listen(home.path("sway-ipc.sock")));
    home.env.insert("SWAYSOCK", home.path("sway-ipc.sock"));
    SessionBus bus;
    ASSERT_FALSE(bus.address.isEmpty());
    ASSERT_TRUE(bus.ownSecretService());
    home.env.insert("DBUS_SESSION_BUS_ADDRESS", bus.address);
    VXAgentLock agent;
    // This process holds the lock in the runtime folder the child is given, standing in for a
    // running agent until the object is destroyed.
    ASSERT_TRUE(agent.acquire(home.path("runtime/vexlo-agent.lock")));
    ReferenceService service;
    ASSERT_TRUE(service.isRunning());

    const CliResult r = home.run({"--service-url", service.baseURL(), "doctor"});
    EXPECT_EQ(r.status, 0) << testing::PrintToString(r);
    expectLines(r, {
                       {"OK", "session", "Wayland"},
                       {"OK", "mouse input", "/dev/input/event5 readable"},
                       {"OK", "input posting", "/dev/uinput writable"},
                       {"OK", "udev rules", home.path("rules/70-vexlo-receiver.rules")},
                       {"OK", "device", "USB mac_zr420sNew"},
                       {"OK", "frontmost app", "sway: window focus events of its IPC"},
                       {"OK", "agent", "vexlo-agent is running"},
                       {"OK", "secret service", "running"},
                       {"OK", "web service", service.baseURL() + " answers"},
                   });

    // An address that answers, but not as the service does.
    const QString wrong = service.baseURL().chopped(3) + "/nothing";
    // The same server replies here, so the line must give its HTTP status instead of the "no
    // answer" expected for a dead address.
    const CliResult misdirected = home.run({"--service-url", wrong, "doctor"});
    EXPECT_EQ(misdirected.status, 1);
    EXPECT_THAT(misdirected.out.toStdString(), HasSubstr(QStringLiteral("!! web service    %1 answers with HTTP status")
                                                             .arg(wrong).toStdString()));
}

} // namespace
