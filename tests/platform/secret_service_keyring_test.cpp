// The credential store against the real Secret Service of the test session (scripts/test runs
// an unlocked gnome-keyring on a private D-Bus session).
#include "platform/linux/VXSecretService.h"
#include "platform/linux/VXSecretServiceCredentialStore.h"
#include "support/KeyringSupport.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusObjectPath>

#include <optional>

namespace {

// Every item the service holds with these attributes, locked or not.
int itemsWith(const VXSecretService::Attributes &attributes)
{
    qDBusRegisterMetaType<VXSecretService::Attributes>();
    QDBusMessage search = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.secrets"), QStringLiteral("/org/freedesktop/secrets"),
        QStringLiteral("org.freedesktop.Secret.Service"), QStringLiteral("SearchItems"));
    search << QVariant::fromValue(attributes);
    const QDBusMessage reply = QDBusConnection::sessionBus().call(search);
    if (reply.type() != QDBusMessage::ReplyMessage)
        return -1;
    return int(qdbus_cast<QList<QDBusObjectPath>>(reply.arguments().value(0)).size()
               + qdbus_cast<QList<QDBusObjectPath>>(reply.arguments().value(1)).size());
}

class SecretServiceStore : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (!vxtest::secretServiceReachable()) {
            if (qEnvironmentVariableIsSet("VX_TEST_KEYRING_HOME"))
                FAIL() << "scripts/test started a keyring, but no Secret Service is on the session bus";
            GTEST_SKIP() << "no Secret Service on the session bus (scripts/test provides one)";
        }
        // A service name of this process's own: test processes share the keyring.
        service = QStringLiteral("vexlo-test-store-%1").arg(QCoreApplication::applicationPid());
    }
    std::optional<VXCredentialStore::ReadResult> read(VXCredentialStore &store, QString *secret)
    {
        std::optional<VXCredentialStore::ReadResult> result;
        store.read(QStringLiteral("token"), [&](VXCredentialStore::ReadResult r, const QString &s) {
            result = r;
            *secret = s;
        });
        EXPECT_TRUE(vxtest::waitUntil([&] { return result.has_value(); }, 10000));
        return result;
    }
    bool write(VXCredentialStore &store, const QString &secret)
    {
        std::optional<bool> ok;
        store.write(QStringLiteral("token"), secret, [&](bool done) { ok = done; });
        EXPECT_TRUE(vxtest::waitUntil([&] { return ok.has_value(); }, 10000));
        return ok.value_or(false);
    }
    QString service;
};

} // namespace

// An entry stored by an earlier version (the attributes QtKeychain used, no schema name) is
// read, and the next write leaves one entry for the account: the new one.
TEST_F(SecretServiceStore, EarlierEntriesAreReadAndReplacedByTheNextWrite)
{
    const VXSecretService::Attributes account{{QStringLiteral("user"), QStringLiteral("token")},
                                              {QStringLiteral("server"), service}};
    VXSecretService::Attributes earlier = account;
    earlier.insert(QStringLiteral("type"), QStringLiteral("plaintext"));
    std::optional<VXSecretService::Outcome> stored;
    VXSecretService::store(QStringLiteral("earlier"), earlier, "Bearer earlier-Ünïcode", QStringLiteral("text/plain"),
                           [&](VXSecretService::Outcome o, const QString &) { stored = o; });
    ASSERT_TRUE(vxtest::waitUntil([&] { return stored.has_value(); }, 10000));
    ASSERT_EQ(*stored, VXSecretService::Outcome::Done);

    VXSecretServiceCredentialStore store(service);
    QString secret;
    EXPECT_EQ(read(store, &secret), VXCredentialStore::ReadResult::Found);
    EXPECT_EQ(secret, QStringLiteral("Bearer earlier-Ünïcode"));

    ASSERT_TRUE(write(store, QStringLiteral("Bearer newer")));
    EXPECT_EQ(itemsWith(account), 1);
    EXPECT_EQ(read(store, &secret), VXCredentialStore::ReadResult::Found);
    EXPECT_EQ(secret, QStringLiteral("Bearer newer"));

    // Removing takes every entry of the account; removing again is no error.
    ASSERT_TRUE(write(store, QString()));
    ASSERT_TRUE(write(store, QString()));
    EXPECT_EQ(itemsWith(account), 0);
    EXPECT_EQ(read(store, &secret), VXCredentialStore::ReadResult::NotFound);
}
