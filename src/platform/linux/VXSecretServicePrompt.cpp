/*
 * Shows one prompt of the Secret Service and reports its outcome at most once. run() creates an
 * object that manages its own lifetime, and finish() is the single way out, reached from the
 * Completed signal, from a failed subscription or from an error reply; it disconnects the signal,
 * schedules the deletion and calls done.
 */
#include "platform/linux/VXSecretServicePrompt.h"

#include <QDBusMessage>
#include <QDBusPendingCallWatcher>

namespace {
const QString kPromptInterface = QStringLiteral("org.freedesktop.Secret.Prompt");
}

void VXSecretServicePrompt::run(QDBusConnection bus, const QString &service, const QString &path, Done done)
{
    auto *prompt = new VXSecretServicePrompt(bus, service, path, std::move(done));
    // Subscribed before Prompt is called, so that a prompt which completes at once is not missed.
    if (!bus.connect(service, path, kPromptInterface, QStringLiteral("Completed"), prompt,
                     SLOT(completed(bool, QDBusVariant)))) {
        prompt->finish(QStringLiteral("cannot follow the keyring's prompt"), false, QVariant());
        return;
    }
    // No parent window to name: the service places its prompt itself.
    QDBusMessage show = QDBusMessage::createMethodCall(service, path, kPromptInterface, QStringLiteral("Prompt"));
    show << QString();
    auto *watcher = new QDBusPendingCallWatcher(bus.asyncCall(show), prompt);
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, prompt, [prompt, watcher] {
        watcher->deleteLater();
        // A normal reply says nothing about the user's answer, which comes with Completed; only an
        // error ends the prompt here.
        const QDBusMessage reply = watcher->reply();
        if (reply.type() == QDBusMessage::ErrorMessage)
            prompt->finish(reply.errorName() + QStringLiteral(": ") + reply.errorMessage(), false, QVariant());
    });
}

VXSecretServicePrompt::VXSecretServicePrompt(QDBusConnection bus, const QString &service, const QString &path, Done done)
    : m_bus(bus), m_service(service), m_path(path), m_done(std::move(done))
{
}

void VXSecretServicePrompt::completed(bool dismissed, const QDBusVariant &result)
{
    finish(QString(), dismissed, result.variant());
}

void VXSecretServicePrompt::finish(const QString &error, bool dismissed, const QVariant &result)
{
    // An error reply and the signal can both arrive. The first call empties m_done, so the second
    // does nothing.
    if (!m_done)
        return;
    m_bus.disconnect(m_service, m_path, kPromptInterface, QStringLiteral("Completed"), this,
                     SLOT(completed(bool, QDBusVariant)));
    Done done = std::move(m_done);
    m_done = nullptr;
    deleteLater();
    done(error, dismissed, result);
}
