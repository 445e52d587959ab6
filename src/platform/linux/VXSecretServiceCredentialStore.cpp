/*
 * Reads and writes secrets through VXSecretService under a service name and an account. read() and
 * write() only wrap their work in an operation and queue it; startNext() runs the front one, and
 * the finished callback it passes along starts the next, so one operation at most is under way.
 * m_busy stays true from the first enqueue until the queue runs dry. Pending timers and callbacks
 * hold a weak pointer to m_alive, which tells them whether the store still exists before they
 * touch it.
 */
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
    // The operation captures no this: lookup() is static and the attributes are made now, so a
    // reply that comes after the store is destroyed can still reach done.
    enqueue([attributes = lookupAttributes(m_service, account), done](std::function<void()> finished) {
        lookup(attributes, [done, finished](ReadResult result, const QString &secret) {
            if (done)
                done(result, secret);
            // Called after done, so a request made inside done joins the end of the queue while
            // m_busy is still set. An operation that never calls finished would hold up all those
            // behind it.
            finished();
        });
    });
}

void VXSecretServiceCredentialStore::write(const QString &account, const QString &secret, std::function<void(bool)> done)
{
    enqueue([service = m_service, account, secret, done](std::function<void()> finished) {
        store(service, account, secret, [done, finished](bool ok, const QString &error) {
            if (!ok)
                VXLog(VXLogStore, "credential store cannot be written: %@", error);
            if (done)
                done(ok);
            finished();
        });
    });
}

void VXSecretServiceCredentialStore::enqueue(Operation operation)
{
    m_operations.push_back(std::move(operation));
    // The timer already set, or the operation under way, will lead startNext() to the new entry.
    if (m_busy)
        return;
    m_busy = true;
    // From the event loop: an operation asked for at start would otherwise wait on the main
    // thread for the bus connection that VXSessionBusWarmup is still making.
    std::weak_ptr<bool> alive = m_alive;
    QTimer::singleShot(0, [this, alive] {
        if (!alive.expired() && *alive.lock())
            startNext();
    });
}

void VXSecretServiceCredentialStore::startNext()
{
    if (m_operations.empty()) {
        // Only an empty queue clears the flag, so the next enqueue() sets a new timer.
        m_busy = false;
        return;
    }
    // Taken out of the deque before it runs, because the operation may finish at once and re-enter
    // startNext(), or add to the deque.
    Operation operation = std::move(m_operations.front());
    m_operations.pop_front();
    std::weak_ptr<bool> alive = m_alive;
    operation([this, alive] {
        if (!alive.expired() && *alive.lock())
            startNext();
    });
}

void VXSecretServiceCredentialStore::lookup(const VXSecretService::Attributes &attributes, ReadDone done)
{
    VXSecretService::lookup(attributes,
                            [done](VXSecretService::Outcome outcome, const QByteArray &secret, const QString &error) {
                                // Outcomes other than Done and NotFound stay Unavailable, so the
                                // caller can tell a secret that does not exist from a service that
                                // gave no answer.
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

void VXSecretServiceCredentialStore::store(const QString &service, const QString &account, const QString &secret,
                                           std::function<void(bool ok, const QString &error)> done)
{
    // Earlier entries of the account go first, whatever attributes they were stored with, so a
    // lookup can only find the newest; removing one that is not there leaves the store as asked.
    VXSecretService::remove(lookupAttributes(service, account), [=](VXSecretService::Outcome outcome, const QString &error) {
        if (outcome == VXSecretService::Outcome::Failed) {
            done(false, error);
            return;
        }
        // Writing an empty secret means deleting it: the removal has done that already, so nothing
        // is stored and the write succeeds.
        if (secret.isEmpty()) {
            done(true, QString());
            return;
        }
        VXSecretService::Attributes attributes = lookupAttributes(service, account);
        // Only the stored entry gets these two; lookups and removals match on user and server
        // alone.
        attributes.insert(QStringLiteral("type"), QStringLiteral("plaintext"));
        attributes.insert(QStringLiteral("xdg:schema"), QStringLiteral("org.qt.keychain"));
        VXSecretService::store(QStringLiteral("%1: %2").arg(service, account), attributes, secret.toUtf8(),
                               QStringLiteral("text/plain"),
                               [done](VXSecretService::Outcome stored, const QString &storeError) {
                                   done(stored == VXSecretService::Outcome::Done, storeError);
                               });
    });
}
