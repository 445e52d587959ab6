// `cmake --install` of the test build into a temporary prefix: every file at its standard place,
// and the desktop entry and AppStream metainfo accepted by their validators.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QHash>
#include <QTemporaryDir>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

// Installs the build once for the whole suite and lets the tests examine the result.
// SetUpTestSuite() runs cmake --install into a temporary prefix and keeps the status and log in
// static members; SetUp() stops a test with that log if the installation failed. The tests find
// installed files through at(), start programs and validators through run(), and ask inSources()
// which optional parts to expect.
struct Outcome {
    int status = -1;
    QString output;
};

Outcome run(const QString &program, const QStringList &arguments)
{
    QProcess p;
    // Errors and ordinary output land in one text, so a failed assertion can show the whole log.
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(program, arguments);
    Outcome r;
    if (!p.waitForStarted(10000)) {
        r.output = program + " did not start: " + p.errorString();
        return r;
    }
    p.waitForFinished(300000);
    r.status = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.output = QString::fromUtf8(p.readAll());
    return r;
}

// The keys of a desktop entry's main group.
QHash<QString, QString> keys(const QString &path)
{
    QHash<QString, QString> found;
    QFile file(path);
    // An unreadable file gives an empty table, so the comparisons made on its values fail instead
    // of the helper.
    if (!file.open(QIODevice::ReadOnly))
        return found;
    for (const QString &line : QString::fromUtf8(file.readAll()).split('\n')) {
        const qsizetype eq = line.indexOf('=');
        // Splits at the first equals sign only, so a value may contain more of them. Lines without
        // one, such as the group header, are skipped, as is a line that begins with it.
        if (eq > 0)
            found.insert(line.left(eq).trimmed(), line.mid(eq + 1).trimmed());
    }
    return found;
}

class InstallTest : public testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        prefix = new QTemporaryDir;
        // --prefix overrides the prefix chosen when the build was configured, so nothing is
        // written to the system's folders. The build folder comes from the environment and has to
        // be set before the suite runs.
        const Outcome install = run(VX_CMAKE_COMMAND, {"--install", qEnvironmentVariable("VX_BINARY_DIR"), "--prefix",
                                                   prefix->path()});
        installed = install.status == 0;
        installLog = install.output;
    }
    // Deleting the QTemporaryDir also removes the installed tree, so it waits until the last test
    // is done.
    static void TearDownTestSuite() { delete prefix; }
    void SetUp() override { ASSERT_TRUE(installed) << installLog.toStdString(); }

    static QString at(const QString &relative) { return prefix->path() + "/" + relative; }
    // Whether the source tree holds a file (the agent's files come with the agent).
    static bool inSources(const QString &relative)
    {
        return QFileInfo::exists(qEnvironmentVariable("VX_SOURCE_DIR") + "/" + relative);
    }

    static inline QTemporaryDir *prefix = nullptr;
    static inline bool installed = false;
    static inline QString installLog;
};

TEST_F(InstallTest, EveryFileLandsAtItsStandardPlace)
{
    QStringList expected{"bin/vexlo",
                         "bin/vexlo-ctl",
                         "share/applications/io.vexlo.Vexlo.desktop",
                         "share/icons/hicolor/scalable/apps/io.vexlo.Vexlo.svg",
                         "share/metainfo/io.vexlo.Vexlo.metainfo.xml",
                         "lib/udev/rules.d/70-vexlo-receiver.rules",
                         "lib/udev/rules.d/71-vexlo-input.rules"};
    // Optional parts are expected only where their sources exist, so a tree without the agent or
    // the extension can still pass.
    if (inSources("src/agent"))
        expected << "bin/vexlo-agent";
    if (inSources("packaging/autostart/vexlo-agent.desktop"))
        expected << "etc/xdg/autostart/vexlo-agent.desktop";
    if (inSources("packaging/systemd/vexlo-agent.service"))
        expected << "lib/systemd/user/vexlo-agent.service";
    if (inSources("packaging/gnome-shell"))
        expected << "share/gnome-shell/extensions/vexlo-focus@vexlo.io/metadata.json"
                 << "share/gnome-shell/extensions/vexlo-focus@vexlo.io/extension.js";
    for (const QString &file : expected)
        EXPECT_TRUE(QFileInfo(at(file)).isFile()) << file.toStdString() << "\n" << installLog.toStdString();
    // isFile() says nothing about permissions; a program installed without its execute bit would
    // pass the loop above.
    for (const QString &program : {QStringLiteral("bin/vexlo"), QStringLiteral("bin/vexlo-ctl")})
        EXPECT_TRUE(QFileInfo(at(program)).isExecutable()) << program.toStdString();

    // Starting the installed copy shows that it can load and run from the prefix, not just that it
    // was copied.
    const Outcome version = run(at("bin/vexlo-ctl"), {"--version"});
    EXPECT_EQ(version.status, 0) << version.output.toStdString();
    EXPECT_THAT(version.output.toStdString(), testing::StartsWith("vexlo-ctl "));
}

TEST_F(InstallTest, DesktopEntryAndMetainfoValidateAndNameEachOther)
{
    QStringList entries{at("share/applications/io.vexlo.Vexlo.desktop")};
    if (inSources("packaging/autostart/vexlo-agent.desktop"))
        entries << at("etc/xdg/autostart/vexlo-agent.desktop");
    for (const QString &entry : entries) {
        const Outcome valid = run("desktop-file-validate", {entry});
        EXPECT_EQ(valid.status, 0) << entry.toStdString() << "\n" << valid.output.toStdString();
        // The validator can print warnings and still exit with 0, so its output has to be empty as
        // well.
        EXPECT_EQ(valid.output, "") << valid.output.toStdString();
    }
    const QString metainfo = at("share/metainfo/io.vexlo.Vexlo.metainfo.xml");
    // --no-net keeps the validator from checking web addresses, so the result does not depend on a
    // connection.
    const Outcome valid = run("appstreamcli", {"validate", "--no-net", metainfo});
    EXPECT_EQ(valid.status, 0) << valid.output.toStdString();

    // The entry starts the installed program, shows the installed icon, and is the metainfo's
    // launchable.
    const QHash<QString, QString> desktop = keys(entries.first());
    EXPECT_EQ(desktop.value("Name"), "Vexlo");
    EXPECT_EQ(desktop.value("Categories"), "Settings;HardwareSettings;");
    // Exec is used whole as a file name under bin, so it has to be the bare program name without
    // arguments. Icon likewise has to be a name without folder or extension.
    EXPECT_TRUE(QFileInfo(at("bin/" + desktop.value("Exec"))).isExecutable());
    EXPECT_TRUE(QFileInfo::exists(at("share/icons/hicolor/scalable/apps/" + desktop.value("Icon") + ".svg")));
    QFile xml(metainfo);
    ASSERT_TRUE(xml.open(QIODevice::ReadOnly));
    EXPECT_THAT(xml.readAll().toStdString(),
                testing::HasSubstr("<launchable type=\"desktop-id\">io.vexlo.Vexlo.desktop</launchable>"));
}

TEST_F(InstallTest, GnomeShellExtensionNamesItsFolderAndShellVersions)
{
    if (!inSources("packaging/gnome-shell"))
        GTEST_SKIP() << "no GNOME Shell extension in these sources";
    QFile f(at("share/gnome-shell/extensions/vexlo-focus@vexlo.io/metadata.json"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    QJsonParseError error;
    const QJsonObject metadata = QJsonDocument::fromJson(f.readAll(), &error).object();
    ASSERT_EQ(error.error, QJsonParseError::NoError) << error.errorString().toStdString();
    // GNOME Shell loads an extension only if its uuid equals the name of its folder, here the one
    // in the path above.
    EXPECT_EQ(metadata.value("uuid").toString(), "vexlo-focus@vexlo.io");
    // A missing key also yields an empty array, so this catches both an absent and an empty list.
    EXPECT_FALSE(metadata.value("shell-version").toArray().isEmpty());
    EXPECT_FALSE(metadata.value("name").toString().isEmpty());
}

} // namespace
