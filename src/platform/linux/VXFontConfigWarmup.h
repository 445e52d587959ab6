#pragma once
// Loads the session's font configuration (its files and font caches) on a worker thread while
// the toolkit starts, so the window's first text does not wait for it on the main thread. The
// toolkit later finds the configuration loaded and uses that same one.
#include <thread>

class VXFontConfigWarmup
{
public:
    VXFontConfigWarmup();
    ~VXFontConfigWarmup();
    VXFontConfigWarmup(const VXFontConfigWarmup &) = delete;
    VXFontConfigWarmup &operator=(const VXFontConfigWarmup &) = delete;

    // Waits until the configuration is loaded (at once when it already is).
    void finish();

private:
    std::thread m_worker;
};
