// A Secret Service that prompts (a locked keyring) and whose prompt the user dismisses: the
// store raises it once a run, not again on each save.
#include "platform/linux/VXSecretService.h"
#include "platform/linux/VXSecretServiceCredentialStore.h"
#include "support/TestSupport.h"
#include "support/VXPrivateBus.h"

#include <gtest/gtest.h>

#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusVariant>
#include <QDBusVirtualObject>

#include <atomic>
#include <optional>

namespace {

using Paths = QList<QDBusObjectPath>;
// The collection, item and prompt paths all lie below this root, so one registration with SubPath
// receives the calls to any of them.
const QString kRoot = QStringLiteral("/org/freedesktop/secrets");
const QString kCollection = kRoot + QStringLiteral("/collection/login");
const QString kItem = kCollection + QStringLiteral("/1");
const QString kPrompt = kRoot + QStringLiteral("/prompt/1");

// A keyring whose one collection (holding one item) is locked; every unlock asks through a
// prompt that the user dismisses.
class LockedKeyring : public QDBusVirtualObject
{
public:
    // Counts the calls of Prompt, which is how the test tells a new question to the user from a
    // silent failure.
    std::atomic<int> prompts{0};

    QString introspect(const QString &) const override { return QString(); }
    // Answers by member name alone, whatever the path or interface. Returning true tells QtDBus
    // that the message was dealt with, so each branch has to send its own reply or reach the
    // common one at the end.
    bool handleMessage(const QDBusMessage &message, const QDBusConnection &connection) override
    {
        const QString member = message.member();
        QVariantList answer;
        if (member == QLatin1String("OpenSession")) {
            answer = {QVariant::fromValue(QDBusVariant(QString())),
                      QVariant::fromValue(QDBusObjectPath(kRoot + QStringLiteral("/session/1")))};
        } else if (member == QLatin1String("SearchItems")) {
            // SearchItems returns the unlocked items first and the locked ones second. The item is
            // in the second list, so reading it needs an unlock.
            answer = {QVariant::fromValue(Paths()), QVariant::fromValue(Paths{QDBusObjectPath(kItem)})};
        } else if (member == QLatin1String("ReadAlias")) {
            // Any alias leads to the locked collection, so a write needs an unlock as well.
            answer = {QVariant::fromValue(QDBusObjectPath(kCollection))};
        } else if (member == QLatin1String("Unlock")) {
            // Nothing is unlocked at once; the prompt's path tells the client to raise it and wait
            // for its Completed signal.
            answer = {QVariant::fromValue(Paths()), QVariant::fromValue(QDBusObjectPath(kPrompt))};
        } else if (member == QLatin1String("Prompt")) {
            ++prompts;
            // The method reply goes out before the signal, so the caller's Prompt call has ended
            // when the outcome arrives.
            connection.send(message.createReply());
            QDBusMessage completed =
                QDBusMessage::createSignal(kPrompt, QStringLiteral("org.freedesktop.Secret.Prompt"), QStringLiteral("Completed"));
            // The first argument is the dismissed flag: true means that the user refused, and the
            // result beside it carries nothing.
            completed << true << QVariant::fromValue(QDBusVariant(QString()));
            connection.send(completed);
            return true;
        } else if (member != QLatin1String("Close")) {
            // Close passes this branch and gets an empty reply below; other members get an error
            // at once, so a client does not wait for a timeout.
            connection.send(message.createErrorReply(QStringLiteral("org.freedesktop.DBus.Error.UnknownMethod"), member));
            return true;
        }
        connection.send(message.createReply(answer));
        return true;
    }
};

class SecretServicePrompt : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (!bus.isValid())
            GTEST_SKIP() << "dbus-daemon cannot be started";
        // QtDBus can send a list inside a QVariant only when its type is registered, so this comes
        // before the first answer.
        qDBusRegisterMetaType<Paths>();
        keyringSide = bus.connect("keyring");
        // The name and the object are in place before the store's side connects, so its first call
        // finds a service.
        ASSERT_TRUE(keyringSide.registerService(QStringLiteral("org.freedesktop.secrets")));
        ASSERT_TRUE(keyringSide.registerVirtualObject(kRoot, &keyring, QDBusConnection::SubPath));
        VXSecretService::useConnectionForTesting(bus.connect("window"));
    }
    // The connection is set for the whole process, so it is reset for the tests that follow.
    void TearDown() override { VXSecretService::resetForTesting(); }

    vxtest::PrivateBus bus;
    // QDBusConnection has no default constructor; SetUp assigns the real connection.
    QDBusConnection keyringSide{QString()};
    LockedKeyring keyring;
};

} // namespace

TEST_F(SecretServicePrompt, ADismissedPromptIsNotRaisedAgainInThisRun)
{
    VXSecretServiceCredentialStore store(QStringLiteral("vexlo-prompt-test"));
    // Signing in: the window reads the token and saves the new one at about the same moment.
    std::optional<VXCredentialStore::ReadResult> read;
    std::optional<bool> firstWrite;
    // Both calls are made before the test waits, so two operations need the unlock at once, and a
    // single prompt has to serve both.
    store.read(QStringLiteral("token"), [&](VXCredentialStore::ReadResult r, const QString &) { read = r; });
    store.write(QStringLiteral("token"), QStringLiteral("Bearer one"), [&](bool ok) { firstWrite = ok; });
    ASSERT_TRUE(vxtest::waitUntil([&] { return read.has_value() && firstWrite.has_value(); }, 10000));
    // Unavailable, not NotFound: the keyring could not be read, which says nothing about whether a
    // token exists.
    EXPECT_EQ(*read, VXCredentialStore::ReadResult::Unavailable);
    EXPECT_FALSE(*firstWrite);
    EXPECT_EQ(keyring.prompts.load(), 1);
    EXPECT_TRUE(VXSecretService::promptDeclined());

    // Every later save fails at once, without asking the user again.
    std::optional<bool> secondWrite;
    store.write(QStringLiteral("token"), QStringLiteral("Bearer two"), [&](bool ok) { secondWrite = ok; });
    ASSERT_TRUE(vxtest::waitUntil([&] { return secondWrite.has_value(); }, 10000));
    EXPECT_FALSE(*secondWrite);
    // The count is still 1, so the second write failed on the remembered refusal and not on a new
    // one.
    EXPECT_EQ(keyring.prompts.load(), 1);
}
