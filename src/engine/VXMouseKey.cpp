#include "engine/VXMouseKey.h"

namespace {
double g_quietTime = 0.7;
}

VXMouseKey *VXMouseKey::mouseKeyWith(quint16 type, qint8 event)
{
    auto *key = new VXMouseKey();
    key->setType(type);
    key->setEvent(event);
    return key;
}

void VXMouseKey::dealMouseKeyEvent()
{
    handleClick(nullptr);
}

void VXMouseKey::handleClick(VXMouseKeyModel *)
{
}

double VXMouseKey::appNavQuietTime()
{
    return g_quietTime;
}

void VXMouseKey::setAppNavQuietTime(double seconds)
{
    g_quietTime = seconds;
}
