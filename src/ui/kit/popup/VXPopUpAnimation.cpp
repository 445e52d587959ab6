/*
 * Packs two durations and a type number into a value, storing them unchecked.
 */
#include "ui/kit/popup/VXPopUpAnimation.h"

VXPopUpAnimation VXPopUpAnimation::beginDuration(double beginDuration, double endDuration, int animType)
{
    VXPopUpAnimation a;
    a.m_beginDuration = beginDuration;
    a.m_endDuration = endDuration;
    a.m_animType = animType;
    return a;
}
