/*
 * Registers the factories that VXBackend uses to make the platform backends, and chooses between
 * X11 and other implementations where the session matters. VXInstallSessionBackends() builds no
 * backend itself: the session checks sit inside the factories and run when a factory is called.
 * Three helper functions hold the choices for posting events, tapping the mouse and capturing
 * keys; most of the other factories build one fixed class.
 */
#include "platform/linux/VXSessionBackends.h"

#include "platform/VXActiveAppSource.h"
#include "platform/VXAgentSwitch.h"
#include "platform/VXCredentialStore.h"
#include "platform/VXDesktopEntries.h"
#include "platform/VXEventPoster.h"
#include "platform/VXHIDManager.h"
#include "platform/VXInputAccess.h"
#include "platform/VXInterruptWatch.h"
#include "platform/VXKeyCapture.h"
#include "platform/VXKeyLookup.h"
#include "platform/VXMouseEventTap.h"
#include "platform/VXReceiverLink.h"
#include "platform/VXRunningApps.h"
#include "platform/VXScreenCapture.h"
#include "platform/VXSessionInfo.h"
#include "platform/VXUserNotifier.h"
#include "platform/VXWorkspace.h"
#include "platform/linux/VXActiveAppBackends.h"
#include "platform/linux/VXAppKeyCapture.h"
#include "platform/linux/VXDBusUserNotifier.h"
#include "platform/linux/VXDesktopEnvironment.h"
#include "platform/linux/VXEvdevMouseTap.h"
#include "platform/linux/VXLibusbReceiverLink.h"
#include "platform/linux/VXLinuxAgentSwitch.h"
#include "platform/linux/VXLinuxInputAccess.h"
#include "platform/linux/VXLinuxKeyLookup.h"
#include "platform/linux/VXLinuxScreenCapture.h"
#include "platform/linux/VXLinuxSessionInfo.h"
#include "platform/linux/VXLinuxWorkspace.h"
#include "platform/linux/VXProcRunningApps.h"
#include "platform/linux/VXSecretServiceCredentialStore.h"
#include "platform/linux/VXSignalInterruptWatch.h"
#include "platform/linux/VXUdevHIDManager.h"
#include "platform/linux/VXUinputEventPoster.h"
#include "platform/linux/VXX11Connection.h"
#include "platform/linux/VXX11KeyCapture.h"
#include "platform/linux/VXX11MouseTap.h"
#include "platform/linux/VXXTestEventPoster.h"
#include "platform/linux/VXXdgDesktopEntries.h"

namespace {

// Tries two ways of posting events in an order set by the session, and takes the second when the
// first gives null. On Wayland with an XWayland display, XTest is opened only if uinput gave
// nothing; on X11 the order is reversed. The result is null when neither opens.
std::shared_ptr<VXEventPoster> sessionEventPoster()
{
    const VXDesktop desktop = VXCurrentDesktop();
    // On Wayland, X11 events reach only XWayland clients: the virtual device comes first there.
    std::shared_ptr<VXEventPoster> poster;
    if (VXIsWaylandSession()) {
        poster = VXUinputEventPoster::open(desktop);
        // XTest needs a display to connect to, so on Wayland without XWayland the virtual device
        // is the only candidate.
        if (!poster && VXHasX11Display())
            poster = VXXTestEventPoster::open(desktop);
    } else {
        // This branch also covers a session with neither Wayland nor an X11 display; XTest is then
        // skipped and uinput is tried directly.
        if (VXHasX11Display())
            poster = VXXTestEventPoster::open(desktop);
        if (!poster)
            poster = VXUinputEventPoster::open(desktop);
    }
    // Without either, each performer says so in its own Debug line.
    return poster;
}

// The session alone decides here, with no fallback: if the chosen tap cannot be created, the other
// is not tried and the caller gets what create() returned.
std::unique_ptr<VXMouseEventTap> sessionMouseTap(VXMouseEventTap::Callback callback)
{
    if (VXX11Connection::isX11Session())
        return VXX11MouseTap::create(std::move(callback));
    return VXEvdevMouseTap::create(std::move(callback));
}

// Prefers the X11 capture in an X11 session; other sessions, and an X11 one where that capture
// cannot be made, get VXAppKeyCapture, so the result is never null.
std::unique_ptr<VXKeyCapture> sessionKeyCapture(VXKeyCapture::Callback callback)
{
    if (VXX11Connection::isX11Session()) {
        // The callback is copied here, not moved, because VXAppKeyCapture still needs it when
        // create() returns null.
        if (auto x11 = VXX11KeyCapture::create(callback))
            return x11;
    }
    return std::make_unique<VXAppKeyCapture>(std::move(callback));
}

} // namespace

// The lambdas that build a class name the interface as their return type, so the pointer to the
// concrete class is converted on return. Factories returning a unique_ptr give the caller sole
// ownership of the object.
void VXInstallSessionBackends()
{
    VXBackend<VXEventPoster>::registerFactory(&sessionEventPoster);
    VXBackend<VXWorkspace>::registerFactory([]() -> std::shared_ptr<VXWorkspace> {
        // The second argument is true only for an X11 display outside Wayland. Under XWayland a
        // display exists, but the argument is still false.
        return std::make_shared<VXLinuxWorkspace>(VXCurrentDesktop(), VXHasX11Display() && !VXIsWaylandSession());
    });
    VXBackend<VXScreenCapture>::registerFactory([]() -> std::shared_ptr<VXScreenCapture> {
        return std::make_shared<VXLinuxScreenCapture>();
    });
    VXBackend<VXCredentialStore>::registerFactory([]() -> std::shared_ptr<VXCredentialStore> {
        // Built with the default argument, so the application's secrets are kept under
        // kDefaultService.
        return std::make_shared<VXSecretServiceCredentialStore>();
    });
    VXBackend<VXUserNotifier>::registerFactory([]() -> std::shared_ptr<VXUserNotifier> {
        return std::make_shared<VXDBusUserNotifier>();
    });
    VXBackend<VXInputAccess>::registerFactory([]() -> std::shared_ptr<VXInputAccess> {
        return std::make_shared<VXLinuxInputAccess>();
    });
    VXBackend<VXHIDManager>::registerFactory([]() -> std::unique_ptr<VXHIDManager> {
        return std::make_unique<VXUdevHIDManager>();
    });
    VXBackend<VXMouseEventTap>::registerFactory(&sessionMouseTap);
    VXBackend<VXKeyCapture>::registerFactory(&sessionKeyCapture);
    // The choice of source is left to VXMakeActiveAppSource(), and its result is passed on as it
    // is.
    VXBackend<VXActiveAppSource>::registerFactory([]() { return VXMakeActiveAppSource(); });
    VXBackend<VXDesktopEntries>::registerFactory([]() -> std::shared_ptr<VXDesktopEntries> {
        return std::make_shared<VXXdgDesktopEntries>();
    });
    VXBackend<VXRunningApps>::registerFactory([]() -> std::shared_ptr<VXRunningApps> {
        return std::make_shared<VXProcRunningApps>();
    });
    VXBackend<VXInterruptWatch>::registerFactory([](std::function<void()> onInterrupt) -> std::unique_ptr<VXInterruptWatch> {
        // The watch installs its handlers in its constructor, so calling this factory already
        // changes what SIGINT and SIGTERM do.
        return std::make_unique<VXSignalInterruptWatch>(std::move(onInterrupt));
    });
    VXBackend<VXKeyLookup>::registerFactory([]() -> std::shared_ptr<VXKeyLookup> {
        return std::make_shared<VXLinuxKeyLookup>();
    });
    VXBackend<VXAgentSwitch>::registerFactory([]() -> std::shared_ptr<VXAgentSwitch> {
        return std::make_shared<VXLinuxAgentSwitch>();
    });
    VXBackend<VXSessionInfo>::registerFactory([]() -> std::shared_ptr<VXSessionInfo> {
        return std::make_shared<VXLinuxSessionInfo>();
    });
    VXBackend<VXReceiverLink>::registerFactory([]() -> std::unique_ptr<VXReceiverLink> {
        return std::make_unique<VXLibusbReceiverLink>();
    });
}
