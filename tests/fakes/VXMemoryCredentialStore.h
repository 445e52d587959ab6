#pragma once
// A credential store in memory. "available" false makes it behave like a session without a
// Secret Service: reads report Unavailable and writes fail. "answerLater" holds read answers
// until answerReads(), like a slow or locked keyring; "holdWrites" holds write answers until
// answerWrites(), like a keyring whose prompt waits for the user.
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
        if (holdWrites) {
            heldWrites.push_back([this, account, secret, done] { finishWrite(account, secret, done); });
            return;
        }
        finishWrite(account, secret, done);
    }
    void answerWrites()
    {
        auto held = std::move(heldWrites);
        heldWrites.clear();
        for (const auto &finish : held)
            finish();
    }

    bool available = true;
    bool answerLater = false;
    bool holdWrites = false;
    std::vector<std::pair<QString, ReadDone>> heldReads;
    std::vector<std::function<void()>> heldWrites;
    QMap<QString, QString> secrets;
    int reads = 0;
    int writes = 0;

private:
    void finishWrite(const QString &account, const QString &secret, const std::function<void(bool)> &done)
    {
        if (available) {
            if (secret.isEmpty())
                secrets.remove(account);
            else
                secrets.insert(account, secret);
        }
        if (done)
            done(available);
    }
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
