// vexlo-ctl apps: the applications with a mapping of their own, named by their installed desktop
// entries (a private XDG_DATA_DIRS), and those missing here marked.
#include "cli/CliRunner.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

using testing::HasSubstr;
using vxtest::CliHome;

// Installs two desktop entries in a private folder, gives three applications a mapping through set
// --app, and compares what apps prints as text and as JSON. The commands share one CliHome, so the
// mappings stored by set are what the later listings read. The assertion in writeEntry leaves only
// that helper, not the test that called it.
void writeEntry(const QString &folder, const QString &id, const QByteArray &body)
{
    QDir().mkpath(folder);
    QFile f(folder + QLatin1Char('/') + id + QStringLiteral(".desktop"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("[Desktop Entry]\nType=Application\n" + body);
}

TEST(CliAppsTest, ListsMappingsWithInstalledNamesAndMarksMissingOnes)
{
    CliHome home;
    const QString apps = home.path(QStringLiteral("share/applications"));
    writeEntry(apps, QStringLiteral("org.example.Browser"), "Name=Example Browser\nStartupWMClass=ExampleBrowser\n");
    writeEntry(apps, QStringLiteral("org.example.Viewer"), "Name=图片查看器\n");
    // Replaces the system's list of data folders, so applications installed on the test machine
    // cannot lend their names; it must precede the first run.
    home.env.insert(QStringLiteral("XDG_DATA_DIRS"), home.path(QStringLiteral("share")));

    // Two entries are installed by now, yet the list is empty: an application appears through its
    // mapping, not through being installed.
    const vxtest::CliResult empty = home.run({"apps"});
    ASSERT_EQ(empty.status, 0) << testing::PrintToString(empty);
    EXPECT_THAT(empty.out.toStdString(), HasSubstr("No application has a mapping of its own"));

    // --app takes a window class too: it names the record by the entry's id.
    ASSERT_EQ(home.run({"set", "side-up", "Launchpad", "--app", "ExampleBrowser"}).status, 0);
    ASSERT_EQ(home.run({"set", "side-up", "Launchpad", "--app", "org.example.Viewer"}).status, 0);
    ASSERT_EQ(home.run({"set", "side-up", "Launchpad", "--app", "com.elsewhere.Gone"}).status, 0);

    const vxtest::CliResult text = home.run({"apps"});
    ASSERT_EQ(text.status, 0) << testing::PrintToString(text);
    const QStringList lines = text.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 3) << text.out.toStdString();
    // Sorted by the name a person reads.
    EXPECT_THAT(lines[0].toStdString(), HasSubstr("com.elsewhere.Gone"));
    // With no entry to supply a name, the id takes its place in the order. It precedes "Example
    // Browser" because c comes before E once case is ignored.
    EXPECT_THAT(lines[0].toStdString(), HasSubstr("(not installed here)"));
    EXPECT_THAT(lines[1].toStdString(), HasSubstr("org.example.Browser  Example Browser"));
    EXPECT_THAT(lines[2].toStdString(), HasSubstr("图片查看器"));

    const QJsonArray json = QJsonDocument::fromJson(home.run({"apps", "--json"}).out.toUtf8()).array();
    ASSERT_EQ(json.size(), 3);
    EXPECT_EQ(json[1].toObject(), (QJsonObject{{"appName", "org.example.Browser"},
                                              {"displayName", "Example Browser"},
                                              {"installed", true}}));
    EXPECT_FALSE(json[0].toObject().value("installed").toBool());

    // A surplus argument gives 2, distinct from the 1 that other tests expect of a command that
    // failed at its work.
    EXPECT_EQ(home.run({"apps", "extra"}).status, 2);
}

} // namespace
