#pragma once
// A credential store in memory. "available" false makes it behave like a session without a
// Secret Service: reads report Unavailable and writes fail. "answerLater" holds read answers
// until answerReads(), like a slow or locked keyring.
#include "platform/VXCredentialStore.h"

#include <QMap>

#include <utility>
#include <vector>

class VXMemoryCredentialStore : public VXCredentialStore
{
public:
    void read(const QString &account, ReadDone done) override
    {
        ++reads;
        if (answerLater)
            heldReads.push_back({account, std::move(done)});
        else
            answer(account, done);
    }
    // Answers the held reads with what the store holds now.
    void answerReads()
    {
        auto held = std::move(heldReads);
        heldReads.clear();
        for (const auto &[account, done] : held)
            answer(account, done);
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
    bool answerLater = false;
    std::vector<std::pair<QString, ReadDone>> heldReads;
    QMap<QString, QString> secrets;
    int reads = 0;
    int writes = 0;

private:
    void answer(const QString &account, const ReadDone &done)
    {
        if (!available)
            done(ReadResult::Unavailable, QString());
        else if (!secrets.contains(account))
            done(ReadResult::NotFound, QString());
        else
            done(ReadResult::Found, secrets.value(account));
    }
};
