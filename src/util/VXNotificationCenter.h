#pragma once
// The process's default notification centre: named notifications without an object, delivered
// at once to every observer on the posting thread (the account screens post the sign-out).
#include <QObject>
#include <QString>

#include <functional>

inline constexpr char VXLogoutNotification[] = "VXLogoutNotification";

class VXNotificationCenter : public QObject
{
    Q_OBJECT
public:
    static VXNotificationCenter *defaultCenter();

    void postNotificationName(const QString &name) { Q_EMIT notificationPosted(name); }

    // Runs the block for every notification of that name until the observer is destroyed.
    QMetaObject::Connection addObserver(QObject *observer, const QString &name, std::function<void()> block);

Q_SIGNALS:
    void notificationPosted(const QString &name);

private:
    VXNotificationCenter() = default;
};
