#pragma once
// Secrets in the desktop's Secret Service (gnome-keyring, KWallet, KeePassXC), spoken to
// directly over the session bus. Never falls back to a file in the clear. Reads and writes are
// queued and run one at a time, in order, so that no two of them raise the service's prompt at
// the same moment.
#include "platform/VXCredentialStore.h"
#include "platform/linux/VXSecretService.h"

#include <QString>

#include <deque>

class VXSecretServiceCredentialStore : public VXCredentialStore
{
public:
    static constexpr char kDefaultService[] = "Vexlo";
    explicit VXSecretServiceCredentialStore(const QString &service = QString::fromLatin1(kDefaultService));
    ~VXSecretServiceCredentialStore() override;

    void read(const QString &account, ReadDone done) override;
    void write(const QString &account, const QString &secret, std::function<void(bool ok)> done) override;

private:
    // An operation calls finished once it is over, on the main thread.
    using Operation = std::function<void(std::function<void()> finished)>;
    void enqueue(Operation operation);
    void startNext();
    static void lookup(const VXSecretService::Attributes &attributes, ReadDone done);
    static void store(const QString &service, const QString &account, const QString &secret,
                      std::function<void(bool ok, const QString &error)> done);

    QString m_service;
    std::deque<Operation> m_operations;
    bool m_busy = false;
    std::shared_ptr<bool> m_alive;
};
