// The application tracker's rules with a fake source of activations.
#include "engine/VXActivateListener.h"
#include "fakes/VXFakeEngineDevices.h"
#include "util/VXLog.h"

#include <gtest/gtest.h>

namespace {

class TestActivateListener : public VXActivateListener
{
public:
    TestActivateListener() = default;
};

TEST(ActivateListenerTest, EachStartAddsARegistration)
{
    VXScopedBackend<VXActiveAppSource> sources{VXFakeActiveAppSource::factory()};
    TestActivateListener listener;
    listener.startListener();
    listener.startListener();
    EXPECT_EQ(VXFakeActiveAppSource::live.size(), 2);
    EXPECT_EQ(listener.activateBundleID(), "kAppNameAllKey");

    VXLogSetMask(VXLogActive);
    testing::internal::CaptureStdout();
    VXFakeActiveAppSource::activate("org.vexlo.Vexlo", "Vexlo"); // this application itself
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(listener.activateBundleID(), "org.vexlo.Vexlo");
    size_t count = 0;
    for (size_t at = out.find("[Active] App:Vexlo BundleID:org.vexlo.Vexlo"); at != std::string::npos;
         at = out.find("[Active] App:Vexlo", at + 1))
        ++count;
    EXPECT_EQ(count, 2u) << out;

    // Starting again goes back to all applications until the next activation.
    listener.startListener();
    EXPECT_EQ(listener.activateBundleID(), "kAppNameAllKey");
    VXLogSetMask(0);
}

} // namespace
