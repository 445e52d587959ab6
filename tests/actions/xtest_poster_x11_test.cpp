// The XTest backend for real: performers post through it on the test display, and a client of
// our own observes the raw input with XInput 2.
#include "actions/VXAction.h"
#include "model/VXActionKeys.h"
#include "platform/linux/VXXTestEventPoster.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QList>

#include <X11/XF86keysym.h>
#include <X11/Xlib.h>
#include <X11/extensions/XInput2.h>
#include <X11/keysym.h>

namespace {

struct RawEvent {
    int type;   // XI_RawKeyPress, XI_RawKeyRelease, XI_RawButtonPress, XI_RawButtonRelease
    int detail; // keycode or button
    bool operator==(const RawEvent &) const = default;
};

std::ostream &operator<<(std::ostream &os, const RawEvent &e) { return os << '{' << e.type << ',' << e.detail << '}'; }

// A client of the display that records every raw key and button event.
class RawObserver
{
public:
    RawObserver()
    {
        m_display = XOpenDisplay(nullptr);
        if (!m_display)
            return;
        int event = 0, error = 0;
        if (!XQueryExtension(m_display, "XInputExtension", &m_opcode, &event, &error))
            return;
        int major = 2, minor = 0;
        if (XIQueryVersion(m_display, &major, &minor) != Success)
            return;
        unsigned char bits[XIMaskLen(XI_LASTEVENT)] = {};
        XISetMask(bits, XI_RawKeyPress);
        XISetMask(bits, XI_RawKeyRelease);
        XISetMask(bits, XI_RawButtonPress);
        XISetMask(bits, XI_RawButtonRelease);
        XIEventMask mask{XIAllMasterDevices, sizeof(bits), bits};
        XISelectEvents(m_display, DefaultRootWindow(m_display), &mask, 1);
        XSync(m_display, False);
        m_ready = true;
    }
    ~RawObserver()
    {
        if (m_display)
            XCloseDisplay(m_display);
    }
    bool ready() const { return m_ready; }
    KeyCode keycode(KeySym sym) const { return XKeysymToKeycode(m_display, sym); }

    // Reads raw events until the expected ones have arrived in order (other clients of the
    // shared display may post in between) or two seconds passed; true when they all arrived.
    bool sees(const QList<RawEvent> &expected)
    {
        int matched = 0;
        QElapsedTimer t;
        t.start();
        while (matched < expected.size() && t.elapsed() < 2000) {
            XSync(m_display, False);
            while (XPending(m_display)) {
                XEvent ev;
                XNextEvent(m_display, &ev);
                if (ev.xcookie.type == GenericEvent && ev.xcookie.extension == m_opcode
                    && XGetEventData(m_display, &ev.xcookie)) {
                    const auto *raw = static_cast<XIRawEvent *>(ev.xcookie.data);
                    const RawEvent seen{ev.xcookie.evtype, raw->detail};
                    m_seen << seen;
                    if (matched < expected.size() && seen == expected[matched])
                        ++matched;
                    XFreeEventData(m_display, &ev.xcookie);
                }
            }
        }
        return matched == expected.size();
    }
    QList<RawEvent> seen() const { return m_seen; }

private:
    Display *m_display = nullptr;
    int m_opcode = 0;
    bool m_ready = false;
    QList<RawEvent> m_seen;
};

class XTestPoster : public testing::Test
{
protected:
    void SetUp() override
    {
        if (qEnvironmentVariableIsEmpty("DISPLAY"))
            GTEST_SKIP() << "needs an X display (run through scripts/test)";
        poster = VXXTestEventPoster::open(VXDesktop::Generic);
        ASSERT_TRUE(poster) << "the display has no XTEST";
        ASSERT_TRUE(observer.ready()) << "the display has no XInput 2";
        guard.emplace(poster);
    }

    std::shared_ptr<VXXTestEventPoster> poster;
    RawObserver observer;
    std::optional<VXScopedBackend<VXEventPoster>> guard;
};

TEST_F(XTestPoster, KeyChordArrivesWithItsModifiersHeld)
{
    VXAction::getKeyBoardAction(kActionKeyBoardCombination)(quint16(0), quint64(0x100000 | 0x20000)); // Super-Shift-A
    const int shift = observer.keycode(XK_Shift_L), super = observer.keycode(XK_Super_L), a = observer.keycode(XK_a);
    const QList<RawEvent> expected = {
        {XI_RawKeyPress, shift},   {XI_RawKeyPress, super},     {XI_RawKeyPress, a},
        {XI_RawKeyRelease, a},     {XI_RawKeyRelease, super},   {XI_RawKeyRelease, shift},
    };
    EXPECT_TRUE(observer.sees(expected)) << testing::PrintToString(observer.seen());
}

TEST_F(XTestPoster, MediaKeyArrivesAsItsXF86Key)
{
    VXAction::getSystemAction(kActionSoundUp)(quint16(0));
    const int volumeUp = observer.keycode(XF86XK_AudioRaiseVolume);
    ASSERT_NE(volumeUp, 0);
    const QList<RawEvent> expected = {{XI_RawKeyPress, volumeUp}, {XI_RawKeyRelease, volumeUp}};
    EXPECT_TRUE(observer.sees(expected)) << testing::PrintToString(observer.seen());
}

TEST_F(XTestPoster, ClicksArriveAtThePointer)
{
    VXAction::getMouseClickAction(kActionMouseChick)(QString(kMouseChickLeftKey));
    const QList<RawEvent> left = {{XI_RawButtonPress, 1}, {XI_RawButtonRelease, 1}};
    EXPECT_TRUE(observer.sees(left)) << testing::PrintToString(observer.seen());

    VXAction::getMouseClickAction(kActionMouseChick)(QString(kMouseChickRightKey));
    const QList<RawEvent> right = {{XI_RawButtonPress, 3}, {XI_RawButtonRelease, 3}};
    EXPECT_TRUE(observer.sees(right)) << testing::PrintToString(observer.seen());

    VXAction::getMouseClickAction(kActionMouseChick)(QString(kMouseChickLeftTripleKey));
    EXPECT_TRUE(observer.sees(left + left + left)) << testing::PrintToString(observer.seen());
}

TEST_F(XTestPoster, BackAndTheSwitcherUseTheirLinuxKeys)
{
    VXAction::getKeyBoardAction(kActionBack)(0, 0);
    const int back = observer.keycode(XF86XK_Back);
    ASSERT_NE(back, 0);
    EXPECT_TRUE(observer.sees({{XI_RawKeyPress, back}, {XI_RawKeyRelease, back}})) << testing::PrintToString(observer.seen());

    VXKeyBoardActions *group = VXAction::getAction(kActionAppNavKey).keyBoardGroup();
    group->appNavBegin()(0, 0);
    group->appNavEnd()(0, 0);
    const int alt = observer.keycode(XK_Alt_L), tab = observer.keycode(XK_Tab);
    const QList<RawEvent> expected = {
        {XI_RawKeyPress, alt}, {XI_RawKeyPress, tab}, {XI_RawKeyRelease, tab}, {XI_RawKeyRelease, alt}};
    EXPECT_TRUE(observer.sees(expected)) << testing::PrintToString(observer.seen());
}

} // namespace
