#pragma once
// Screenshots of the whole screen, a window or an area chosen by the user, saved to a file or
// put on the clipboard. Starting one returns at once; the capture finishes in the background
// (the user may still be choosing) and its failures are only logged.
#include "platform/VXBackend.h"

#include <QString>

#include <memory>

enum class VXScreenCaptureArea { FullScreen, Window, Area };

struct VXScreenCaptureRequest {
    VXScreenCaptureArea area = VXScreenCaptureArea::FullScreen;
    // The PNG file to write; empty for the clipboard.
    QString filePath;
    bool toClipboard() const { return filePath.isEmpty(); }
    bool operator==(const VXScreenCaptureRequest &) const = default;
};

class VXScreenCapture
{
public:
    virtual ~VXScreenCapture() = default;
    virtual void capture(const VXScreenCaptureRequest &request) = 0;

    using Factory = std::function<std::shared_ptr<VXScreenCapture>()>;
    // The session's backend; null when it offers none.
    static VXScreenCapture *current() { return VXBackend<VXScreenCapture>::shared(); }
};
