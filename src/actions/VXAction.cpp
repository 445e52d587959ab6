/*
 * Maps action keys to performers through one table built on the first lookup. That first call
 * creates the action groups, asks them for their performers and stores these by key, beside a list
 * that keeps the order of insertion. Later lookups read the same table, so a new action has to be
 * added in build() to be found.
 */
#include "actions/VXAction.h"

#include "actions/VXActions.h"
#include "model/VXActionKeys.h"

#include <memory>

namespace {

struct Registry {
    QHash<QString, VXActionEntry> entries;
    QStringList order;

    // A key added twice would keep only its last entry in the hash but appear twice in the order
    // list.
    void add(const char *key, VXActionEntry entry)
    {
        order << QString::fromUtf8(key);
        entries.insert(order.last(), std::move(entry));
    }
};

VXActions &container()
{
    // Finished before the registry that build() fills, so at exit it is destroyed after it and the
    // group pointer held there stays valid.
    static const std::unique_ptr<VXActions> actions = VXActions::initActions();
    return *actions;
}

Registry build()
{
    VXActions &a = container();
    const VXPerformer sys = a.sys->sysAction();
    const VXPerformer openFile = a.open->openFile();
    Registry r;
    r.add(kActionShowDesktop, VXActionEntry(a.app->showDesktop()));
    r.add(kActionLaunchpad, VXActionEntry(a.app->launchPad()));
    r.add(kActionMissionControl, VXActionEntry(a.app->missionControl()));
    r.add(kActionITunesPlay, VXActionEntry(sys));
    r.add(kActionApplicationWindows, VXActionEntry(a.app->applicationWindows()));
    r.add(kActionSoundUp, VXActionEntry(sys));
    r.add(kActionSoundDown, VXActionEntry(sys));
    r.add(kActionSoundMute, VXActionEntry(sys));
    r.add(kActionBrightenssUp, VXActionEntry(sys));
    r.add(kActionBrightenssDown, VXActionEntry(sys));
    r.add(kActionIlluminationUp, VXActionEntry(sys));
    r.add(kActionIlluminationDown, VXActionEntry(sys));
    r.add(kActionIlluminationToggle, VXActionEntry(sys));
    r.add(kActionOpenURL, VXActionEntry(a.open->openURL()));
    r.add(kActionOpenFile, VXActionEntry(openFile));
    r.add(kActionOpenFolder, VXActionEntry(openFile));
    r.add(kActionScreenCapture, VXActionEntry(a.screenShot->screenShotAction()));
    r.add(kActionMouseChick, VXActionEntry(a.mouse->mouseClick()));
    r.add(kActionForward, VXActionEntry(a.keyBoard->forward()));
    r.add(kActionBack, VXActionEntry(a.keyBoard->back()));
    r.add(kActionKeyBoardCombination, VXActionEntry(a.keyBoard->keyBoardAction()));
    r.add(kActionSearchWindow, VXActionEntry(a.app->searchWindow()));
    r.add(kActionPreviousSpaceKey, VXActionEntry(a.keyBoard->previousSpace()));
    r.add(kActionNextSpaceKey, VXActionEntry(a.keyBoard->nextSpace()));
    // Stores the group itself as a raw pointer still owned by the container, so calling this entry
    // performs nothing.
    r.add(kActionAppNavKey, VXActionEntry(a.keyBoard.get()));
    return r;
}

const Registry &registry()
{
    static const Registry r = build();
    return r;
}

} // namespace

VXActionEntry VXAction::getAction(const QString &actionKey)
{
    // An unregistered key yields a default entry, whose isNull() is true.
    return registry().entries.value(actionKey);
}

QStringList VXAction::registeredKeys() { return registry().order; }

const QHash<QString, VXActionEntry> &VXAction::actionRegistry() { return registry().entries; }
