#include "platform/linux/VXFontConfigWarmup.h"

#include <fontconfig/fontconfig.h>

// FcInit is safe from any thread: when two load at once, the first to finish is kept.
VXFontConfigWarmup::VXFontConfigWarmup() : m_worker([] { FcInit(); }) {}

VXFontConfigWarmup::~VXFontConfigWarmup()
{
    finish();
}

void VXFontConfigWarmup::finish()
{
    if (m_worker.joinable())
        m_worker.join();
}
