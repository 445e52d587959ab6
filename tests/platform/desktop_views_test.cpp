/*
 * Checks how a desktop view request is turned into something the running Linux desktop can
 * perform. The path is followed in stages: the XDG_CURRENT_DESKTOP string gives a desktop, a
 * launch name with its arguments gives a view, and desktop, view and session type together give a
 * realisation. The workspace tests then run the whole path, with a recording event poster for key
 * chords and a substitute xdg-open script for URLs and folders. Both substitutes change
 * process-wide state, so they are scoped objects that must exist before the workspace call they
 * observe.
 */
#include "actions/VXAction.h"
#include "model/VXActionKeys.h"
#include "fakes/VXRecordingEventPoster.h"
#include "platform/linux/VXDesktopEnvironment.h"
#include "platform/linux/VXDesktopViews.h"
#include "platform/linux/VXLinuxWorkspace.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QDir>
#include <QTemporaryDir>

namespace {

TEST(DesktopEnvironment, RecognisedFromXdgCurrentDesktop)
{
    // The value is a colon-separated list, so the desktop may stand behind another entry, as in
    // "ubuntu:GNOME". Case does not matter for "kde". An empty string or one made only of
    // separators falls back to Generic.
    const struct {
        const char *value;
        VXDesktop desktop;
    } cases[] = {
        {"GNOME", VXDesktop::Gnome},     {"ubuntu:GNOME", VXDesktop::Gnome}, {"GNOME-Classic:GNOME", VXDesktop::Gnome},
        {"KDE", VXDesktop::Kde},         {"kde", VXDesktop::Kde},            {"XFCE", VXDesktop::Generic},
        {"X-Cinnamon", VXDesktop::Generic}, {"", VXDesktop::Generic},        {"::", VXDesktop::Generic},
    };
    for (const auto &c : cases)
        EXPECT_EQ(VXDesktopFromXdgCurrentDesktop(c.value), c.desktop) << c.value;
}

TEST(DesktopViews, LaunchesNameTheirViews)
{
    EXPECT_EQ(VXDesktopViewForLaunch("Launchpad", {}), VXDesktopView::AppGrid);
    EXPECT_EQ(VXDesktopViewForLaunch("Mission Control", {}), VXDesktopView::Overview);
    // The launch name alone does not settle the view: the first argument selects it. An argument
    // without a view, such as "3", gives no value instead of falling back to Overview.
    EXPECT_EQ(VXDesktopViewForLaunch("Mission Control", {"1"}), VXDesktopView::ShowDesktop);
    EXPECT_EQ(VXDesktopViewForLaunch("Mission Control", {"2"}), VXDesktopView::AppWindows);
    EXPECT_FALSE(VXDesktopViewForLaunch("Mission Control", {"3"}).has_value());
    EXPECT_FALSE(VXDesktopViewForLaunch("Calculator", {}).has_value());
}

TEST(DesktopViews, EachDesktopHasItsRealisation)
{
    using K = VXDesktopRealisation::Kind;
    using V = VXDesktopView;
    // The kind decides which of the last two columns is compared: keyCode for chords, detail for
    // D-Bus calls. In the other rows their 0 and "" are only fillers. A keyCode of 0 in a Chord
    // row is a real key code, as for the Gnome app grid. The x11 column changes the result for
    // ShowDesktop: Gnome uses EWMH on X11 and a chord elsewhere, while Generic has nothing outside
    // X11.
    const struct {
        VXDesktop desktop;
        bool x11;
        V view;
        K kind;
        quint16 keyCode;        // for chords
        const char *detail;     // D-Bus "service method argument"
    } cases[] = {
        {VXDesktop::Gnome, true, V::ShowDesktop, K::EwmhShowDesktop, 0, ""},
        {VXDesktop::Gnome, false, V::ShowDesktop, K::Chord, 2, ""},
        {VXDesktop::Gnome, false, V::Overview, K::Chord, 1, ""},
        {VXDesktop::Gnome, false, V::AppGrid, K::Chord, 0, ""},
        {VXDesktop::Gnome, true, V::AppWindows, K::Chord, 50, ""},
        {VXDesktop::Gnome, true, V::Search, K::Chord, 1, ""},
        {VXDesktop::Kde, true, V::ShowDesktop, K::DBusCall, 0, "org.kde.kglobalaccel invokeShortcut Show Desktop"},
        {VXDesktop::Kde, false, V::Overview, K::DBusCall, 0, "org.kde.kglobalaccel invokeShortcut Overview"},
        {VXDesktop::Kde, false, V::AppWindows, K::DBusCall, 0, "org.kde.kglobalaccel invokeShortcut ExposeClass"},
        {VXDesktop::Kde, false, V::AppGrid, K::DBusCall, 0, "org.kde.plasmashell activateLauncherMenu "},
        {VXDesktop::Kde, false, V::Search, K::DBusCall, 0, "org.kde.krunner display "},
        {VXDesktop::Generic, true, V::ShowDesktop, K::EwmhShowDesktop, 0, ""},
        {VXDesktop::Generic, false, V::ShowDesktop, K::Unavailable, 0, ""},
        {VXDesktop::Generic, true, V::Overview, K::Unavailable, 0, ""},
        {VXDesktop::Generic, true, V::Search, K::Unavailable, 0, ""},
    };
    for (const auto &c : cases) {
        // The rows share the same assertions, so the trace identifies the failing row.
        SCOPED_TRACE(testing::Message() << int(c.desktop) << " x11 " << c.x11 << " view " << int(c.view));
        const VXDesktopRealisation r = VXDesktopRealisationFor(c.view, c.desktop, c.x11);
        EXPECT_EQ(r.kind, c.kind);
        if (r.kind == K::Chord) {
            EXPECT_EQ(r.keyCode, c.keyCode);
            EXPECT_EQ(r.flags, 0x100000u); // the Super key
        }
        if (r.kind == K::DBusCall) {
            // A call without arguments still gets the second separator, which is why expected
            // texts such as "org.kde.krunner display " end in a space. Only the first argument is
            // compared.
            const QString detail = r.service + ' ' + r.method + ' ' + (r.arguments.isEmpty() ? QString() : r.arguments[0].toString());
            EXPECT_EQ(detail, QString::fromLatin1(c.detail));
        }
    }
}

TEST(LinuxWorkspace, ChordsArePostedAndMissingViewsReported)
{
    VXRecordingEventPosterScope scope;
    VXLinuxWorkspace gnome(VXDesktop::Gnome, false);
    EXPECT_TRUE(gnome.launchApplication("Launchpad", {}));
    EXPECT_EQ(gnome.showSearchWindow(""), 0);
    // This is a reference, so the later size check also sees whatever the generic workspace might
    // have posted.
    const auto &events = scope.poster().events;
    // Two chords of one press and one release each make four events: 0 and 1 belong to Launchpad,
    // 2 and 3 to the search. The check is an ASSERT because the lines below index into the list.
    ASSERT_EQ(events.size(), 4);
    EXPECT_EQ(events[0].keyCode, 0);
    EXPECT_TRUE(events[0].down);
    EXPECT_FALSE(events[1].down);
    EXPECT_EQ(events[2].keyCode, 1);

    // Generic outside X11 has no realisation for these views, so the calls must report failure and
    // leave the event count at four. Note the two conventions: launchApplication returns false on
    // failure, showSearchWindow returns a nonzero code.
    VXLinuxWorkspace generic(VXDesktop::Generic, false);
    EXPECT_FALSE(generic.launchApplication("Mission Control", {}));
    EXPECT_NE(generic.showSearchWindow(""), 0);
    EXPECT_FALSE(generic.launchApplication("Calculator", {}));
    EXPECT_EQ(events.size(), 4);

    // The same Gnome calls that succeeded above must now fail: having a chord for the view is not
    // enough when there is nothing to post it with.
    scope.installNone();
    EXPECT_FALSE(gnome.launchApplication("Launchpad", {}));
    EXPECT_NE(gnome.showSearchWindow(""), 0);
}

// xdg-open stands in for the user's default handlers: it writes down what it was given, or
// fails as it does when no handler or browser is found.
class HandlerStandIn
{
public:
    // Writes the script into the temporary directory and puts that directory in front of PATH, so
    // a lookup of xdg-open finds the script before an installed one. The script learns where to
    // write through VX_OPENED, which child processes inherit.
    HandlerStandIn()
    {
        QFile script(dir.filePath("xdg-open"));
        script.open(QIODevice::WriteOnly);
        // The script appends its first argument as one line and then succeeds, unless
        // VX_NO_HANDLER is non-empty. In that case it writes a message to stderr and exits with 3,
        // after having recorded the argument.
        script.write("#!/bin/sh\n"
                     "printf '%s\\n' \"$1\" >> \"$VX_OPENED\"\n"
                     "[ -z \"$VX_NO_HANDLER\" ] || { echo \"xdg-open: no method available for opening '$1'\" >&2; exit 3; }\n");
        // The file must be closed before it is run: this flushes the text, and Linux refuses to
        // execute a file that is still open for writing.
        script.close();
        script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        path = qgetenv("PATH");
        qputenv("PATH", dir.path().toUtf8() + ":" + path);
        qputenv("VX_OPENED", dir.filePath("opened").toUtf8());
    }
    // Puts PATH back and drops the failure handler, whose lambda refers to local variables of the
    // test that installed it.
    ~HandlerStandIn()
    {
        qputenv("PATH", path);
        qunsetenv("VX_NO_HANDLER");
        VXWorkspace::setOpenFailedHandler({});
    }
    QStringList opened() const
    {
        QFile f(dir.filePath("opened"));
        // Before the first handler has run there is no file, which counts as an empty list.
        // Skipping empty parts removes the piece after the final newline, so "a\n" gives one
        // entry.
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()).split('\n', Qt::SkipEmptyParts) : QStringList();
    }

    // Holds both the script and its output, and removes them when the object is destroyed.
    QTemporaryDir dir;
    QByteArray path;
};

TEST(LinuxWorkspace, AddressesAndPathsGoToTheDefaultHandlers)
{
    HandlerStandIn handler;
    QStringList failures;
    VXWorkspace::setOpenFailedHandler([&](const QString &what, const QString &) { failures << what; });
    QTemporaryDir dir;
    // The space in the name makes the expected file URL depend on percent-encoding.
    ASSERT_TRUE(QDir(dir.path()).mkdir("My Folder"));
    const QString folder = dir.filePath("My Folder");

    VXLinuxWorkspace workspace(VXDesktop::Generic, false);
    EXPECT_TRUE(workspace.openURL(QUrl("https://example.com/a b")));
    EXPECT_TRUE(workspace.openFile(folder));
    // A missing path is refused through the return value at once. It starts no handler and must
    // not show up in failures either.
    EXPECT_FALSE(workspace.openFile(dir.filePath("missing")));
    // The stored file URL of the folder, through the registry's performer.
    {
        // The performer is given only the URL, so the workspace it should use is installed as the
        // backend for this block.
        VXScopedBackend<VXWorkspace> guard(std::make_shared<VXLinuxWorkspace>(VXDesktop::Generic, false));
        VXAction::getOpenAction(kActionOpenFolder)(QUrl::fromLocalFile(folder).toString(QUrl::FullyEncoded));
    }
    const QString folderUrl = QUrl::fromLocalFile(folder).toString(QUrl::FullyEncoded);
    // Three entries are expected: the web address, the folder opened directly and the folder
    // opened through the action. The handlers are separate processes, so the test has to wait for
    // their output.
    ASSERT_TRUE(vxtest::waitUntil([&] { return handler.opened().size() == 3; }));
    // The handlers run side by side, so they may write in any order.
    QStringList opened = handler.opened();
    opened.sort();
    EXPECT_EQ(opened, QStringList({folderUrl, folderUrl, "https://example.com/a%20b"}));
    // This expects the wait to time out, so a passing run spends the full 300 here to give a late
    // failure time to arrive.
    EXPECT_FALSE(vxtest::waitUntil([&] { return !failures.isEmpty(); }, 300));
}

// With no browser the handler fails after openURL returned: the failure and its reason still
// reach the window.
TEST(LinuxWorkspace, AHandlerThatFindsNoBrowserIsReported)
{
    HandlerStandIn handler;
    // Set before openURL, because the script reads the variable from the environment it inherits
    // at launch.
    qputenv("VX_NO_HANDLER", "1");
    QString what;
    QString reason;
    VXWorkspace::setOpenFailedHandler([&](const QString &w, const QString &r) {
        what = w;
        reason = r;
    });
    VXLinuxWorkspace workspace(VXDesktop::Generic, false);
    // True only means that the handler was started. Its exit code 3 arrives later, through the
    // failure handler.
    EXPECT_TRUE(workspace.openURL(QUrl("https://vexlo.example/download")));
    ASSERT_TRUE(vxtest::waitUntil([&] { return !what.isEmpty(); }));
    EXPECT_EQ(what, "https://vexlo.example/download");
    // The reason is the script's stderr text without the newline that echo adds.
    EXPECT_EQ(reason, "xdg-open: no method available for opening 'https://vexlo.example/download'");
}

} // namespace

