/*
 * Picks the key capture: a registered factory decides alone, even when it returns null; otherwise
 * an X11 session tries its own capture before the application-level one.
 */
#include "platform/VXKeyCapture.h"

#include "platform/linux/VXAppKeyCapture.h"
#include "platform/linux/VXX11Connection.h"
#include "platform/linux/VXX11KeyCapture.h"

namespace {
VXKeyCapture::Factory &factory()
{
    static VXKeyCapture::Factory f;
    return f;
}
} // namespace

std::unique_ptr<VXKeyCapture> VXKeyCapture::create(Callback callback)
{
    if (factory())
        return factory()(std::move(callback));
    if (VXX11Connection::isX11Session()) {
        // The callback is copied here, since the fallback below still needs it when this returns
        // null.
        if (auto x11 = VXX11KeyCapture::create(callback))
            return x11;
    }
    return std::make_unique<VXAppKeyCapture>(std::move(callback));
}

void VXKeyCapture::setFactory(Factory f)
{
    factory() = std::move(f);
}
