/*
 * Runs each secret operation as a chain of callbacks in which the reply to one D-Bus call starts
 * the next, so nothing blocks. lookup() and store() work inside a session that they close before
 * they report; remove() moves no secret and opens none. Replies that may carry a prompt pass
 * through settlePrompt(), which notes a dismissal in the shared State, and later prompts are then
 * treated as dismissed without being shown. That state has no lock, so all calls belong on one
 * thread.
 */
#include "platform/linux/VXSecretService.h"

#include "platform/linux/VXSecretServicePrompt.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusError>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <QDBusVariant>
#include <QTimer>

#include <memory>
#include <optional>

namespace VXSecretService {
namespace {

const QString kService = QStringLiteral("org.freedesktop.secrets");
const QString kServicePath = QStringLiteral("/org/freedesktop/secrets");
const QString kServiceInterface = QStringLiteral("org.freedesktop.Secret.Service");
const QString kCollectionInterface = QStringLiteral("org.freedesktop.Secret.Collection");
const QString kItemInterface = QStringLiteral("org.freedesktop.Secret.Item");
const QString kSessionInterface = QStringLiteral("org.freedesktop.Secret.Session");
// The service returns this path in place of an object it does not have, so it marks a missing
// collection or alias as well as a missing prompt.
const QString kNoPrompt = QStringLiteral("/");

using Reply = std::function<void(const QDBusMessage &reply)>;
using Fail = std::function<void(const QString &error)>;
using Paths = QList<QDBusObjectPath>;

// One instance serves the whole process. The declined flag is set by a dismissed prompt and stays
// set until resetForTesting().
struct State {
    std::optional<QDBusConnection> connection; // the session bus unless a test gave another
    bool declined = false;
};

State &state()
{
    static State s;
    return s;
}

QDBusConnection bus()
{
    return state().connection.value_or(QDBusConnection::sessionBus());
}

void registerTypes()
{
    // The static makes the registration run once however often this is called. It must happen
    // before these types are put into a message or read from one, because QtDBus cannot marshal an
    // unregistered type.
    static const bool registered = [] {
        qDBusRegisterMetaType<Attributes>();
        qDBusRegisterMetaType<Paths>();
        return true;
    }();
    Q_UNUSED(registered);
}

QDBusMessage method(const QString &path, const QString &interface, const QString &name, const QVariantList &args = {})
{
    QDBusMessage m = QDBusMessage::createMethodCall(kService, path, interface, name);
    m.setArguments(args);
    return m;
}

// Joins the error's D-Bus name and its text, as in "org.freedesktop.DBus.Error.NoReply: ...", so
// the reason can still be told apart in a log.
QString errorText(const QDBusMessage &reply)
{
    return reply.errorName() + QStringLiteral(": ") + reply.errorMessage();
}

// Sends the call; a reply that is an error goes to fail, any other to next.
void call(const QDBusMessage &message, const Fail &fail, const Reply &next)
{
    QDBusConnection connection = bus();
    if (!connection.isConnected()) {
        // A call on no connection never answers: the failure comes from the loop instead.
        const QString error = QStringLiteral("no session bus: ") + connection.lastError().message();
        // Going through the event loop keeps the order the same for callers: fail runs after
        // call() has returned, just as it does for a real error reply.
        QTimer::singleShot(0, [fail, error] { fail(error); });
        return;
    }
    QDBusPendingCall pending = connection.asyncCall(message);
    // The watcher has no parent and deletes itself once it has answered. The callbacks are copied
    // into the lambda, so they keep the chain's data alive between steps without an owner object,
    // and a chain once started cannot be cancelled.
    auto *watcher = new QDBusPendingCallWatcher(pending);
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, watcher, [watcher, fail, next] {
        watcher->deleteLater();
        const QDBusMessage reply = watcher->reply();
        if (reply.type() == QDBusMessage::ErrorMessage)
            fail(errorText(reply));
        else
            next(reply);
    });
}

QDBusObjectPath pathAt(const QDBusMessage &reply, int i)
{
    // An index beyond the reply's arguments gives an invalid variant and so an empty path rather
    // than a crash. This is why callers test for an empty path as well as for "/".
    return qvariant_cast<QDBusObjectPath>(reply.arguments().value(i));
}

Paths pathsAt(const QDBusMessage &reply, int i)
{
    // An array of object paths can arrive as a raw QDBusArgument, which qdbus_cast unpacks and a
    // plain qvariant_cast does not.
    return qdbus_cast<Paths>(reply.arguments().value(i));
}

// Runs the service's prompt when there is one; next(dismissed, result).
void settlePrompt(const QDBusObjectPath &prompt, const Fail &fail,
                  const std::function<void(bool dismissed, const QVariant &result)> &next)
{
    // Without a prompt the operation is already complete, so next runs at once, inside this call,
    // with an invalid result.
    if (prompt.path().isEmpty() || prompt.path() == kNoPrompt) {
        next(false, QVariant());
        return;
    }
    if (state().declined) {
        // Asked once and refused: the service answers as if this prompt was dismissed too.
        QTimer::singleShot(0, [next] { next(true, QVariant()); });
        return;
    }
    VXSecretServicePrompt::run(bus(), kService, prompt.path(),
                               [fail, next](const QString &error, bool dismissed, const QVariant &result) {
                                   // An error while prompting is not a refusal: it fails this
                                   // operation but leaves the declined flag alone, so a later
                                   // operation may prompt again.
                                   if (!error.isEmpty()) {
                                       fail(error);
                                       return;
                                   }
                                   if (dismissed)
                                       state().declined = true;
                                   next(dismissed, result);
                               });
}

// Opens a session for one operation; next gets its path, and closes it when done.
void withSession(const Fail &fail, const std::function<void(const QDBusObjectPath &session)> &next)
{
    registerTypes();
    // OpenSession takes the algorithm name and a variant. The QDBusVariant wrapper makes the
    // second argument travel as a variant; a bare string would give the call the wrong signature.
    const QVariantList args{QStringLiteral("plain"), QVariant::fromValue(QDBusVariant(QString()))};
    // The reply holds the algorithm's output first and the session path second, hence index 1.
    call(method(kServicePath, kServiceInterface, QStringLiteral("OpenSession"), args), fail,
         [next](const QDBusMessage &reply) { next(pathAt(reply, 1)); });
}

void closeSession(const QDBusObjectPath &path)
{
    // The reply is not awaited: the operation's outcome is already settled, and an error in
    // closing would not change it.
    bus().asyncCall(method(path.path(), kSessionInterface, QStringLiteral("Close")));
}

// Unlocks the objects (items or collections); next once they are, fail when the user dismissed.
void unlock(const Paths &objects, const Fail &fail, const std::function<void()> &next)
{
    // Unlock answers with the objects it could unlock at once and a prompt for the rest. When all
    // of them are open already the prompt is "/" and next follows without the user seeing
    // anything.
    call(method(kServicePath, kServiceInterface, QStringLiteral("Unlock"), {QVariant::fromValue(objects)}), fail,
         [fail, next](const QDBusMessage &reply) {
             settlePrompt(pathAt(reply, 1), fail, [fail, next](bool dismissed, const QVariant &) {
                 if (dismissed)
                     fail(QStringLiteral("the keyring stayed locked (the unlock prompt was dismissed)"));
                 else
                     next();
             });
         });
}

// Items matching the attributes: unlocked first, locked after.
void search(const Attributes &attributes, const Fail &fail,
            const std::function<void(const Paths &unlocked, const Paths &locked)> &next)
{
    registerTypes();
    call(method(kServicePath, kServiceInterface, QStringLiteral("SearchItems"), {QVariant::fromValue(attributes)}),
         fail, [next](const QDBusMessage &reply) { next(pathsAt(reply, 0), pathsAt(reply, 1)); });
}

// Builds the Secret structure of the protocol: session, algorithm parameters, value, content type.
// The order of the fields is part of the D-Bus signature, and secretValue() reads them back in the
// same order.
QVariant secretArgument(const QDBusObjectPath &session, const QByteArray &value, const QString &contentType)
{
    QDBusArgument secret;
    secret.beginStructure();
    secret << session << QByteArray() << value << contentType;
    secret.endStructure();
    return QVariant::fromValue(secret);
}

QByteArray secretValue(const QDBusMessage &reply)
{
    // The structure arrives still packed. All four fields must be read in turn to reach the value,
    // although only the value is returned.
    const QDBusArgument arg = qvariant_cast<QDBusArgument>(reply.arguments().value(0));
    QDBusObjectPath session;
    QByteArray parameters;
    QByteArray value;
    QString contentType;
    arg.beginStructure();
    arg >> session >> parameters >> value >> contentType;
    arg.endStructure();
    return value;
}

// The default collection, made (through the service's prompt) when the session has none.
void defaultCollection(const Fail &fail, const std::function<void(const QDBusObjectPath &)> &next)
{
    call(method(kServicePath, kServiceInterface, QStringLiteral("ReadAlias"), {QStringLiteral("default")}), fail,
         [fail, next](const QDBusMessage &reply) {
             const QDBusObjectPath existing = pathAt(reply, 0);
             // An alias that points nowhere comes back as "/", so only a real path ends the search
             // here.
             if (!existing.path().isEmpty() && existing.path() != kNoPrompt) {
                 next(existing);
                 return;
             }
             const QVariantMap properties{
                 {QStringLiteral("org.freedesktop.Secret.Collection.Label"), QStringLiteral("Login")}};
             // Creating the collection under the alias "default" lets the next ReadAlias find it,
             // so this branch is not taken again while the alias stands.
             call(method(kServicePath, kServiceInterface, QStringLiteral("CreateCollection"),
                         {properties, QStringLiteral("default")}),
                  fail, [fail, next](const QDBusMessage &created) {
                      const QDBusObjectPath made = pathAt(created, 0);
                      // The service answers with either the collection or a prompt. A reply of
                      // ("/c/login", "/") goes straight on with /c/login; a reply of ("/",
                      // "/prompt/1") waits for the prompt, whose result then carries the new
                      // collection's path.
                      settlePrompt(pathAt(created, 1), fail, [fail, next, made](bool dismissed, const QVariant &result) {
                          const QDBusObjectPath path =
                              made.path() != kNoPrompt ? made : qvariant_cast<QDBusObjectPath>(result);
                          if (dismissed || path.path().isEmpty() || path.path() == kNoPrompt)
                              fail(QStringLiteral("no keyring to store into (making one was dismissed)"));
                          else
                              next(path);
                      });
                  });
         });
}

// Deletes the items one after another.
void deleteItems(std::shared_ptr<Paths> items, const Fail &fail, const std::function<void()> &next)
{
    // The shared list shrinks by one with each round: three items mean three Delete calls, and a
    // fourth entry with the list empty calls next. An error reply stops the chain, with the items
    // handled before it already gone and the rest untouched.
    if (items->isEmpty()) {
        next();
        return;
    }
    const QDBusObjectPath item = items->takeFirst();
    call(method(item.path(), kItemInterface, QStringLiteral("Delete")), fail,
         [items, fail, next](const QDBusMessage &reply) {
             settlePrompt(pathAt(reply, 0), fail,
                          [items, fail, next](bool, const QVariant &) { deleteItems(items, fail, next); });
         });
}

} // namespace

void lookup(const Attributes &attributes, LookupDone done)
{
    // Two failure handlers are needed: this one serves while no session exists yet, and the inner
    // one also closes the session. Every step after OpenSession must use the inner one, or the
    // session stays open on the service.
    auto fail = [done](const QString &error) { done(Outcome::Failed, QByteArray(), error); };
    withSession(fail, [attributes, done](const QDBusObjectPath &session) {
        auto failed = [done, session](const QString &error) {
            closeSession(session);
            done(Outcome::Failed, QByteArray(), error);
        };
        auto read = [done, session, failed](const QDBusObjectPath &item) {
            call(method(item.path(), kItemInterface, QStringLiteral("GetSecret"), {QVariant::fromValue(session)}),
                 failed, [done, session](const QDBusMessage &reply) {
                     // The secret is already in the reply, so the session can be closed before the
                     // value is unpacked.
                     closeSession(session);
                     done(Outcome::Done, secretValue(reply), QString());
                 });
        };
        search(attributes, failed, [done, session, failed, read](const Paths &unlocked, const Paths &locked) {
            // An unlocked match is preferred even when locked ones exist, so the user is asked
            // only if there is no other way to answer.
            if (!unlocked.isEmpty()) {
                read(unlocked.first());
            } else if (!locked.isEmpty()) {
                // Only the item that will be read is unlocked, not every match.
                const QDBusObjectPath item = locked.first();
                unlock({item}, failed, [read, item] { read(item); });
            } else {
                // No match is an ordinary outcome: the error text stays empty and the session is
                // still closed.
                closeSession(session);
                done(Outcome::NotFound, QByteArray(), QString());
            }
        });
    });
}

void store(const QString &label, const Attributes &attributes, const QByteArray &secret, const QString &contentType,
           StoreDone done)
{
    auto fail = [done](const QString &error) { done(Outcome::Failed, error); };
    withSession(fail, [=](const QDBusObjectPath &session) {
        auto failed = [done, session](const QString &error) {
            closeSession(session);
            done(Outcome::Failed, error);
        };
        defaultCollection(failed, [=](const QDBusObjectPath &collection) {
            // The unlock is requested without checking the collection's state first, because for
            // an open collection it simply passes through.
            unlock({collection}, failed, [=] {
                registerTypes();
                const QVariantMap properties{
                    {QStringLiteral("org.freedesktop.Secret.Item.Label"), label},
                    {QStringLiteral("org.freedesktop.Secret.Item.Attributes"), QVariant::fromValue(attributes)}};
                // The final true asks the service to replace an item with the same attributes;
                // with false, storing again would add a second one.
                const QVariantList args{properties, secretArgument(session, secret, contentType), true};
                call(method(collection.path(), kCollectionInterface, QStringLiteral("CreateItem"), args), failed,
                     [done, session, failed](const QDBusMessage &reply) {
                         // CreateItem returns the item first and the prompt second. Success is
                         // reported only after the prompt is settled, since until then the item
                         // may not exist.
                         settlePrompt(pathAt(reply, 1), failed, [done, session, failed](bool dismissed, const QVariant &) {
                             if (dismissed) {
                                 failed(QStringLiteral("storing was dismissed"));
                                 return;
                             }
                             closeSession(session);
                             done(Outcome::Done, QString());
                         });
                     });
            });
        });
    });
}

void remove(const Attributes &attributes, StoreDone done)
{
    auto fail = [done](const QString &error) { done(Outcome::Failed, error); };
    search(attributes, fail, [done, fail](const Paths &unlocked, const Paths &locked) {
        if (unlocked.isEmpty() && locked.isEmpty()) {
            done(Outcome::NotFound, QString());
            return;
        }
        // Both groups are deleted, but only the locked ones are sent to be unlocked, and that
        // happens before the first deletion. With two unlocked matches and one locked, a dismissed
        // unlock prompt therefore fails the operation and leaves all three in place.
        auto items = std::make_shared<Paths>(unlocked + locked);
        auto removeAll = [items, done, fail] { deleteItems(items, fail, [done] { done(Outcome::Done, QString()); }); };
        if (locked.isEmpty())
            removeAll();
        else
            unlock(locked, fail, removeAll);
    });
}

bool promptDeclined()
{
    return state().declined;
}

void useConnectionForTesting(const QDBusConnection &connection)
{
    state().connection = connection;
}

void resetForTesting()
{
    // A fresh State also drops the connection given for testing, so a test that resets must set
    // its connection again before the next call.
    state() = State();
}

} // namespace VXSecretService
