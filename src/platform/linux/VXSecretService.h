#pragma once
// The freedesktop Secret Service (gnome-keyring, KWallet, KeePassXC) spoken directly over the
// session bus: look up, store and remove one secret by its attributes, unlocking through the
// service's own prompt when a collection is locked. Every call returns at once and answers
// later on the calling (main) thread. Secrets travel in a "plain" session on the user's own
// session bus, the same algorithm every Secret Service offers; they are never logged.
#include <QByteArray>
#include <QDBusConnection>
#include <QMap>
#include <QString>

#include <functional>

namespace VXSecretService {

using Attributes = QMap<QString, QString>;

enum class Outcome { Done, NotFound, Failed };

// The first item whose attributes include these; Failed carries the service's reason.
using LookupDone = std::function<void(Outcome outcome, const QByteArray &secret, const QString &error)>;
void lookup(const Attributes &attributes, LookupDone done);

// Stores the secret in the default collection, replacing an item with the same attributes.
using StoreDone = std::function<void(Outcome outcome, const QString &error)>;
void store(const QString &label, const Attributes &attributes, const QByteArray &secret,
           const QString &contentType, StoreDone done);

// Removes every item whose attributes include these; NotFound when there was none.
void remove(const Attributes &attributes, StoreDone done);

// Whether the user dismissed one of the service's prompts in this run. From then on no prompt
// is raised again: operations that would need one fail at once. A prompt takes the keyboard,
// and one that comes back after every refusal gets the keys the user meant for the window.
bool promptDeclined();

// Tests: speak to a stand-in service on this connection instead of the session bus, and
// forget a declined prompt.
void useConnectionForTesting(const QDBusConnection &connection);
void resetForTesting();

} // namespace VXSecretService
