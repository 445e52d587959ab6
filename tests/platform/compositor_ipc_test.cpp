// Which tracker backend a session gets, and the compositor sockets of sway and Hyprland
// against servers of the test's own that send what the compositors send (and worse).
#include "platform/linux/VXActiveAppBackends.h"
#include "platform/linux/VXHyprlandActiveAppSource.h"
#include "platform/linux/VXSwayActiveAppSource.h"
#include "support/TestSupport.h"

#include <QLocalServer>
#include <QLocalSocket>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

TEST(CompositorIpcTest, SessionsGetTheirBackend)
{
    using B = VXActiveAppBackend;
    const struct {
        bool wayland, x11;
        const char *desktop, *sway, *hypr;
        B expected;
    } cases[] = {
        {false, true, "GNOME", "", "", B::X11},
        {false, true, "XFCE", "", "", B::X11},
        {true, true, "ubuntu:GNOME", "", "", B::GnomeShell},
        {true, false, "KDE", "", "", B::KWin},
        {true, false, "sway", "/run/user/1000/sway-ipc.sock", "", B::Sway},
        // Set to please programs: the compositor's own socket tells the truth.
        {true, false, "GNOME", "/run/user/1000/sway-ipc.sock", "", B::Sway},
        {true, false, "Hyprland", "", "abc_123", B::Hyprland},
        {true, false, "wlroots", "", "", B::None},
        {true, true, "", "", "", B::None},
        {false, false, "", "", "", B::None},
    };
    for (const auto &c : cases) {
        const VXSessionFacts facts{c.wayland, c.x11, c.desktop, c.sway, c.hypr};
        EXPECT_EQ(VXChooseActiveAppBackend(facts), c.expected) << c.desktop << " wayland=" << c.wayland;
    }
    // Where there is none, the doctor hears why.
    const auto none = VXMakeActiveAppSource(VXSessionFacts{true, false, "wlroots", "", ""});
    EXPECT_FALSE(none->start([](const VXActiveApp &) {}));
    EXPECT_EQ(none->diagnose().verdict, VXActiveAppSource::Diagnosis::Unsupported);
    EXPECT_TRUE(none->diagnose().text.contains("XDG_CURRENT_DESKTOP=wlroots"));
}

class CompositorServer
{
public:
    CompositorServer()
    {
        path = dir.filePath("socket");
        server.listen(path);
        QObject::connect(&server, &QLocalServer::newConnection, [this] { client = server.nextPendingConnection(); });
    }
    bool connected() { return vxtest::waitUntil([this] { return client != nullptr; }, 2000); }
    void send(const QByteArray &bytes)
    {
        client->write(bytes);
        client->flush();
    }

    QTemporaryDir dir;
    QString path;
    QLocalServer server;
    QLocalSocket *client = nullptr;
};

QByteArray windowEvent(const QByteArray &json) { return VXSwayActiveAppSource::message(0x80000003, json); }

TEST(CompositorIpcTest, SwayFocusEventsInPiecesAndOutOfTheWay)
{
    CompositorServer sway;
    VXSwayActiveAppSource source(sway.path);
    QStringList got;
    ASSERT_TRUE(source.start([&](const VXActiveApp &app) { got << app.windowClass; }));
    ASSERT_TRUE(sway.connected());
    ASSERT_TRUE(vxtest::waitUntil([&] { return sway.client->bytesAvailable() > 0; }));
    EXPECT_EQ(sway.client->readAll(), VXSwayActiveAppSource::message(2, "[\"window\"]")) << "subscribes to window events";

    const QByteArray focusA = windowEvent(R"({"change":"focus","container":{"app_id":"org.example.A","name":"a"}})");
    const QByteArray titleB = windowEvent(R"({"change":"title","container":{"app_id":"org.example.B"}})");
    const QByteArray focusX11 = windowEvent(
        R"({"change":"focus","container":{"app_id":null,"window_properties":{"class":"XTerm","instance":"xterm"}}})");
    const QByteArray again = windowEvent(R"({"change":"focus","container":{"app_id":"XTerm"}})");
    const QByteArray notJson = windowEvent("{not json");
    const QByteArray all = VXSwayActiveAppSource::message(2, R"({"success":true})") + focusA + titleB + notJson + focusX11 + again;
    // Byte by byte for the first half, the rest at once.
    for (qsizetype i = 0; i < all.size() / 2; ++i)
        sway.send(all.mid(i, 1));
    sway.send(all.mid(all.size() / 2));
    ASSERT_TRUE(vxtest::waitUntil([&] { return got.size() >= 2; }));
    vxtest::spin(30);
    EXPECT_EQ(got, (QStringList{"org.example.A", "XTerm"}));

    // Something that is not i3 IPC: the connection is dropped, the program goes on.
    sway.send(QByteArray("HTTP/1.1 200 OK\r\n\r\n"));
    ASSERT_TRUE(vxtest::waitUntil([&] { return sway.client->state() != QLocalSocket::ConnectedState; }));
    EXPECT_EQ(got.size(), 2);
}

TEST(CompositorIpcTest, HyprlandActiveWindowLines)
{
    CompositorServer hypr;
    VXHyprlandActiveAppSource source(hypr.path);
    QStringList got;
    ASSERT_TRUE(source.start([&](const VXActiveApp &app) { got << app.windowClass; }));
    ASSERT_TRUE(hypr.connected());
    hypr.send("workspace>>2\nactivewindow>>org.example.A,Title, with commas\nactivewindowv2>>5a1c");
    hypr.send("0\nactivewindow>>,\nactivewindow>>org.example.A,Other title\nactivewin");
    hypr.send("dow>>kitty,~\n");
    ASSERT_TRUE(vxtest::waitUntil([&] { return got.size() >= 2; }));
    vxtest::spin(30);
    EXPECT_EQ(got, (QStringList{"org.example.A", "kitty"}));
    // An endless line does not grow the buffer without end.
    hypr.send(QByteArray(200 * 1024, 'x'));
    hypr.send("\nactivewindow>>org.example.B,b\n");
    ASSERT_TRUE(vxtest::waitUntil([&] { return got.size() >= 3; }));
    EXPECT_EQ(got.last(), "org.example.B");
    // Hyprland's instance names a folder; one that climbs out gives no socket.
    qputenv("HYPRLAND_INSTANCE_SIGNATURE", "../../etc");
    EXPECT_EQ(VXHyprlandActiveAppSource::sessionSocket(), QString());
    qunsetenv("HYPRLAND_INSTANCE_SIGNATURE");
    // A socket nobody listens on: no source.
    VXHyprlandActiveAppSource missing(hypr.dir.filePath("nothing"));
    EXPECT_FALSE(missing.start([](const VXActiveApp &) {}));
}

} // namespace
