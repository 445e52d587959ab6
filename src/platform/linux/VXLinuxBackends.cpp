#include "platform/linux/VXLinuxBackends.h"

#include "platform/VXEventPoster.h"
#include "platform/VXScreenCapture.h"
#include "platform/VXWorkspace.h"

std::shared_ptr<VXEventPoster> VXCreateSessionEventPoster() { return nullptr; }
std::shared_ptr<VXWorkspace> VXCreateSessionWorkspace() { return nullptr; }
std::shared_ptr<VXScreenCapture> VXCreateSessionScreenCapture() { return nullptr; }
