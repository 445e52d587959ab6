/*
 * Runs the launching, opening and screenshot performers against recording doubles and compares
 * what reached the workspace or the capture with fixed expectations. Each test opens its scope
 * first, fetches a performer by key and calls it with text as it would be stored, then reads the
 * recorded requests. Tables cover how addresses, paths and file names are transformed, including
 * input that must lead to no request. The log mask and the language setting live outside the
 * scopes, so the tests that change them set them back themselves.
 */
#include "actions/VXAction.h"
#include "actions/VXOpenActions.h"
#include "actions/VXScreenShotActions.h"
#include "model/VXActionKeys.h"
#include "fakes/VXRecordingScreenCapture.h"
#include "fakes/VXRecordingWorkspace.h"
#include "util/VXLog.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>

namespace {

TEST(AppActions, LaunchTheSystemViewsByName)
{
    VXRecordingWorkspaceScope scope;
    for (const char *key : {kActionShowDesktop, kActionLaunchpad, kActionMissionControl, kActionApplicationWindows})
        VXAction::getAppAction(key)();
    // Show-desktop and application-windows have no program of their own: both launch Mission
    // Control and differ only in the argument, "1" or "2", while the plain view passes none.
    const QList<QPair<QString, QStringList>> expected = {
        {"Mission Control", {"1"}},
        {"Launchpad", {}},
        {"Mission Control", {}},
        {"Mission Control", {"2"}},
    };
    EXPECT_EQ(scope.workspace().launches, expected);
}

TEST(AppActions, SearchWindowFailureIsLogged)
{
    VXRecordingWorkspaceScope scope;
    // The mask has to be open before the first, successful call too; otherwise its empty output
    // would prove nothing.
    VXLogSetMask(VXLogDebug);
    testing::internal::CaptureStdout();
    VXAction::getAppAction(kActionSearchWindow)();
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    // From here the double reports failure, which is the only difference between the silent call
    // and the logged one.
    scope.workspace().searchStatus = -1;
    testing::internal::CaptureStdout();
    VXAction::getAppAction(kActionSearchWindow)();
    const QString out = QString::fromStdString(testing::internal::GetCapturedStdout());
    VXLogSetMask(0);
    EXPECT_TRUE(out.contains(QString::fromUtf8("打开搜索框出错"))) << out.toStdString();
    // Both calls reached the workspace with an empty search text, so the log line comes from the
    // returned status and not from a skipped call.
    EXPECT_EQ(scope.workspace().searches, QStringList({"", ""}));
}

TEST(OpenActions, AddressesGetTheirSchemeOnceAndInvalidOnesOpenNothing)
{
    const struct {
        const char *stored;
        const char *opened; // "" when nothing is opened
    } cases[] = {
        {"www.example.com", "http://www.example.com"},
        {"example.com/a?b=c#d", "http://example.com/a?b=c#d"},
        {"http://example.com/x", "http://example.com/x"},
        {"HTTPS://Example.com/Path", "https://example.com/Path"},
        {"https://example.com", "https://example.com"},
        {"www.exa mple.com", ""},
        {"", ""},
        {"   ", ""},
        {"http://", ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.stored);
        // A fresh scope for each row starts with empty lists, so the count of 1 below belongs to
        // this address alone.
        VXRecordingWorkspaceScope scope;
        VXAction::getOpenAction(kActionOpenURL)(QString::fromUtf8(c.stored));
        if (*c.opened) {
            ASSERT_EQ(scope.workspace().openedUrls.size(), 1);
            EXPECT_EQ(scope.workspace().openedUrls[0].toString(), QString::fromUtf8(c.opened));
        } else {
            EXPECT_TRUE(scope.workspace().openedUrls.isEmpty()) << scope.workspace().openedUrls.value(0).toString().toStdString();
        }
    }
}

TEST(OpenActions, FilePathsAreUnwrappedAndDecoded)
{
    const struct {
        const char *stored;
        const char *opened; // "" when nothing is opened
    } cases[] = {
        {"file:///home/u/My%20Folder/", "/home/u/My Folder/"},
        {"/home/u/plain.txt", "/home/u/plain.txt"},
        {"/home/u/%E6%96%87%E4%BB%B6", "/home/u/文件"},
        {"/home/u/100%25", "/home/u/100%"},
        {"/home/u/bad%ZZ", ""},
        {"", ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.stored);
        VXRecordingWorkspaceScope scope;
        VXAction::getOpenAction(kActionOpenFile)(QString::fromUtf8(c.stored));
        if (*c.opened)
            EXPECT_EQ(scope.workspace().openedFiles, QStringList{QString::fromUtf8(c.opened)});
        else
            EXPECT_TRUE(scope.workspace().openedFiles.isEmpty());
    }
}

TEST(ScreenShotActions, FileNamesFollowTheLanguage)
{
    // The hour keeps its 24-hour form even beside a day-half marker: 14:05:09 gives "14.05.09 PM",
    // not 02.
    const QDateTime pm(QDate(2024, 1, 2), QTime(14, 5, 9));
    const QDateTime am(QDate(2024, 1, 2), QTime(9, 5, 9));
    // Simplified Chinese, by script or by the SG region, gets the Chinese name with the marker
    // before the time. Traditional Chinese keeps the English wording and takes only the marker in
    // Chinese, after the time.
    const struct {
        const char *language;
        QDateTime time;
        const char *name;
    } cases[] = {
        {"en-US", pm, "Screen Shot 2024-01-02 at 14.05.09 PM.png"},
        {"en-US", am, "Screen Shot 2024-01-02 at 09.05.09 AM.png"},
        {"zh-Hans-CN", pm, "屏幕快照 2024-01-02 下午 14.05.09.png"},
        {"zh-SG", am, "屏幕快照 2024-01-02 上午 09.05.09.png"},
        {"zh-Hant-TW", pm, "Screen Shot 2024-01-02 at 14.05.09 下午.png"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(VXScreenShotActions::fileNameFor("/home/u/Desktop", c.language, c.time),
                  "/home/u/Desktop/" + QString::fromUtf8(c.name))
            << c.language;
}

TEST(ScreenShotActions, AreaAndDestinationReachTheCapture)
{
    // The file name depends on this setting, so it is pinned to make the "Screen Shot " prefix
    // below predictable.
    QSettings().setValue("AppleLanguages", QStringList{"en-US"});
    VXRecordingScreenCaptureScope scope;
    const VXActionEntry shot = VXAction::getScreenShotAction(kActionScreenCapture);
    shot(QString(kScreenCaptureFullKey), QString(kScreenCaptureSaveShearPlateKey));
    // Only the save-file destination produces a path; an unknown one behaves like the
    // clipboard-style key above and leaves the path empty.
    shot(QString(kScreenCaptureWindowKey), QString("anything else"));
    shot(QString(kScreenCaptureAreaKey), QString(kScreenCaptureSaveFileKey));
    shot(QString("kScreenCaptureCircleKey"), QString(kScreenCaptureSaveFileKey)); // unknown area: nothing
    const auto &requests = scope.capture().requests;
    // Four calls but three requests, because an unknown area is dropped and not replaced by a
    // default.
    ASSERT_EQ(requests.size(), 3);
    EXPECT_EQ(requests[0], (VXScreenCaptureRequest{VXScreenCaptureArea::FullScreen, QString()}));
    EXPECT_EQ(requests[1], (VXScreenCaptureRequest{VXScreenCaptureArea::Window, QString()}));
    EXPECT_EQ(requests[2].area, VXScreenCaptureArea::Area);
    const QString desktop = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
    // Both sides go through absolutePath so that differences in notation do not matter. The time
    // in the name is the moment of the call, so only its beginning and ending are compared.
    EXPECT_EQ(QFileInfo(requests[2].filePath).absolutePath(), QDir(desktop).absolutePath());
    EXPECT_TRUE(QFileInfo(requests[2].filePath).fileName().startsWith("Screen Shot "));
    EXPECT_TRUE(requests[2].filePath.endsWith(".png"));
    QSettings().remove("AppleLanguages");
}

} // namespace
