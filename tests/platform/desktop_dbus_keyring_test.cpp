// The D-Bus paths of the desktop backends against stand-in services on the private session
// bus that scripts/test provides: the screenshot portal and KWin's shortcut interface.
#include "platform/linux/VXLinuxScreenCapture.h"
#include "platform/linux/VXLinuxWorkspace.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QTimer>
#include <QUrl>

namespace {

// The screenshot portal: saves a picture and answers on the request object with `response`.
class FakePortal : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.portal.Screenshot")
public:
    FakePortal(QDBusConnection bus, QString folder) : m_bus(bus), m_folder(std::move(folder)) {}
    // The portal's answer code: 0 for success, 1 when the user cancels.
    uint response = 0;
    QList<QVariantMap> calls;

public Q_SLOTS:
    // QtDBus fills in the trailing QDBusMessage itself; it is not part of the D-Bus signature, and
    // it is how the slot learns the caller's bus name.
    QDBusObjectPath Screenshot(const QString &, const QVariantMap &options, const QDBusMessage &message)
    {
        calls << options;
        QString sender = message.service();
        // Builds the request path as the portal does, so that a caller can subscribe to it before
        // the call returns: the sender ":1.42" becomes "1_42", followed by the caller's
        // handle_token.
        sender.remove(0, 1).replace('.', '_');
        const QString path = QStringLiteral("/org/freedesktop/portal/desktop/request/%1/%2")
                                 .arg(sender, options.value("handle_token").toString());
        // The number comes from the calls so far, so the first picture is Screenshot-1.png, the
        // file the first test expects to be gone.
        const QString file = QDir(m_folder).filePath(QStringLiteral("Screenshot-%1.png").arg(calls.size()));
        QImage picture(5, 4, QImage::Format_RGB32);
        picture.fill(Qt::blue);
        picture.save(file);
        const uint answer = response;
        // The delay lets the method reply with the request path go out before the Response signal.
        // The answer is copied beforehand, and with this as context the timer does nothing once
        // the portal is destroyed.
        QTimer::singleShot(20, this, [this, path, file, answer] {
            QDBusMessage signal = QDBusMessage::createSignal(path, "org.freedesktop.portal.Request", "Response");
            signal << answer << QVariantMap{{"uri", QUrl::fromLocalFile(file).toString()}};
            m_bus.send(signal);
        });
        return QDBusObjectPath(path);
    }

private:
    // A copy of a QDBusConnection shares the same connection, so the Response comes from the peer
    // that owns the portal's name.
    QDBusConnection m_bus;
    QString m_folder;
};

// KWin's global shortcuts.
class FakeKWin : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.kde.kglobalaccel.Component")
public:
    QStringList invoked;
public Q_SLOTS:
    void invokeShortcut(const QString &name) { invoked << name; }
};

class DesktopDBus : public testing::Test
{
protected:
    void SetUp() override
    {
        // An explicit address is required because the tests claim desktop service names on
        // whatever bus they reach.
        if (qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS") || !QDBusConnection::sessionBus().isConnected())
            GTEST_SKIP() << "needs a D-Bus session bus (run through scripts/test)";
        ASSERT_TRUE(service.isConnected());
        ASSERT_TRUE(dir.isValid());
    }
    // The fixture is built anew for each test; without this, the next one would get the old
    // connection back under the same name.
    void TearDown() override { QDBusConnection::disconnectFromBus("vexlo-fake-desktop"); }

    // A connection of its own, so that the services are other peers on the bus.
    QDBusConnection service = QDBusConnection::connectToBus(QDBusConnection::SessionBus, "vexlo-fake-desktop");
    QTemporaryDir dir;
};

TEST_F(DesktopDBus, PortalShotIsMovedToTheRequestedFile)
{
    FakePortal portal(service, dir.path());
    ASSERT_TRUE(service.registerObject("/org/freedesktop/portal/desktop", &portal, QDBusConnection::ExportAllSlots));
    ASSERT_TRUE(service.registerService("org.freedesktop.portal.Desktop"));

    // The test creates no folder called no-tools, so no screenshot program can be found there and
    // the picture has to come from the portal.
    VXLinuxScreenCapture capture({true, {dir.filePath("no-tools")}});
    const QString target = dir.filePath("Desktop/Screen Shot 2024-01-02 at 14.05.09 PM.png");
    capture.capture({VXScreenCaptureArea::Area, target});
    ASSERT_TRUE(vxtest::waitUntil([&] { return QFile::exists(target); }));
    // 5 by 4 is the size of the portal's picture. The Desktop folder did not exist before, so the
    // capture has to create it as well.
    EXPECT_EQ(QImage(target).size(), QSize(5, 4));
    EXPECT_FALSE(QFile::exists(dir.filePath("Screenshot-1.png")));
    ASSERT_EQ(portal.calls.size(), 1);
    EXPECT_TRUE(portal.calls[0].value("interactive").toBool());

    // The target exists now. The second picture must leave it alone and take the same name with "
    // 2" before the extension.
    capture.capture({VXScreenCaptureArea::FullScreen, target});
    ASSERT_TRUE(vxtest::waitUntil([&] { return QFile::exists(dir.filePath("Desktop/Screen Shot 2024-01-02 at 14.05.09 PM 2.png")); }));
    EXPECT_FALSE(portal.calls[1].value("interactive").toBool());
    service.unregisterService("org.freedesktop.portal.Desktop");
}

TEST_F(DesktopDBus, CancelledPortalShotSavesNothing)
{
    FakePortal portal(service, dir.path());
    portal.response = 1;
    ASSERT_TRUE(service.registerObject("/org/freedesktop/portal/desktop", &portal, QDBusConnection::ExportAllSlots));
    ASSERT_TRUE(service.registerService("org.freedesktop.portal.Desktop"));

    VXLinuxScreenCapture capture({true, {dir.filePath("no-tools")}});
    const QString target = dir.filePath("Desktop/x.png");
    capture.capture({VXScreenCaptureArea::Window, target});
    ASSERT_TRUE(vxtest::waitUntil([&] { return portal.calls.size() == 1; }));
    // The recorded call proves just that the request arrived; the cancelled Response follows about
    // 20 ms later and has to be handled before the check means anything.
    vxtest::spin(200);
    EXPECT_FALSE(QFile::exists(target));
    service.unregisterService("org.freedesktop.portal.Desktop");
}

TEST_F(DesktopDBus, KdeViewsInvokeKWinShortcuts)
{
    FakeKWin kwin;
    ASSERT_TRUE(service.registerObject("/component/kwin", &kwin, QDBusConnection::ExportAllSlots));
    ASSERT_TRUE(service.registerService("org.kde.kglobalaccel"));

    VXLinuxWorkspace workspace(VXDesktop::Kde, false);
    // The argument picks the view: "1" shows the desktop, none gives the overview and "2" the
    // windows of one application.
    EXPECT_TRUE(workspace.launchApplication("Mission Control", {"1"}));
    EXPECT_TRUE(workspace.launchApplication("Mission Control", {}));
    EXPECT_TRUE(workspace.launchApplication("Mission Control", {"2"}));
    // FakeKWin lives in this thread, so its slot runs while the wait turns the event loop. The bus
    // keeps the order of messages between two peers, so the list can be compared in order.
    ASSERT_TRUE(vxtest::waitUntil([&] { return kwin.invoked.size() == 3; }));
    EXPECT_EQ(kwin.invoked, QStringList({"Show Desktop", "Overview", "ExposeClass"}));
    service.unregisterService("org.kde.kglobalaccel");
}

} // namespace

#include "desktop_dbus_keyring_test.moc"
