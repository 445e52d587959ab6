#include "platform/linux/VXSecretServiceCredentialStore.h"

#include "util/VXLog.h"

#include <QEventLoop>
#include <QPointer>
#include <QTimer>

#include <qt6keychain/keychain.h>

VXSecretServiceCredentialStore::VXSecretServiceCredentialStore(const QString &service, int readTimeoutMs)
    : m_service(service), m_readTimeoutMs(readTimeoutMs), m_alive(std::make_shared<bool>(true))
{
}

VXSecretServiceCredentialStore::~VXSecretServiceCredentialStore()
{
    *m_alive = false;
}

VXCredentialStore::ReadResult VXSecretServiceCredentialStore::read(const QString &account, QString *secret)
{
    struct State {
        bool done = false;
        ReadResult result = ReadResult::Unavailable;
        QString secret;
        QPointer<QEventLoop> loop;
    };
    auto state = std::make_shared<State>();
    auto *job = new QKeychain::ReadPasswordJob(m_service);
    job->setAutoDelete(true);
    job->setInsecureFallback(false);
    job->setKey(account);
    QObject::connect(job, &QKeychain::Job::finished, [state](QKeychain::Job *j) {
        auto *r = static_cast<QKeychain::ReadPasswordJob *>(j);
        state->done = true;
        if (r->error() == QKeychain::NoError) {
            state->result = ReadResult::Found;
            state->secret = r->textData();
        } else if (r->error() == QKeychain::EntryNotFound) {
            state->result = ReadResult::NotFound;
        } else {
            VXLog(VXLogStore, "credential store cannot be read: %@", r->errorString());
        }
        if (state->loop)
            state->loop->quit();
    });
    job->start();
    if (!state->done) {
        QEventLoop loop;
        state->loop = &loop;
        QTimer::singleShot(m_readTimeoutMs, &loop, &QEventLoop::quit);
        loop.exec();
    }
    if (!state->done)
        VXLog(VXLogStore, "credential store did not answer within %d ms", m_readTimeoutMs);
    if (state->result == ReadResult::Found && secret)
        *secret = state->secret;
    return state->result;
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
