#pragma once
// A screenshot backend that records its requests, installed for the life of the scope.
#include "platform/VXScreenCapture.h"

#include <QList>

#include <memory>

class VXRecordingScreenCapture : public VXScreenCapture
{
public:
    void capture(const VXScreenCaptureRequest &request) override { requests << request; }
    QList<VXScreenCaptureRequest> requests;
};

// A recording backend together with the guard that puts it in place.
class VXRecordingScreenCaptureScope
{
public:
    VXRecordingScreenCapture &capture() { return m_capture; }

private:
    VXRecordingScreenCapture m_capture;
    VXScopedBackend<VXScreenCapture> m_guard{m_capture};
};
