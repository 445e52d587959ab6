#pragma once
// Screenshots through the XDG desktop portal (interactive for a window or an area), else
// through an installed screenshot tool run with an argument vector. The picture lands in a
// file first; it is then moved to the requested file (never over an existing one) or put on
// the clipboard.
#include "platform/VXScreenCapture.h"

#include <QStringList>

class VXLinuxScreenCapture : public VXScreenCapture
{
public:
    struct Options {
        bool usePortal = true;
        // Where to look for tools; empty for PATH.
        QStringList toolSearchPaths;
    };
    VXLinuxScreenCapture() = default;
    explicit VXLinuxScreenCapture(Options options) : m_options(std::move(options)) {}

    void capture(const VXScreenCaptureRequest &request) override;

private:
    Options m_options;
};
