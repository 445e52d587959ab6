// Flatpak's per-user export folder is read even when XDG_DATA_DIRS leaves it out (a session
// started without Flatpak's profile script), after the XDG folders, which keep precedence.
#include "platform/linux/VXXdgDesktopEntries.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

void writeEntry(const QString &folder, const char *id, const char *name)
{
    QDir().mkpath(folder);
    QFile f(folder + QLatin1Char('/') + QLatin1String(id) + QStringLiteral(".desktop"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QByteArray("[Desktop Entry]\nType=Application\nName=") + name + "\n");
}

TEST(DesktopEntryExportsTest, FlatpakUserExportsAreReadAfterTheXdgFolders)
{
    QTemporaryDir home, dirs;
    qputenv("XDG_DATA_HOME", home.path().toUtf8());
    qputenv("XDG_DATA_DIRS", dirs.path().toUtf8());
    const QString exports = home.path() + QStringLiteral("/flatpak/exports/share/applications");
    writeEntry(exports, "org.example.Flat", "Flat App");
    writeEntry(exports, "org.example.Both", "From Flatpak");
    writeEntry(home.path() + QStringLiteral("/applications"), "org.example.Both", "From the user");

    VXXdgDesktopEntries entries;
    QStringList seen;
    for (const VXDesktopEntry &e : entries.applications())
        seen << e.id + QLatin1Char('=') + e.name;
    EXPECT_EQ(seen, (QStringList{QStringLiteral("org.example.Both=From the user"), QStringLiteral("org.example.Flat=Flat App")}));
}

} // namespace
