#include "platform/linux/VXSecretServiceCredentialStore.h"

#include "util/VXLog.h"

#include <qt6keychain/keychain.h>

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
    auto *job = new QKeychain::ReadPasswordJob(m_service);
    job->setAutoDelete(true);
    job->setInsecureFallback(false);
    job->setKey(account);
    QObject::connect(job, &QKeychain::Job::finished, [done](QKeychain::Job *j) {
        auto *r = static_cast<QKeychain::ReadPasswordJob *>(j);
        ReadResult result = ReadResult::Unavailable;
        QString secret;
        if (r->error() == QKeychain::NoError) {
            result = ReadResult::Found;
            secret = r->textData();
        } else if (r->error() == QKeychain::EntryNotFound) {
            result = ReadResult::NotFound;
        } else {
            VXLog(VXLogStore, "credential store cannot be read: %@", r->errorString());
        }
        if (done)
            done(result, secret);
    });
    job->start();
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
    QKeychain::Job *job = nullptr;
    if (w.secret.isEmpty()) {
        auto *d = new QKeychain::DeletePasswordJob(m_service);
        d->setKey(w.account);
        job = d;
    } else {
        auto *p = new QKeychain::WritePasswordJob(m_service);
        p->setKey(w.account);
        p->setTextData(w.secret);
        job = p;
    }
    job->setAutoDelete(true);
    job->setInsecureFallback(false);
    std::weak_ptr<bool> alive = m_alive;
    auto done = std::move(w.done);
    QObject::connect(job, &QKeychain::Job::finished, [this, alive, done](QKeychain::Job *j) {
        // Removing an entry that is not there leaves the store as asked.
        const bool ok = j->error() == QKeychain::NoError || j->error() == QKeychain::EntryNotFound;
        if (!ok)
            VXLog(VXLogStore, "credential store cannot be written: %@", j->errorString());
        if (done)
            done(ok);
        if (!alive.expired() && *alive.lock())
            startNext();
    });
    job->start();
}
