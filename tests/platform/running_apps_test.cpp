// Which installed applications run now: the hints of the user's processes (launcher's desktop
// file, Flatpak id or snap name, executable) matched to desktop entries by the identity rule,
// and the /proc reader over a /proc of the test's own.
#include "platform/VXDesktopEntries.h"
#include "platform/VXRunningApps.h"
#include "platform/linux/VXProcRunningApps.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// The third field, the window class, is set for Browser and Firefox and left empty for Viewer, so
// a hint can reach Viewer by its id alone. The snap's id, firefox_firefox, differs from the plain
// snap name that its process carries.
const QList<VXDesktopEntry> kEntries{
    {QStringLiteral("org.example.Browser"), QStringLiteral("Browser"), QStringLiteral("ExampleBrowser"), {}, false},
    {QStringLiteral("org.example.Viewer"), QStringLiteral("Viewer"), {}, {}, false},
    {QStringLiteral("firefox_firefox"), QStringLiteral("Firefox"), QStringLiteral("firefox"), {}, false},
};

TEST(RunningAppsTest, ProcessHintsNameInstalledApplicationsOnly)
{
    // One process and the names it must give; an empty set means that the process counts as no
    // installed application.
    struct Case {
        VXRunningProcess process;
        QSet<QString> expected;
    };
    // Rows carry a program such as launcher or bwrap that names no entry, so a match there can
    // come from the other hint alone. The last row has a well-formed desktop file path, but its id
    // is not in kEntries, so nothing may be reported.
    const Case cases[] = {
        {{QStringLiteral("/usr/share/applications/org.example.Browser.desktop"), {}, QStringLiteral("launcher")},
         {QStringLiteral("org.example.Browser")}},
        {{{}, QStringLiteral("org.example.Viewer"), QStringLiteral("bwrap")}, {QStringLiteral("org.example.Viewer")}},
        {{{}, QStringLiteral("firefox"), QStringLiteral("firefox")}, {QStringLiteral("firefox_firefox")}}, // a snap
        {{{}, {}, QStringLiteral("examplebrowser")}, {QStringLiteral("org.example.Browser")}},            // the class
        {{{}, {}, QStringLiteral("bash")}, {}},
        {{QStringLiteral("/elsewhere/org.unknown.App.desktop"), {}, {}}, {}},
    };
    // Processes go in one at a time, so a match by one row cannot cover for a failure in another.
    for (const Case &c : cases)
        EXPECT_EQ(VXRunningApps::recordNames(kEntries, {c.process}), c.expected)
            << c.process.desktopFile.toStdString() << c.process.appId.toStdString() << c.process.program.toStdString();
}

TEST(RunningAppsTest, ProcReaderTakesLauncherHintsSandboxIdsAndExecutables)
{
    QTemporaryDir proc;
    // A null environ makes no file at all, which differs from an empty one, and an empty exe makes
    // no link. ASSERT needs a function that returns void and ends this lambda alone, not the test.
    const auto process = [&](const char *pid, const QByteArray &environ, const QString &exe) {
        const QString dir = proc.path() + QLatin1Char('/') + QLatin1String(pid);
        QDir().mkpath(dir);
        if (!environ.isNull()) {
            QFile f(dir + QStringLiteral("/environ"));
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(environ);
        }
        if (!exe.isEmpty()) {
            // A symbolic link may dangle: the programs need not exist on the machine, since the
            // name can be read from the link's target.
            ASSERT_TRUE(QFile::link(exe, dir + QStringLiteral("/exe")));
        }
    };
    // An environ file: NUL-terminated entries.
    const auto environ = [](std::initializer_list<const char *> items) {
        // Starting from "" keeps the array non-null, so even an empty list would make a file.
        QByteArray out("");
        for (const char *item : items)
            out.append(item).append('\0');
        return out;
    };
    // The launcher's variable is the second entry, so a reader that looked at the first one alone
    // would miss it.
    process("100", environ({"HOME=/h", "GIO_LAUNCHED_DESKTOP_FILE=/a/org.example.Browser.desktop"}),
            QStringLiteral("/usr/lib/browser/browser-bin"));
    process("200", environ({"FLATPAK_ID=org.example.Viewer"}), QStringLiteral("/usr/bin/bwrap"));
    process("300", QByteArray(), QStringLiteral("/usr/bin/examplebrowser"));
    process("self", environ({"FLATPAK_ID=org.not.A.Process"}), QString()); // not a process id

    QList<VXRunningProcess> seen = VXProcRunningApps(proc.path()).processes();
    // Directory order is not fixed, so the result is sorted by program: browser-bin, bwrap,
    // examplebrowser.
    std::sort(seen.begin(), seen.end(), [](const auto &a, const auto &b) { return a.program < b.program; });
    ASSERT_EQ(seen.size(), 3);
    EXPECT_EQ(seen[0].program, QStringLiteral("browser-bin"));
    EXPECT_EQ(seen[0].desktopFile, QStringLiteral("/a/org.example.Browser.desktop"));
    EXPECT_EQ(seen[1].appId, QStringLiteral("org.example.Viewer"));
    EXPECT_EQ(seen[2].program, QStringLiteral("examplebrowser"));
    // Three processes give two names: 100 by its desktop file and 300 by its class both lead to
    // Browser, and the set holds it once.
    EXPECT_EQ(VXRunningApps::recordNames(kEntries, seen),
              (QSet<QString>{QStringLiteral("org.example.Browser"), QStringLiteral("org.example.Viewer")}));
}

} // namespace
