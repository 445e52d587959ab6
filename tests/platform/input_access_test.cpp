// The input permission check in a session that offers neither XTEST nor the evdev/uinput
// nodes, and what the listener does about it.
#include "engine/VXMouseKey.h"
#include "engine/VXMouseListener.h"
#include "model/VXVendorID.h"
#include "fakes/VXFakeEngineDevices.h"
#include "platform/VXInputAccess.h"
#include "util/VXLog.h"

#include <gtest/gtest.h>

#include <unistd.h>

namespace {

class TestListener : public VXMouseListener
{
public:
    TestListener() = default;
};

TEST(InputAccessTest, WithoutAccessTheListenerLogsAndTheNoticeSaysHowToGrantIt)
{
    // Where the node is writable the access check could succeed, and the refusal tested here would
    // not occur.
    if (::access("/dev/uinput", W_OK) == 0)
        GTEST_SKIP() << "this machine lets the user write /dev/uinput";
    // Not an X11 session: only the evdev and uinput nodes could give access.
    const QByteArray sessionType = qgetenv("XDG_SESSION_TYPE");
    // The variable belongs to the whole process, so the old value is kept and put back at the end.
    qputenv("XDG_SESSION_TYPE", "wayland");

    testing::internal::CaptureStderr();
    EXPECT_FALSE(VXInputAccess::isProcessTrusted(false));
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "") << "no notice without the prompt";

    // Both fakes are in place before the listener starts, so that it attaches to them and not to
    // real devices.
    VXScopedBackend<VXHIDManager> hid{VXFakeHIDManager::factory()};
    VXScopedBackend<VXMouseEventTap> tap{VXFakeMouseEventTap::factory()};
    TestListener listener;
    int dispatched = 0;
    listener.setDispatch([&](VXMouseKey &) { ++dispatched; });
    listener.startMouseListenerWithEvent(true);
    // Debug output has to be enabled before the arrivals, since the log line looked for below is a
    // debug message.
    VXLogSetMask(VXLogDebug);
    // The log goes to stdout and the notice to stderr. Capturing them separately allows different
    // counts: one log line per arrival, but a single notice.
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    ASSERT_TRUE(VXFakeHIDManager::last->arrive("usb", VXFakeHIDManager::mouse(VX_VENDOR_ID, 8212, "USB")));
    ASSERT_TRUE(VXFakeHIDManager::last->arrive("usb2", VXFakeHIDManager::mouse(VX_VENDOR_ID, 8211, "USB")));
    const std::string log = testing::internal::GetCapturedStdout();
    const QString notice = QString::fromStdString(testing::internal::GetCapturedStderr());

    EXPECT_NE(log.find("[Debug] 应用没有授权"), std::string::npos) << log;
    // The second search starts one position after the first hit, so it succeeds only if the
    // message occurs twice.
    EXPECT_NE(log.find("应用没有授权", log.find("应用没有授权") + 1), std::string::npos) << "each arrival asks again";
    EXPECT_EQ(notice.count("Vexlo may not read the mouse"), 1) << "the notice comes once: " << notice.toStdString();
    EXPECT_TRUE(notice.contains("packaging/udev/71-vexlo-input.rules"));
    EXPECT_TRUE(notice.contains("/dev/uinput"));
    // The rule needs the vendor id as four hex digits padded with zeros: a value of 0x5ac, for
    // instance, would have to read 05ac.
    EXPECT_TRUE(notice.contains(QStringLiteral("ATTRS{id/vendor}==\"%1\"").arg(VXVendorID, 4, 16, QLatin1Char('0'))))
        << notice.toStdString();
    EXPECT_TRUE(notice.contains("udevadm control --reload"));
    EXPECT_EQ(VXFakeMouseEventTap::created, 0);

    // Buttons are still dispatched; nothing is kept for a tap that does not exist.
    VXFakeHIDManager::last->value(9, 5, 1);
    VXFakeHIDManager::last->value(9, 5, 0);
    // The press and the release each count as one dispatch.
    EXPECT_EQ(dispatched, 2);
    EXPECT_TRUE(listener.shieldDic().empty());

    VXLogSetMask(0);
    qputenv("XDG_SESSION_TYPE", sessionType);
}

} // namespace
