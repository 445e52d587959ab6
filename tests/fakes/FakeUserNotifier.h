/*
 * Keeps each delivered notification in a list unless the delegate declines to present it, and
 * activate() hands one back to the delegate as a click would. Without a delegate everything is
 * kept and a click does nothing.
 */
#pragma once
// Records delivered notifications; a test clicks one with activate().
#include "platform/VXUserNotifier.h"

#include <QList>

class FakeUserNotifier : public VXUserNotifier
{
public:
    void setDelegate(VXUserNotifierDelegate *delegate) override { this->delegate = delegate; }
    void deliverNotification(const VXUserNotification &notification) override
    {
        if (delegate && !delegate->shouldPresentNotification(notification))
            return;
        delivered.append(notification);
    }
    void activate(int index = 0)
    {
        if (delegate && index < delivered.size())
            delegate->didActivateNotification(delivered[index]);
    }

    VXUserNotifierDelegate *delegate = nullptr;
    QList<VXUserNotification> delivered;
};
