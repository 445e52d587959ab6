#pragma once
// One prompt of the Secret Service (unlock, make a keyring, delete): shows it and waits for its
// Completed signal, which is taken from the service's own bus name only.
#include <QDBusConnection>
#include <QDBusVariant>
#include <QObject>
#include <QString>
#include <QVariant>

#include <functional>

class VXSecretServicePrompt : public QObject
{
    Q_OBJECT
public:
    // error is empty when the prompt completed; result is what the prompt made, if anything.
    using Done = std::function<void(const QString &error, bool dismissed, const QVariant &result)>;
    static void run(QDBusConnection bus, const QString &service, const QString &path, Done done);

private Q_SLOTS:
    void completed(bool dismissed, const QDBusVariant &result);

private:
    VXSecretServicePrompt(QDBusConnection bus, const QString &service, const QString &path, Done done);
    void finish(const QString &error, bool dismissed, const QVariant &result);

    QDBusConnection m_bus;
    QString m_service;
    QString m_path;
    Done m_done;
};
