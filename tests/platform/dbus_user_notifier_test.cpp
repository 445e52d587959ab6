// The desktop notifier against a stand-in notification service on the session bus: what it
// asks the desktop to show, and that a click reaches the delegate.
#include "platform/linux/VXDBusUserNotifier.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QObject>
#include <QVariantMap>

namespace {

// Plays the desktop's notification service on the session bus and drives VXDBusUserNotifier
// against it. A delivered notification arrives as a Notify call, which is recorded and answered
// with an id. The tests then send signals carrying that id back, and the delegate records which
// notifications were activated. The service sits on a named connection of its own, so its traffic
// crosses the bus as it would from another process. Because the exchange is asynchronous, each
// test has to run the event loop before it checks a result.
class NotificationService : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")
public:
    struct Call {
        QString appName, summary, body;
        QStringList actions;
    };
    QList<Call> calls;

public Q_SLOTS:
    uint Notify(const QString &appName, uint, const QString &, const QString &summary, const QString &body,
                const QStringList &actions, const QVariantMap &, int)
    {
        calls.append({appName, summary, body, actions});
        // The call is appended before the id is made, so the first notification gets 40 + 1 = 41,
        // the id the click test sends back.
        return 40 + static_cast<uint>(calls.size());
    }
};

class RecordingDelegate : public VXUserNotifierDelegate
{
public:
    bool present = true;
    QList<QString> activated;
    bool shouldPresentNotification(const VXUserNotification &) override { return present; }
    // Keeps the text of the clicked notification, so the list's size counts the clicks that came
    // through.
    void didActivateNotification(const VXUserNotification &n) override { activated.append(n.informativeText); }
};

class DBusUserNotifier : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (!QDBusConnection::sessionBus().isConnected())
            GTEST_SKIP() << "no session bus";
        bus = QDBusConnection::connectToBus(QDBusConnection::SessionBus, QStringLiteral("notification-service"));
        // Registration fails when another peer owns the name; the test is skipped then, since its
        // calls would go to that service.
        if (!bus.registerService(QStringLiteral("org.freedesktop.Notifications")))
            GTEST_SKIP() << "a notification service already runs on this bus";
        ASSERT_TRUE(bus.registerObject(QStringLiteral("/org/freedesktop/Notifications"), &service,
                                       QDBusConnection::ExportAllSlots));
        notifier.setDelegate(&delegate);
    }
    // Frees the connection name, so the next test's connectToBus opens a new connection and does
    // not get this one back.
    void TearDown() override { QDBusConnection::disconnectFromBus(QStringLiteral("notification-service")); }

    // The D-Bus type of the second argument follows the QVariant: a string for the action key, an
    // unsigned integer for the reason of closing.
    void emitSignal(const char *name, uint id, const QVariant &second)
    {
        QDBusMessage signal = QDBusMessage::createSignal(QStringLiteral("/org/freedesktop/Notifications"),
                                                         QStringLiteral("org.freedesktop.Notifications"),
                                                         QString::fromLatin1(name));
        signal << id << second;
        bus.send(signal);
    }

    // QDBusConnection has no default constructor; this unconnected one holds the place until
    // SetUp.
    QDBusConnection bus{QString()};
    NotificationService service;
    RecordingDelegate delegate;
    VXDBusUserNotifier notifier;
};

TEST_F(DBusUserNotifier, ShowsTitleAndTextAndReportsTheClick)
{
    notifier.deliverNotification({"Vexlo", "An updated version is available. Please click and download.", false});
    ASSERT_TRUE(vxtest::waitUntil([&] { return service.calls.size() == 1; }));
    EXPECT_EQ(service.calls[0].appName, "Vexlo");
    EXPECT_EQ(service.calls[0].summary, "Vexlo");
    EXPECT_EQ(service.calls[0].body, "An updated version is available. Please click and download.");
    // Only the default action (a click on the notification), no button.
    EXPECT_EQ(service.calls[0].actions, QStringList({"default", ""}));

    vxtest::spin(200); // the reply with the id comes back
    emitSignal("ActionInvoked", 999, QStringLiteral("default")); // someone else's notification
    emitSignal("ActionInvoked", 41, QStringLiteral("default"));
    ASSERT_TRUE(vxtest::waitUntil([&] { return !delegate.activated.isEmpty(); }));
    // Id 999 was sent before 41, so a click wrongly taken from it would make the count 2 by now.
    vxtest::spin(100);
    EXPECT_EQ(delegate.activated.size(), 1);

    // Once closed, a late action is ignored.
    emitSignal("NotificationClosed", 41, 2u);
    vxtest::spin(100);
    emitSignal("ActionInvoked", 41, QStringLiteral("default"));
    vxtest::spin(200);
    EXPECT_EQ(delegate.activated.size(), 1);
}

TEST_F(DBusUserNotifier, DelegateMayDeclinePresentation)
{
    delegate.present = false;
    notifier.deliverNotification({"Vexlo", "text", false});
    // That nothing is sent can be shown just by giving a call time to arrive.
    vxtest::spin(300);
    EXPECT_TRUE(service.calls.isEmpty());
}

} // namespace

#include "dbus_user_notifier_test.moc"
