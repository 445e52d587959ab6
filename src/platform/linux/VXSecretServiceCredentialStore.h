#pragma once
// Secrets in the desktop's Secret Service (gnome-keyring, KWallet, KeePassXC), spoken to
// directly over the session bus. Never falls back to a file in the clear. Writes are queued and
// run one at a time, in order.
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
    struct Write {
        QString account;
        QString secret;
        std::function<void(bool)> done;
    };
    void startNext();
    static void lookup(const VXSecretService::Attributes &attributes, ReadDone done);

    QString m_service;
    std::deque<Write> m_writes;
    bool m_writing = false;
    std::shared_ptr<bool> m_alive;
};
