#pragma once
// Desktop notifications: deliver a notification with a title and a text; the delegate decides
// whether it is presented and hears when the user clicks it.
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

    // The desktop's notifier (or the one a test installed).
    static VXUserNotifier *defaultUserNotifier();
    // Tests: replaces the default notifier (nullptr restores the desktop's); not owned.
    static void setDefaultUserNotifier(VXUserNotifier *notifier);
};
