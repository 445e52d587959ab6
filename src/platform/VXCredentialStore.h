#pragma once
// The user's secure credential store (the desktop's Secret Service), holding one secret per
// account name. Main thread only.
#include "platform/VXBackend.h"

#include <QString>

#include <functional>
#include <memory>

class VXCredentialStore
{
public:
    enum class ReadResult { Found, NotFound, Unavailable };

    virtual ~VXCredentialStore() = default;
    // Reads the secret of an account; blocks (running the event loop) until it is known.
    virtual ReadResult read(const QString &account, QString *secret) = 0;
    // Stores the secret of an account, or removes the entry when the secret is empty. Returns
    // at once; done(ok) runs later on the main thread (or before returning).
    virtual void write(const QString &account, const QString &secret, std::function<void(bool ok)> done) = 0;

    using Factory = std::function<std::shared_ptr<VXCredentialStore>()>;
    // The session's store; null when the session has none.
    static VXCredentialStore *current() { return VXBackend<VXCredentialStore>::shared(); }
};
