#pragma once
// Desktop notifications: deliver a notification with a title and a text; the delegate decides
// whether it is presented and hears when the user clicks it.
#include "platform/VXBackend.h"

#include <QString>

struct VXUserNotification {
    QString title;
    QString informativeText;
    // Whether an extra action button is offered; clicking the notification itself always
    // activates it.
    bool hasActionButton = true;
};

class VXUserNotifierDelegate
{
public:
    virtual ~VXUserNotifierDelegate() = default;
    virtual bool shouldPresentNotification(const VXUserNotification &notification) = 0;
    virtual void didActivateNotification(const VXUserNotification &notification) = 0;
};

class VXUserNotifier
{
public:
    virtual ~VXUserNotifier() = default;
    // The delegate is not owned; it must outlive the notifier's use.
    virtual void setDelegate(VXUserNotifierDelegate *delegate) = 0;
    virtual void deliverNotification(const VXUserNotification &notification) = 0;

    using Factory = std::function<std::shared_ptr<VXUserNotifier>()>;
    // The desktop's notifier; null when the session has none.
    static VXUserNotifier *defaultUserNotifier() { return VXBackend<VXUserNotifier>::shared(); }
};
