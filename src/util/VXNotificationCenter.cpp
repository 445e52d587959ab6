/*
 * Delivers named notifications through one shared Qt signal: each connected observer sees every
 * posting and its lambda compares the name.
 */
#include "util/VXNotificationCenter.h"

VXNotificationCenter *VXNotificationCenter::defaultCenter()
{
    static VXNotificationCenter center;
    return &center;
}

QMetaObject::Connection VXNotificationCenter::addObserver(QObject *observer, const QString &name,
                                                          std::function<void()> block)
{
    // Direct: delivered on the posting thread, as the observers expect.
    return connect(this, &VXNotificationCenter::notificationPosted, observer,
                   [name, block = std::move(block)](const QString &posted) {
                       if (posted == name && block)
                           block();
                   },
                   Qt::DirectConnection);
}
