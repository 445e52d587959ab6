#pragma once
// The factories that pick this session's real backends (each may return null when the
// session offers none).
#include <memory>

class VXEventPoster;
class VXWorkspace;
class VXScreenCapture;

std::shared_ptr<VXEventPoster> VXCreateSessionEventPoster();
std::shared_ptr<VXWorkspace> VXCreateSessionWorkspace();
std::shared_ptr<VXScreenCapture> VXCreateSessionScreenCapture();
