#include "platform/linux/VXSecretServiceCredentialStore.h"

#include "platform/linux/VXSecretService.h"
#include "util/VXLog.h"

#include <QTimer>

namespace {
// The attributes earlier versions stored through QtKeychain, so their entries stay readable.
VXSecretService::Attributes lookupAttributes(const QString &service, const QString &account)
{
    return {{QStringLiteral("user"), account}, {QStringLiteral("server"), service}};
}
} // namespace

VXSecretServiceCredentialStore::VXSecretServiceCredentialStore(const QString &service)
    : m_service(service), m_alive(std::make_shared<bool>(true))
{
}

VXSecretServiceCredentialStore::~VXSecretServiceCredentialStore()
{
    *m_alive = false;
}

void VXSecretServiceCredentialStore::read(const QString &account, ReadDone done)
{
    // From the event loop: a read asked for at start would otherwise wait on the main thread
    // for the bus connection that VXSessionBusWarmup is still making.
    QTimer::singleShot(0, [attributes = lookupAttributes(m_service, account), done] { lookup(attributes, done); });
}

void VXSecretServiceCredentialStore::lookup(const VXSecretService::Attributes &attributes, ReadDone done)
{
    VXSecretService::lookup(attributes,
                            [done](VXSecretService::Outcome outcome, const QByteArray &secret, const QString &error) {
                                ReadResult result = ReadResult::Unavailable;
                                if (outcome == VXSecretService::Outcome::Done)
                                    result = ReadResult::Found;
                                else if (outcome == VXSecretService::Outcome::NotFound)
                                    result = ReadResult::NotFound;
                                else
                                    VXLog(VXLogStore, "credential store cannot be read: %@", error);
                                if (done)
                                    done(result, result == ReadResult::Found ? QString::fromUtf8(secret) : QString());
                            });
}

void VXSecretServiceCredentialStore::write(const QString &account, const QString &secret, std::function<void(bool)> done)
{
    m_writes.push_back({account, secret, std::move(done)});
    if (!m_writing)
        startNext();
}

void VXSecretServiceCredentialStore::startNext()
{
    if (m_writes.empty()) {
        m_writing = false;
        return;
    }
    m_writing = true;
    Write w = std::move(m_writes.front());
    m_writes.pop_front();
    std::weak_ptr<bool> alive = m_alive;
    auto finished = [this, alive, done = std::move(w.done)](bool ok, const QString &error) {
        if (!ok)
            VXLog(VXLogStore, "credential store cannot be written: %@", error);
        if (done)
            done(ok);
        if (!alive.expired() && *alive.lock())
            startNext();
    };
    // Earlier entries of the account go first, whatever attributes they were stored with, so a
    // lookup can only find the newest; removing one that is not there leaves the store as asked.
    const QString service = m_service;
    const QString account = w.account;
    const QString secret = w.secret;
    VXSecretService::remove(lookupAttributes(service, account), [=](VXSecretService::Outcome outcome, const QString &error) {
        if (outcome == VXSecretService::Outcome::Failed) {
            finished(false, error);
            return;
        }
        if (secret.isEmpty()) {
            finished(true, QString());
            return;
        }
        VXSecretService::Attributes attributes = lookupAttributes(service, account);
        attributes.insert(QStringLiteral("type"), QStringLiteral("plaintext"));
        attributes.insert(QStringLiteral("xdg:schema"), QStringLiteral("org.qt.keychain"));
        VXSecretService::store(QStringLiteral("%1: %2").arg(service, account), attributes, secret.toUtf8(),
                               QStringLiteral("text/plain"),
                               [finished](VXSecretService::Outcome stored, const QString &storeError) {
                                   finished(stored == VXSecretService::Outcome::Done, storeError);
                               });
    });
}
