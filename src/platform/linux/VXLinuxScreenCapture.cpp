/*
 * Gives every capture request a job object of its own, built from the stored options.
 */
#include "platform/linux/VXLinuxScreenCapture.h"

#include "platform/linux/VXScreenCaptureJob.h"

void VXLinuxScreenCapture::capture(const VXScreenCaptureRequest &request)
{
    auto *job = new VXScreenCaptureJob(request, m_options.usePortal, m_options.toolSearchPaths);
    job->start();
}
