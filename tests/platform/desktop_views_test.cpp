#include "actions/VXAction.h"
#include "model/VXActionKeys.h"
#include "fakes/VXRecordingEventPoster.h"
#include "platform/linux/VXDesktopEnvironment.h"
#include "platform/linux/VXDesktopViews.h"
#include "platform/linux/VXLinuxWorkspace.h"

#include <gtest/gtest.h>

#include <QDesktopServices>
#include <QDir>
#include <QTemporaryDir>

namespace {

TEST(DesktopEnvironment, RecognisedFromXdgCurrentDesktop)
{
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
    EXPECT_EQ(VXDesktopViewForLaunch("Mission Control", {"1"}), VXDesktopView::ShowDesktop);
    EXPECT_EQ(VXDesktopViewForLaunch("Mission Control", {"2"}), VXDesktopView::AppWindows);
    EXPECT_FALSE(VXDesktopViewForLaunch("Mission Control", {"3"}).has_value());
    EXPECT_FALSE(VXDesktopViewForLaunch("Calculator", {}).has_value());
}

TEST(DesktopViews, EachDesktopHasItsRealisation)
{
    using K = VXDesktopRealisation::Kind;
    using V = VXDesktopView;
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
        SCOPED_TRACE(testing::Message() << int(c.desktop) << " x11 " << c.x11 << " view " << int(c.view));
        const VXDesktopRealisation r = VXDesktopRealisationFor(c.view, c.desktop, c.x11);
        EXPECT_EQ(r.kind, c.kind);
        if (r.kind == K::Chord) {
            EXPECT_EQ(r.keyCode, c.keyCode);
            EXPECT_EQ(r.flags, 0x100000u); // the Super key
        }
        if (r.kind == K::DBusCall) {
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
    const auto &events = scope.poster().events;
    ASSERT_EQ(events.size(), 4);
    EXPECT_EQ(events[0].keyCode, 0);
    EXPECT_TRUE(events[0].down);
    EXPECT_FALSE(events[1].down);
    EXPECT_EQ(events[2].keyCode, 1);

    VXLinuxWorkspace generic(VXDesktop::Generic, false);
    EXPECT_FALSE(generic.launchApplication("Mission Control", {}));
    EXPECT_NE(generic.showSearchWindow(""), 0);
    EXPECT_FALSE(generic.launchApplication("Calculator", {}));
    EXPECT_EQ(events.size(), 4);

    scope.installNone();
    EXPECT_FALSE(gnome.launchApplication("Launchpad", {}));
    EXPECT_NE(gnome.showSearchWindow(""), 0);
}

// Stands in for the user's default handlers.
class UrlSink : public QObject
{
    Q_OBJECT
public:
    QList<QUrl> opened;
public Q_SLOTS:
    void open(const QUrl &url) { opened << url; }
};

TEST(LinuxWorkspace, AddressesAndPathsGoToTheDefaultHandlers)
{
    UrlSink sink;
    for (const char *scheme : {"http", "https", "file"})
        QDesktopServices::setUrlHandler(scheme, &sink, "open");
    QTemporaryDir dir;
    ASSERT_TRUE(QDir(dir.path()).mkdir("My Folder"));
    const QString folder = dir.filePath("My Folder");

    VXLinuxWorkspace workspace(VXDesktop::Generic, false);
    EXPECT_TRUE(workspace.openURL(QUrl("https://example.com/a b")));
    EXPECT_TRUE(workspace.openFile(folder));
    EXPECT_FALSE(workspace.openFile(dir.filePath("missing")));
    // The stored file URL of the folder, through the registry's performer.
    {
        VXScopedBackend<VXWorkspace> guard(std::make_shared<VXLinuxWorkspace>(VXDesktop::Generic, false));
        VXAction::getOpenAction(kActionOpenFolder)(QUrl::fromLocalFile(folder).toString(QUrl::FullyEncoded));
    }
    for (const char *scheme : {"http", "https", "file"})
        QDesktopServices::unsetUrlHandler(scheme);
    EXPECT_EQ(sink.opened, QList<QUrl>({QUrl("https://example.com/a b"), QUrl::fromLocalFile(folder),
                                          QUrl::fromLocalFile(folder)}));
}

} // namespace

#include "desktop_views_test.moc"
