/*
 * Creates the single sender and emits its signal for each post.
 */
#include "ui/services/VXLogoutNotification.h"

VXLogoutNotification *VXLogoutNotification::defaultCenter()
{
    static auto *center = new VXLogoutNotification();
    return center;
}

void VXLogoutNotification::post()
{
    Q_EMIT defaultCenter()->posted();
}
