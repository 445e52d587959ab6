#include "platform/linux/VXLinuxBackends.h"

#include "platform/linux/VXDesktopEnvironment.h"
#include "platform/linux/VXLinuxScreenCapture.h"
#include "platform/linux/VXLinuxWorkspace.h"
#include "platform/linux/VXUinputEventPoster.h"
#include "platform/linux/VXXTestEventPoster.h"

std::shared_ptr<VXEventPoster> VXCreateSessionEventPoster()
{
    const VXDesktop desktop = VXCurrentDesktop();
    // On Wayland, X11 events reach only XWayland clients: the virtual device comes first there.
    std::shared_ptr<VXEventPoster> poster;
    if (VXIsWaylandSession()) {
        poster = VXUinputEventPoster::open(desktop);
        if (!poster && VXHasX11Display())
            poster = VXXTestEventPoster::open(desktop);
    } else {
        if (VXHasX11Display())
            poster = VXXTestEventPoster::open(desktop);
        if (!poster)
            poster = VXUinputEventPoster::open(desktop);
    }
    // Without either, each performer says so in its own Debug line.
    return poster;
}

std::shared_ptr<VXWorkspace> VXCreateSessionWorkspace()
{
    return std::make_shared<VXLinuxWorkspace>(VXCurrentDesktop(), VXHasX11Display() && !VXIsWaylandSession());
}

std::shared_ptr<VXScreenCapture> VXCreateSessionScreenCapture()
{
    return std::make_shared<VXLinuxScreenCapture>();
}
