#pragma once
// The process's one instance of a QObject class, owned by the application object: made on
// first use and destroyed with the application (before it, and in the order made), so that
// nothing of it is left when the process ends. Without an application the instance has no
// owner.
#include <QCoreApplication>
#include <QPointer>

template <typename T, typename Make>
T *VXApplicationSingleton(QPointer<T> &instance, Make make)
{
    if (!instance) {
        instance = make();
        instance->setParent(QCoreApplication::instance());
    }
    return instance.data();
}
