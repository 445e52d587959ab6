// The main window on a real X display: presses in the top strip (and the resize corner) while
// a popup covers the content, with the pointer driven through XTest; and the real program
// ending with status 0 when its window is closed as a window manager closes it.
#include "app/VXWindow.h"
#include "support/TestSupport.h"
#include "ui/kit/controls/VXButton.h"
#include "ui/kit/popup/VXPopUpBaseView.h"
#include "ui/kit/popup/VXPopUpManager.h"
#include "ui/kit/VXModel.h"

#include <QApplication>
#include <QMouseEvent>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <X11/Xatom.h>
#include "e2e/E2EDriver.h" // Xlib and XTest, then their clashing macros undone

namespace windowtest {
// A popup over the whole window with a button and a bare area in the top strip.
class VXStripPopUpViewModel : public VXModel
{
    Q_OBJECT
};
class PressPad : public QWidget
{
    Q_OBJECT
public:
    using QWidget::QWidget;
    QStringList events;

protected:
    void mousePressEvent(QMouseEvent *) override { events << "press"; }
    void mouseReleaseEvent(QMouseEvent *) override { events << "release"; }
};
class VXStripPopUpView : public VXPopUpBaseView
{
    Q_OBJECT
public:
    VXStripPopUpView()
    {
        button = new VXButton(QStringLiteral("Back"), this);
        button->setGeometry(100, 2, 80, 16);
        pad = new PressPad(this);
        pad->setGeometry(300, 0, 200, 20);
    }
    QSizeF viewSize() const override { return QSizeF(1000, 700); }
    QPointF popUpPositioning() const override { return QPointF(0, 0); }
    VXButton *button = nullptr;
    PressPad *pad = nullptr;
};
} // namespace windowtest

namespace {

using namespace windowtest;

[[maybe_unused]] const bool kOnX11 = [] {
    if (!qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "xcb");
    return true;
}();

bool onX11()
{
    return !qEnvironmentVariableIsEmpty("DISPLAY") && QGuiApplication::platformName() == QLatin1String("xcb");
}

class RecordingWindow : public VXWindow
{
public:
    RecordingWindow() : VXWindow(nullptr, false) {}
    QList<bool> handedOver; // true: resize
protected:
    bool handleMoveOrResize(bool resize) override
    {
        handedOver << resize;
        return true;
    }
};

struct Pointer
{
    Display *dpy = XOpenDisplay(nullptr);
    ~Pointer()
    {
        if (dpy)
            XCloseDisplay(dpy);
    }
    void moveTo(QPoint global)
    {
        XTestFakeMotionEvent(dpy, -1, global.x(), global.y(), CurrentTime);
        XFlush(dpy);
        vxtest::spin(40);
    }
    void button(bool down)
    {
        XTestFakeButtonEvent(dpy, 1, down ? True : False, CurrentTime);
        XFlush(dpy);
        vxtest::spin(60);
    }
    void click(QPoint global)
    {
        moveTo(global);
        button(true);
        button(false);
    }
    void drag(QPoint from, QPoint by)
    {
        moveTo(from);
        button(true);
        for (int i = 1; i <= 4; ++i)
            moveTo(from + by * i / 4);
        button(false);
    }
};

TEST(MainWindowX11Test, TopStripOverAPopupClicksItsControlsAndMovesTheWindowFromEmptyArea)
{
    if (!onX11())
        GTEST_SKIP() << "needs an X display (scripts/test starts Xvfb)";
    RecordingWindow window;
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    vxtest::spin(100);
    VXPopUpViewRegistry::add<VXStripPopUpView>();
    auto mgr = VXPopUpManager::showInView(window.centralWidget(), QSharedPointer<VXStripPopUpViewModel>::create(),
                                          false, VXPopUpAnimation::none());
    vxtest::spin(100);
    auto *popup = qobject_cast<VXStripPopUpView *>(mgr->baseView());
    ASSERT_TRUE(popup);
    int clicks = 0;
    QObject::connect(popup->button, &QAbstractButton::clicked, [&] { ++clicks; });
    auto global = [&](QWidget *w, QPoint local) { return w->mapToGlobal(local); };
    Pointer pointer;
    ASSERT_TRUE(pointer.dpy);

    // A click on the popup's button in the strip is the button's.
    pointer.click(global(popup->button, QPoint(40, 8)));
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(window.handedOver.isEmpty());

    // A drag that starts on the button stays the button's too.
    pointer.drag(global(popup->button, QPoint(40, 8)), QPoint(10, 30));
    EXPECT_TRUE(window.handedOver.isEmpty());

    // A plain click on the popup's bare area still reaches it, press before release.
    pointer.click(global(popup->pad, QPoint(50, 10)));
    EXPECT_EQ(popup->pad->events, QStringList({"press", "release"}));
    EXPECT_TRUE(window.handedOver.isEmpty());

    // A drag from there moves the window; the area never sees that press.
    popup->pad->events.clear();
    pointer.drag(global(popup->pad, QPoint(50, 10)), QPoint(60, 40));
    EXPECT_EQ(window.handedOver, QList<bool>({false}));
    EXPECT_TRUE(popup->pad->events.isEmpty());

    // The bottom-right corner resizes.
    window.handedOver.clear();
    pointer.drag(window.mapToGlobal(QPoint(window.width() - 5, window.height() - 5)), QPoint(30, 30));
    EXPECT_EQ(window.handedOver, QList<bool>({true}));

    // Without a popup the strip belongs to the content.
    mgr->closeNoAnimation();
    vxtest::spin(100);
    window.handedOver.clear();
    pointer.drag(window.mapToGlobal(QPoint(400, 10)), QPoint(60, 40));
    EXPECT_TRUE(window.handedOver.isEmpty());
}

TEST(MainWindowX11Test, ClosingTheWindowEndsTheProgramWithStatusZero)
{
    if (!onX11())
        GTEST_SKIP() << "needs an X display (scripts/test starts Xvfb)";
    QTemporaryDir home;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "xcb");
    env.insert("XDG_DATA_HOME", home.path() + "/data");
    env.insert("XDG_CONFIG_HOME", home.path() + "/config");
    env.insert("VEXLO_SERVICE_URL", "http://127.0.0.1:9/v1");
    QProcess vexlo;
    vexlo.setProcessEnvironment(env);
    vexlo.setProgram(qEnvironmentVariable("VX_BINARY_DIR") + "/src/vexlo");
    vexlo.start();
    ASSERT_TRUE(vexlo.waitForStarted(5000));

    e2e::Screen screen{QString()};
    ASSERT_TRUE(screen.isOpen());
    ASSERT_TRUE(vxtest::waitUntil([&] { return screen.hasWindow("Vexlo"); }, 10000));
    vxtest::spin(300);
    // What a window manager's close button sends.
    ASSERT_TRUE(screen.closeWindow("Vexlo"));

    ASSERT_TRUE(vexlo.waitForFinished(10000));
    EXPECT_EQ(vexlo.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(vexlo.exitCode(), 0);
}

TEST(MainWindowX11Test, VersionComesFromTheBuild)
{
    QProcess vexlo;
    vexlo.start(qEnvironmentVariable("VX_BINARY_DIR") + "/src/vexlo", {"--version"});
    ASSERT_TRUE(vexlo.waitForFinished(5000));
    EXPECT_EQ(vexlo.exitCode(), 0);
    EXPECT_EQ(vexlo.readAllStandardOutput().trimmed(), QByteArray("vexlo ") + VX_APP_VERSION);
    EXPECT_STREQ(VX_APP_VERSION, "1.0.2");
}

} // namespace

#include "main_window_x11_test.moc"
