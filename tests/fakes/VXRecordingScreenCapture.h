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

class VXRecordingScreenCaptureScope
{
public:
    VXRecordingScreenCaptureScope() : m_capture(std::make_shared<VXRecordingScreenCapture>())
    {
        VXScreenCapture::setCurrentForTesting(m_capture);
    }
    ~VXRecordingScreenCaptureScope() { VXScreenCapture::resetCurrentForTesting(); }
    VXRecordingScreenCapture &capture() { return *m_capture; }

private:
    std::shared_ptr<VXRecordingScreenCapture> m_capture;
};
