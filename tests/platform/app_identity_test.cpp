// One name per application whatever reports it: the identity rule over a fixed set of desktop
// entries, and the entries as read from XDG applications folders.
#include "platform/VXAppIdentity.h"
#include "platform/VXDesktopEntries.h"
#include "platform/linux/VXXdgDesktopEntries.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

namespace {

class FixedEntries : public VXDesktopEntries
{
public:
    explicit FixedEntries(QList<VXDesktopEntry> entries) : m_entries(std::move(entries)) {}
    QList<VXDesktopEntry> applications() override { return m_entries; }

private:
    QList<VXDesktopEntry> m_entries;
};

VXDesktopEntry entry(const char *id, const char *name, const char *wmClass = "", bool noDisplay = false)
{
    return VXDesktopEntry{id, name, wmClass, QString(), noDisplay};
}

TEST(AppIdentityTest, ReportsOfEveryDesktopMapToTheDesktopFileId)
{
    FixedEntries entries({
        entry("firefox-esr", "Firefox ESR", "firefox-esr"),
        entry("org.gnome.TextEditor", "Text Editor"),
        entry("code", "Visual Studio Code", "Code"),
        entry("code-url-handler", "Code URL handler", "Code", true),
        entry("org.kde.dolphin", "Dolphin"),
        entry("nameless", ""),
    });
    VXScopedBackend<VXDesktopEntries> backend(entries);
    const struct {
        const char *desktopId, *windowClass, *recordName, *displayName;
    } cases[] = {
        // GNOME Shell: the window tracker's id, with ".desktop".
        {"org.gnome.TextEditor.desktop", "org.gnome.TextEditor", "org.gnome.TextEditor", "Text Editor"},
        // X11 _GTK_APPLICATION_ID, sway/Hyprland app id: the id alone.
        {"", "org.gnome.TextEditor", "org.gnome.TextEditor", "Text Editor"},
        // X11 WM_CLASS and a KWin resource class, named by StartupWMClass (menu entries first).
        {"", "Code", "code", "Visual Studio Code"},
        {"", "code", "code", "Visual Studio Code"},
        {"", "firefox-esr", "firefox-esr", "Firefox ESR"},
        {"", "Firefox-esr", "firefox-esr", "Firefox ESR"},
        // KWin's desktopFileName beside its resource class; the id differing only in case.
        {"org.kde.dolphin", "dolphin", "org.kde.dolphin", "Dolphin"},
        {"Org.KDE.Dolphin", "", "org.kde.dolphin", "Dolphin"},
        // Nothing installed: the name as reported, the id before the class.
        {"org.example.Tool.desktop", "tool", "org.example.Tool", "org.example.Tool"},
        {"", "xterm", "xterm", "xterm"},
        {"", "", "", ""},
        {"nameless", "", "nameless", "nameless"},
    };
    for (const auto &c : cases) {
        const VXAppIdentity id = VXAppIdentity::forWindow(c.desktopId, c.windowClass);
        EXPECT_EQ(id.recordName, c.recordName) << c.desktopId << " / " << c.windowClass;
        EXPECT_EQ(id.displayName, c.displayName) << c.desktopId << " / " << c.windowClass;
    }
    // A name typed on the command line follows the same rule.
    EXPECT_EQ(VXAppIdentity::recordNameFor("Code"), "code");
    EXPECT_EQ(VXAppIdentity::recordNameFor("org.example.Unknown"), "org.example.Unknown");
    // The chooser's list: menu entries, each by its record name.
    QStringList names;
    for (const VXAppIdentity &a : VXAppIdentity::installed())
        names << a.recordName;
    EXPECT_EQ(names, (QStringList{"firefox-esr", "org.gnome.TextEditor", "code", "org.kde.dolphin", "nameless"}));
}

void write(const QString &path, const QByteArray &text)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(text);
}

TEST(AppIdentityTest, XdgEntriesByIdWithTheUsersBeforeTheSystems)
{
    QTemporaryDir user, system;
    write(user.filePath("org.example.Editor.desktop"), "[Desktop Entry]\nType=Application\nName=My Editor\n");
    write(system.filePath("org.example.Editor.desktop"), "[Desktop Entry]\nType=Application\nName=Editor\n");
    write(system.filePath("kde/org.example.Viewer.desktop"),
          "# comment\n[Desktop Entry]\nType=Application\nName=Viewer\nStartupWMClass=viewer\nIcon=viewer\n"
          "[Desktop Action new]\nName=New Window\nNoDisplay=true\n");
    write(system.filePath("org.example.Link.desktop"), "[Desktop Entry]\nType=Link\nName=Link\nURL=https://example.org\n");
    write(user.filePath("org.example.Gone.desktop"), "[Desktop Entry]\nType=Application\nName=Gone\nHidden=true\n");
    write(system.filePath("org.example.Gone.desktop"), "[Desktop Entry]\nType=Application\nName=Gone\n");
    write(system.filePath("org.example.Helper.desktop"), "[Desktop Entry]\nType=Application\nName=Helper\nNoDisplay=true\n");
    write(system.filePath("broken.desktop"), "not a desktop entry\n");

    VXXdgDesktopEntries entries({user.path(), system.path()});
    auto describe = [&]() {
        QStringList out;
        for (const VXDesktopEntry &e : entries.applications())
            out << QStringLiteral("%1|%2|%3|%4|%5").arg(e.id, e.name, e.startupWMClass, e.icon).arg(e.noDisplay);
        return out;
    };
    EXPECT_EQ(describe(), (QStringList{"kde-org.example.Viewer|Viewer|viewer|viewer|0", "org.example.Editor|My Editor|||0",
                                       "org.example.Helper|Helper|||1"}));

    // A new entry is seen at the next look, in a folder below as well.
    QThread::msleep(20);
    write(system.filePath("kde/org.example.Player.desktop"), "[Desktop Entry]\nType=Application\nName=Player\n");
    EXPECT_TRUE(describe().contains("kde-org.example.Player|Player|||0")) << describe().join('\n').toStdString();
    QThread::msleep(20);
    ASSERT_TRUE(QFile::remove(user.filePath("org.example.Editor.desktop")));
    EXPECT_TRUE(describe().contains("org.example.Editor|Editor|||0")) << describe().join('\n').toStdString();
}

} // namespace
