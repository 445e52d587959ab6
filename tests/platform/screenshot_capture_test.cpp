/*
 * Checks how a screenshot tool is called and where its picture ends up. The first tests compare
 * argument vectors and free file names directly; the fixture then runs the capture with a shell
 * script named scrot that delivers a prepared 8 by 6 picture. A capture finishes after its call
 * has returned, so the tests wait for the file or the clipboard image and then read back the
 * arguments the script wrote down. That record is overwritten by the next run, so it has to be
 * read before another shot is taken.
 */
#include "platform/linux/VXLinuxScreenCapture.h"
#include "platform/linux/VXScreenshotTools.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QTemporaryDir>

namespace {

using A = VXScreenCaptureArea;

TEST(ScreenshotTools, EachToolGetsItsArgumentVector)
{
    // The space shows that the path travels as one argument, without shell quoting.
    const QString out = "/tmp/a b.png";
    const struct {
        const char *tool;
        A area;
        // No value means that the tool cannot take this kind of shot, as grim for an area, or is
        // not a known screenshot tool, as sh.
        std::optional<QStringList> arguments;
    } cases[] = {
        {"gnome-screenshot", A::FullScreen, QStringList{"-f", out}},
        {"gnome-screenshot", A::Window, QStringList{"-w", "-f", out}},
        {"gnome-screenshot", A::Area, QStringList{"-a", "-f", out}},
        {"spectacle", A::FullScreen, QStringList{"-b", "-n", "-f", "-o", out}},
        {"spectacle", A::Window, QStringList{"-b", "-n", "-u", "-o", out}},
        {"spectacle", A::Area, QStringList{"-b", "-n", "-r", "-o", out}},
        {"grim", A::FullScreen, QStringList{out}},
        {"grim", A::Area, std::nullopt},
        {"scrot", A::FullScreen, QStringList{out}},
        {"scrot", A::Window, QStringList{"-s", out}},
        {"maim", A::Area, QStringList{"-s", out}},
        {"import", A::FullScreen, QStringList{"-window", "root", out}},
        {"import", A::Area, QStringList{out}},
        {"sh", A::FullScreen, std::nullopt},
    };
    for (const auto &c : cases)
        EXPECT_EQ(VXScreenshotToolArguments(c.tool, c.area, out), c.arguments) << c.tool << ' ' << int(c.area);
}

TEST(ScreenshotTools, FreeFilePathNeverNamesAnExistingFile)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("Screen Shot 2024-01-02 at 14.05.09 PM.png");
    EXPECT_EQ(VXFreeFilePath(path), path);
    // The temporary QFile leaves an empty file behind and closes at the end of the statement;
    // existence is enough to take the name.
    QFile(path).open(QIODevice::WriteOnly);
    // The number goes before the last dot, so the dots inside the time stay untouched and the
    // suffix remains .png.
    EXPECT_EQ(VXFreeFilePath(path), dir.filePath("Screen Shot 2024-01-02 at 14.05.09 PM 2.png"));
    QFile(dir.filePath("Screen Shot 2024-01-02 at 14.05.09 PM 2.png")).open(QIODevice::WriteOnly);
    EXPECT_EQ(VXFreeFilePath(path), dir.filePath("Screen Shot 2024-01-02 at 14.05.09 PM 3.png"));
}

// A stand-in screenshot tool: copies a prepared picture to the file named last on its command
// line, and records its arguments.
class FakeTool : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        QImage picture(8, 6, QImage::Format_RGB32);
        picture.fill(Qt::red);
        ASSERT_TRUE(picture.save(dir.filePath("picture.png")));
        // The name selects the argument vectors of scrot from the table of tools.
        QFile tool(dir.filePath("scrot"));
        ASSERT_TRUE(tool.open(QIODevice::WriteOnly));
        // The empty loop leaves the last argument in $last, which is the output path in scrot's
        // vectors. Arguments are recorded before the copy, so they are complete once the picture
        // exists.
        tool.write("#!/bin/sh\n"
                   "for last in \"$@\"; do :; done\n"
                   "printf '%s\\n' \"$@\" > \"" + dir.filePath("arguments").toUtf8() + "\"\n"
                   "cp \"" + dir.filePath("picture.png").toUtf8() + "\" \"$last\"\n");
        // Linux refuses to execute a file that is still open for writing, so it is closed before
        // any run.
        tool.close();
        tool.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }

    // Gives the last run's arguments, one per line; the split drops the empty piece after the
    // final newline.
    QStringList arguments()
    {
        QFile f(dir.filePath("arguments"));
        f.open(QIODevice::ReadOnly);
        return QString::fromUtf8(f.readAll()).split('\n', Qt::SkipEmptyParts);
    }

    // This member is built before dir, so it cannot name the directory yet; the tests assign a
    // capture that does.
    VXLinuxScreenCapture capture{VXLinuxScreenCapture::Options{false, {}}};
    QTemporaryDir dir;
};

TEST_F(FakeTool, AreaShotIsSavedOnTheDesktopWithoutReplacingAnything)
{
    capture = VXLinuxScreenCapture({false, {dir.path()}});
    // The fixture makes no Desktop directory, so the picture can arrive only if the capture
    // creates it.
    const QString target = dir.filePath("Desktop/Screen Shot 2024-01-02 at 14.05.09 PM.png");
    capture.capture({A::Area, target});
    ASSERT_TRUE(vxtest::waitUntil([&] { return QFile::exists(target); }));
    EXPECT_EQ(QImage(target).size(), QSize(8, 6));
    // Kept as a copy, because the second shot overwrites the record and the first temporary path
    // is checked at the end.
    const QStringList args = arguments();
    ASSERT_EQ(args.size(), 2);
    EXPECT_EQ(args[0], "-s");

    // The same name again: the first picture stays, the second gets a free name.
    capture.capture({A::FullScreen, target});
    const QString second = dir.filePath("Desktop/Screen Shot 2024-01-02 at 14.05.09 PM 2.png");
    ASSERT_TRUE(vxtest::waitUntil([&] { return QFile::exists(second); }));
    EXPECT_EQ(arguments().size(), 1);
    // The tool's own file may be removed a little after the target appears, so the event loop gets
    // some more time.
    vxtest::spin(50);
    EXPECT_FALSE(QFile::exists(args[1])) << "the tool's own file is left behind";
}

TEST_F(FakeTool, ClipboardShotLeavesNoFile)
{
    capture = VXLinuxScreenCapture({false, {dir.path()}});
    // Cleared first, so an image left from before cannot satisfy the wait below.
    QGuiApplication::clipboard()->clear();
    capture.capture({A::FullScreen, QString()});
    ASSERT_TRUE(vxtest::waitUntil([] { return !QGuiApplication::clipboard()->image().isNull(); }));
    EXPECT_EQ(QGuiApplication::clipboard()->image().size(), QSize(8, 6));
    vxtest::spin(50);
    EXPECT_FALSE(QFile::exists(arguments().value(0)));
}

TEST_F(FakeTool, WithoutAnyToolNothingHappens)
{
    // This directory is not created, so the search for a tool finds nothing.
    capture = VXLinuxScreenCapture({false, {dir.filePath("empty")}});
    const QString target = dir.filePath("Desktop/x.png");
    capture.capture({A::FullScreen, target});
    // A shot that does not happen gives no signal, so the test waits a fixed time.
    vxtest::spin(200);
    EXPECT_FALSE(QFile::exists(target));
}

} // namespace
