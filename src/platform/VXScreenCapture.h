#pragma once
// Screenshots of the whole screen, a window or an area chosen by the user, saved to a file or
// put on the clipboard. Starting one returns at once; the capture finishes in the background
// (the user may still be choosing) and its failures are only logged.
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

    static VXScreenCapture *current();
    static void setCurrentForTesting(std::shared_ptr<VXScreenCapture> capture);
    static void resetCurrentForTesting();
};
