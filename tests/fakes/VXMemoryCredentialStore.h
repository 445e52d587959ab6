#pragma once
// A credential store in memory. "available" false makes it behave like a session without a
// Secret Service: reads report Unavailable and writes fail.
#include "platform/VXCredentialStore.h"

#include <QMap>

class VXMemoryCredentialStore : public VXCredentialStore
{
public:
    ReadResult read(const QString &account, QString *secret) override
    {
        ++reads;
        if (!available)
            return ReadResult::Unavailable;
        if (!secrets.contains(account))
            return ReadResult::NotFound;
        *secret = secrets.value(account);
        return ReadResult::Found;
    }
    void write(const QString &account, const QString &secret, std::function<void(bool)> done) override
    {
        ++writes;
        if (available) {
            if (secret.isEmpty())
                secrets.remove(account);
            else
                secrets.insert(account, secret);
        }
        if (done)
            done(available);
    }

    bool available = true;
    QMap<QString, QString> secrets;
    int reads = 0;
    int writes = 0;
};
