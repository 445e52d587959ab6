/*
 * Looks up performers by their stored key and calls them, checking which keys resolve, which yield
 * nothing and what a call causes. Scoped recording doubles take the place of the workspace and the
 * event poster, so an effect can be read back from a list within the same test. The lookups share
 * one registry, and the entries they return accept arguments of several shapes, ignoring those
 * that do not fit.
 */
#include "actions/VXAction.h"
#include "model/VXActionKeys.h"
#include "fakes/VXRecordingEventPoster.h"
#include "fakes/VXRecordingWorkspace.h"

#include <gtest/gtest.h>

namespace {

TEST(ActionRegistry, HoldsTheTwentyFiveKeysInOrder)
{
    // The comparison covers spelling and order, so renaming, moving or adding a key fails here.
    const QStringList expected = {
        "showDesktop", "Launchpad", "Mission Control", "iTunesPlay", "applicationWindows",
        "SoundUp", "SoundDown", "SoundMute", "BrightenssUp", "BrightenssDown",
        "IlluminationUp", "IlluminationDown", "IlluminationToggle", "OpenURL", "OpenFile",
        "OpenFolder", "screencapture", "MouseChick", "Forward", "Back",
        "KeyBoardCombination", "SearchWindow", "kActionPreviousSpaceKey", "kActionNextSpaceKey",
        "kActionAppNavKey",
    };
    EXPECT_EQ(VXAction::registeredKeys(), expected);
    EXPECT_EQ(VXAction::actionRegistry().size(), 25);
    for (const QString &key : expected)
        EXPECT_TRUE(VXAction::getAction(key)) << key.toStdString();
}

TEST(ActionRegistry, KeysWithoutPerformerYieldNone)
{
    // Matching is exact: "back" differs from "Back" only in case and "OpenURL " only by its
    // trailing space, yet both yield a null entry, as do the null and the empty string.
    for (const QString &key : {QString(kActionNoneKey), QString(kActionSoundKey), QString(kActionBrightenssKey),
                               QString(kActionDesktopKey), QString(kActionNotificationKey), QString(""),
                               QString(), QString("back"), QString("OpenURL ")})
        EXPECT_TRUE(VXAction::getAction(key).isNull()) << key.toStdString();
}

TEST(ActionRegistry, OpenFolderSharesTheOpenFilePerformer)
{
    VXRecordingWorkspaceScope scope;
    VXAction::getAction("OpenFolder")("/tmp/a%20b");
    VXAction::getAction("OpenFile")("/tmp/a%20b");
    EXPECT_EQ(scope.workspace().openedFiles, QStringList({"/tmp/a b", "/tmp/a b"}));
}

TEST(ActionRegistry, AppNavKeyYieldsTheKeyboardGroup)
{
    VXRecordingEventPosterScope scope;
    const VXActionEntry entry = VXAction::getAction(kActionAppNavKey);
    ASSERT_NE(entry.keyBoardGroup(), nullptr);
    EXPECT_TRUE(entry.performer().isNull());
    entry(0, 0); // a group is not a performer: nothing posted
    EXPECT_TRUE(scope.poster().events.isEmpty());

    entry.keyBoardGroup()->appNavBegin()(0, 0);
    entry.keyBoardGroup()->appNavEnd()(0, 0);
    // Each of the two calls posts a key down and a key up, so the downs sit at 0 and 2.
    ASSERT_EQ(scope.poster().events.size(), 4);
    EXPECT_EQ(scope.poster().events[0].keyCode, 48);
    EXPECT_EQ(scope.poster().events[2].keyCode, 13);
}

TEST(ActionRegistry, GroupAliasesDoNoGroupCheckAndLookupsAreStable)
{
    VXRecordingWorkspaceScope scope;
    // The system alias hands out the open performer; called as an open performer it opens.
    VXAction::getSystemAction("OpenURL")("example.com");
    ASSERT_EQ(scope.workspace().openedUrls.size(), 1);
    EXPECT_EQ(scope.workspace().openedUrls[0], QUrl("http://example.com"));
    // Called with the arguments of another family it does nothing.
    VXAction::getSystemAction("OpenURL")(quint16(7));
    // The count is still 1 from the call above: a number does not fit a performer that expects
    // text.
    EXPECT_EQ(scope.workspace().openedUrls.size(), 1);

    // The address is compared, not the content, so a lookup that rebuilt or copied the registry
    // would be noticed.
    const auto *first = &VXAction::actionRegistry();
    VXAction::getKeyBoardAction("Back");
    EXPECT_EQ(&VXAction::actionRegistry(), first);
    VXAction::getAppAction("Launchpad")();
    VXAction::getAction("Launchpad")(0, 0); // arguments are ignored by argument-less performers
    ASSERT_EQ(scope.workspace().launches.size(), 2);
    EXPECT_EQ(scope.workspace().launches[0], scope.workspace().launches[1]);
}

} // namespace
