// The shipped `vexlo` used with the keyboard alone (key presses through XTest, no pointer): the
// lower side button given "Open folders" with a path typed into the file dialog, sign-up and
// sign-in, an upload, restore defaults, and every popup closed with Escape. The focus ring is
// checked in the program's geometry dump and left in screenshots in build/test/e2e-shots/keyboard.
#include "support/VXSimulatedMouse.h" // first: before any Qt header

#include "E2EFixture.h" // last: it brings Xlib's macros

namespace {

using e2e::Widget;

class KeyboardE2E : public E2EFixture
{
protected:
    KeyboardE2E() : E2EFixture(QStringLiteral("keyboard")) {}

    void startApp() { launch(appEnvironment()); }

    void press(KeySym sym, int times = 1)
    {
        for (int i = 0; i < times; ++i) {
            m_screen->key(sym);
            vxtest::spin(120);
        }
    }
    void backtab(int times = 1)
    {
        for (int i = 0; i < times; ++i) {
            m_screen->keyWith(XK_Shift_L, XK_Tab);
            vxtest::spin(120);
        }
    }
    // The widget the focus ring is drawn around now.
    std::optional<Widget> ringed() const
    {
        const auto ring = m_screen->named(QStringLiteral("vxFocusRing"));
        if (!ring)
            return std::nullopt;
        std::optional<Widget> best;
        for (const Widget &w : m_screen->widgets()) {
            if (w.name == QLatin1String("vxFocusRing") || w.rect.isEmpty() || !ring->rect.contains(w.rect))
                continue;
            // The largest one inside: the control rather than its label.
            if (!best || w.rect.width() * w.rect.height() > best->rect.width() * best->rect.height())
                best = w;
        }
        return best;
    }
    ::testing::AssertionResult ringOn(const std::function<bool(const Widget &)> &match, const char *what)
    {
        if (m_screen->waitUntil([&] {
                const auto w = ringed();
                return w && match(*w);
            }, 5000))
            return ::testing::AssertionSuccess();
        const auto w = ringed();
        return ::testing::AssertionFailure() << "the ring is not on " << what << " but on "
                                             << qPrintable(w ? w->name + QLatin1Char(' ') + w->text : QStringLiteral("nothing"))
                                             << "; the screen:\n" << qPrintable(m_screen->describe());
    }
    ::testing::AssertionResult ringOnNamed(const char *name)
    {
        return ringOn([&](const Widget &w) { return w.name == QLatin1String(name); }, name);
    }
    ::testing::AssertionResult gone(const QString &cls)
    {
        if (m_screen->waitUntil([&] { return !m_screen->showsClass(cls); }))
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << qPrintable(cls) << " stayed; the screen:\n" << qPrintable(m_screen->describe());
    }
    ::testing::AssertionResult shows(const QString &cls)
    {
        if (m_screen->waitFor([&](const Widget &w) { return (w.cls == cls || w.inside(cls)) && w.alpha > 0.99; }))
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << qPrintable(cls) << " never showed; the screen:\n" << qPrintable(m_screen->describe());
    }
    QString account() const
    {
        const auto label = m_screen->find([](const Widget &w) { return w.path.endsWith(QLatin1String("/loginBtn")); });
        return label ? label->text : QString();
    }
};

TEST_F(KeyboardE2E, EverythingWithTheKeyboardAlone)
{
    const QString folder = m_home + QStringLiteral("/typed folder");
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString hid = addReceiver(8212);
    bool ok = false;
    const QString node = addEventNode(hid, true, &ok);
    ASSERT_TRUE(ok);
    startApp();
    ASSERT_TRUE(m_screen->waitFor([](const Widget &w) { return w.name == QLatin1String("sideDownBtn"); }));
    ASSERT_TRUE(gone(QStringLiteral("VXWelcomeView")));
    ASSERT_TRUE(m_screen->waitUntil([&] { return m_screen->hasWindow("Vexlo"); }));
    ASSERT_TRUE(m_screen->focusWindow("Vexlo"));
    vxtest::spin(300);

    // 1. Tab to the lower side button (chooser, about, sync, account, the wheel, the middle
    // button, the side wheel, the upper side button, the lower one); Enter opens its settings.
    press(XK_Tab);
    for (int i = 0; i < 9 && !ringed().has_value(); ++i)
        press(XK_Tab);
    ASSERT_TRUE(ringOn([](const Widget &) { return true; }, "any control"));
    for (int i = 0; i < 14; ++i) {
        const auto w = ringed();
        if (w && w->name == QLatin1String("sideDownBtn"))
            break;
        press(XK_Tab);
    }
    ASSERT_TRUE(ringOnNamed("sideDownBtn"));
    shot("01-ring-on-spot");
    press(XK_Return);
    ASSERT_TRUE(shows(QStringLiteral("VXMouseSettingView")));
    shot("02-settings-open");

    // 2. Down the list to "Open folders", choose it, Tab to the "+" button, type the path.
    press(XK_Home);
    for (int i = 0; i < 25; ++i) {
        const auto w = ringed();
        if (w && (w->text == QLatin1String("Open folders") ||
                  m_screen->find([&](const Widget &c) { return c.text == QLatin1String("Open folders") && w->rect.contains(c.rect); })))
            break;
        press(XK_Down);
    }
    ASSERT_TRUE(ringOn([&](const Widget &w) {
        return m_screen->find([&](const Widget &c) { return c.text == QLatin1String("Open folders") && w.rect.contains(c.rect); })
            .has_value();
    }, "the Open folders row"));
    shot("03-ring-on-row");
    press(XK_space);
    ASSERT_TRUE(m_screen->waitFor([](const Widget &w) { return w.name == QLatin1String("openBtn") && w.alpha > 0.99; }));
    for (int i = 0; i < 6 && !(ringed() && ringed()->name == QLatin1String("openBtn")); ++i)
        press(XK_Tab);
    ASSERT_TRUE(ringOnNamed("openBtn"));
    shot("04-ring-on-open-button");
    press(XK_Return);
    ASSERT_TRUE(m_screen->waitFor([](const Widget &w) { return w.name == QLatin1String("fileNameEdit"); }))
        << qPrintable(m_screen->describe());
    vxtest::spin(500);
    m_screen->selectAllAndType(folder);
    vxtest::spin(300);
    shot("05-path-typed");
    for (int i = 0; i < 3 && m_screen->named(QStringLiteral("fileNameEdit")); ++i) {
        press(XK_Return);
        m_screen->waitUntil([&] { return !m_screen->named(QStringLiteral("fileNameEdit")); }, 3000);
    }
    ASSERT_FALSE(m_screen->named(QStringLiteral("fileNameEdit"))) << "the file dialog stayed";
    ASSERT_TRUE(m_screen->focusWindow("Vexlo"));
    ASSERT_TRUE(m_screen->waitUntil([&] {
        return m_screen->find([&](const Widget &w) { return w.text == folder; }).has_value();
    })) << qPrintable(m_screen->describe());
    press(XK_Escape);
    ASSERT_TRUE(gone(QStringLiteral("VXMouseSettingView")));
    ASSERT_TRUE(ringOnNamed("sideDownBtn"));
    shot("06-back-on-spot");

    // 3. Sign up: back to the account button, the sign-up tab, four fields, Enter.
    const QString email = QStringLiteral("kim.keys@example.com");
    const QString password = QStringLiteral("keys only 1");
    backtab(5);
    ASSERT_TRUE(ringOnNamed("loginBtn"));
    press(XK_Return);
    ASSERT_TRUE(shows(QStringLiteral("VXLoginView")));
    backtab(1); // from the e-mail field to the sign-up tab
    ASSERT_TRUE(ringOnNamed("registerBtn"));
    press(XK_Return);
    press(XK_Tab);
    for (const QString &text : {QStringLiteral("Kim"), email, password, password}) {
        m_screen->type(text);
        press(XK_Tab);
    }
    backtab(1);
    shot("07-sign-up");
    press(XK_Return);
    ASSERT_TRUE(gone(QStringLiteral("VXLoginView")));
    ASSERT_TRUE(m_screen->waitUntil([&] { return account() == QLatin1String("Kim"); })) << qPrintable(account());
    ASSERT_TRUE(ringOnNamed("loginBtn"));

    // 4. The account page, Escape; sign-in is shown by the sign-up (the token is kept).
    press(XK_Return);
    ASSERT_TRUE(shows(QStringLiteral("VXUserInfoView")));
    shot("08-account-page");
    press(XK_Escape);
    ASSERT_TRUE(gone(QStringLiteral("VXUserInfoView")));

    // 5. Upload through the sync menu.
    backtab(1);
    ASSERT_TRUE(ringOnNamed("syncBtn"));
    press(XK_Return);
    ASSERT_TRUE(shows(QStringLiteral("VXSyncMenu")));
    press(XK_Return); // its first control: upload
    ASSERT_TRUE(m_screen->waitForText(QStringLiteral("Upload completed."))) << qPrintable(m_screen->describe());
    shot("09-uploaded");
    if (m_screen->showsClass(QStringLiteral("VXSyncMenu")))
        press(XK_Escape);
    ASSERT_TRUE(gone(QStringLiteral("VXSyncMenu")));

    // 6. Restore defaults: the strip's first button, the confirmation's OK.
    ASSERT_TRUE(m_screen->focusWindow("Vexlo"));
    for (int i = 0; i < 14 && !(ringed() && ringed()->name == QLatin1String("restoreDefaultBtn")); ++i)
        press(XK_Tab);
    ASSERT_TRUE(ringOnNamed("restoreDefaultBtn"));
    press(XK_Return);
    ASSERT_TRUE(m_screen->waitForText(QStringLiteral("OK")));
    press(XK_Tab);
    ASSERT_TRUE(ringOn([](const Widget &w) { return w.text == QLatin1String("OK"); }, "OK"));
    shot("10-reset-confirmation");
    press(XK_Return);
    ASSERT_TRUE(m_screen->waitUntil([&] { return !m_screen->find([&](const Widget &w) { return w.text == folder; }); }));

    // 7. Every other popup closes with Escape: about, pairing.
    for (const char *name : {"aboutBtn", "driverBtn"}) {
        for (int i = 0; i < 14 && !(ringed() && ringed()->name == QLatin1String(name)); ++i)
            press(XK_Tab);
        ASSERT_TRUE(ringOnNamed(name));
        press(XK_Return);
        vxtest::spin(600);
        shot(qstrcmp(name, "aboutBtn") == 0 ? "11-about" : "12-pairing");
        press(XK_Escape);
        ASSERT_TRUE(gone(QStringLiteral("VXPopUpContentView")));
        ASSERT_TRUE(ringOnNamed(name));
    }
}

} // namespace
