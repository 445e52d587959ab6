/*
 * Carries out the action assigned to a mouse button or wheel report. The mapping is looked up for
 * one application or for kAppNameAllKey, and handleClick then picks the family of the model's
 * action key and runs the entry VXAction returns, if there is one. The application-switching key
 * goes on to appNavigate, which keeps a begin and end pair open across a burst of reports with a
 * timer tied to this object.
 */
#include "engine/VXMouseKey.h"

#include "actions/VXAction.h"
#include "actions/VXKeyBoardActions.h"
#include "model/VXActionKeys.h"
#include "store/VXMouseStoreMgr.h"
#include "store/VXMouseKeyModel.h"
#include "util/TKTimerTool.h"
#include "util/VXLog.h"

#include <QSet>

namespace {

// In seconds and shared by all instances, not set per button.
double g_quietTime = 0.7;

// The groups of action keys, in the order they are tried.
const QSet<QString> &appKeys()
{
    static const QSet<QString> s = {kActionShowDesktop, kActionLaunchpad, kActionMissionControl,
                                    kActionApplicationWindows, kActionSearchWindow};
    return s;
}
const QSet<QString> &systemKeys()
{
    // Keys whose entry is called with a code from VXSystemKeyCode. The wheel's brightness and
    // sound keys are left out because they first need a direction to choose a sub-key.
    static const QSet<QString> s = {kActionITunesPlay,     kActionSoundUp,          kActionSoundDown,
                                    kActionSoundMute,      kActionBrightenssUp,     kActionBrightenssDown,
                                    kActionIlluminationUp, kActionIlluminationDown, kActionIlluminationToggle};
    return s;
}

} // namespace

// The object is made with new and handed over, so the caller owns it.
VXMouseKey *VXMouseKey::mouseKeyWith(quint16 type, qint8 event)
{
    auto *key = new VXMouseKey();
    key->setType(type);
    key->setEvent(event);
    return key;
}

void VXMouseKey::dealMouseKeyEvent()
{
    dealMouseKeyEventForApp(QString::fromLatin1(kAppNameAllKey));
}

void VXMouseKey::dealMouseKeyEventForApp(const QString &appName)
{
    const std::shared_ptr<VXMouseStoreMgr> manager = VXMouseStoreMgr::mouseForApp(appName);
    // A missing manager or model travels on as null, which handleClick treats like a button with
    // no action set. The local shared pointer keeps the model alive while its action runs.
    const std::shared_ptr<VXMouseKeyModel> model = manager ? manager->getMouseKeyModel(m_type) : nullptr;
    handleClick(model.get());
}

void VXMouseKey::handleClick(const VXMouseKeyModel *model)
{
    // A button acts when it is released; wheel reports always pass.
    if (!VXIsWheelUsage(m_type) && m_event == 1)
        return;
    const QString key = model ? model->actionKey() : QString();
    // Past this check model cannot be null, since a null one gives an empty key; the branches
    // below rely on that.
    if (key.isEmpty()) {
        VXLog(VXLogDebug, "按键未设置");
        return;
    }

    if (appKeys().contains(key)) {
        if (const VXActionEntry a = VXAction::getAppAction(key))
            a();
    } else if (key == QLatin1String(kActionOpenURL) || key == QLatin1String(kActionOpenFile)
               || key == QLatin1String(kActionOpenFolder)) {
        const QString target = key == QLatin1String(kActionOpenURL)    ? model->openUrlAdd()
                               : key == QLatin1String(kActionOpenFile) ? model->openFilePath()
                                                                       : model->openFolderPath();
        if (const VXActionEntry a = VXAction::getOpenAction(key))
            a(target);
    } else if (systemKeys().contains(key)) {
        if (const VXActionEntry a = VXAction::getSystemAction(key))
            a(static_cast<quint16>(VXSystemKeyCode(key)));
    } else if (key == QLatin1String(kActionScreenCapture)) {
        // The entry is called even when there are no screenshot settings, with two empty texts.
        const auto shot = model->screenShot();
        if (const VXActionEntry a = VXAction::getScreenShotAction(key))
            a(shot ? shot->shotMode() : QString(), shot ? shot->saveMode() : QString());
    } else if (key == QLatin1String(kActionMouseChick)) {
        if (const VXActionEntry a = VXAction::getMouseClickAction(key))
            a(model->chickActionKey());
    } else if (key == QLatin1String(kActionForward) || key == QLatin1String(kActionBack)) {
        // The zeros only fill the arguments that a recorded combination uses; the action key alone
        // selects the entry.
        if (const VXActionEntry a = VXAction::getKeyBoardAction(key))
            a(quint16(0), quint64(0));
    } else if (key == QLatin1String(kActionKeyBoardCombination)) {
        const auto combination = model->combination();
        // Only the low 16 bits survive, so a stored 65537 would become 1. Without a combination
        // both code and flags are 0.
        const quint16 keyCode = combination ? static_cast<quint16>(combination->keyCode() & 0xFFFF) : 0;
        const quint64 flags = combination ? static_cast<quint64>(combination->flags()) : 0;
        if (const VXActionEntry a = VXAction::getKeyBoardAction(key))
            a(keyCode, flags);
    } else if (key == QLatin1String(kActionBrightenssKey) || key == QLatin1String(kActionSoundKey)) {
        // Only exactly 1 is "up"; every other value selects the down sub-key.
        const QString sub = m_event == 1 ? model->scrollWheelUpActionKey() : model->scrollWheelDownActionKey();
        // The sub-key, not the key assigned to the wheel, is both looked up and turned into a
        // code.
        if (const VXActionEntry a = VXAction::getSystemAction(sub))
            a(static_cast<quint16>(VXSystemKeyCode(sub)));
    } else if (key == QLatin1String(kActionDesktopKey)) {
        const QString sub = m_event == 1 ? model->scrollWheelUpActionKey() : model->scrollWheelDownActionKey();
        if (const VXActionEntry a = VXAction::getKeyBoardAction(sub))
            a(quint16(0), quint64(0));
    } else if (key == QLatin1String(kActionAppNavKey)) {
        appNavigate(VXAction::getAction(key).keyBoardGroup());
    }
    // Anything else ("kActionNoneKey" included) does nothing.
}

void VXMouseKey::appNavigate(VXKeyBoardActions *group)
{
    // The flag lets only the first report of a burst call begin. With a quiet time of 0.7, reports
    // at 0.0, 0.3 and 0.8 seconds give one begin at 0.0 and one end at 1.5. Flag and timer go with
    // this object, so all reports of a burst must reach the same VXMouseKey.
    if (group && !m_isAppNaving) {
        if (const VXPerformer begin = group->appNavBegin()) {
            begin(quint16(0), quint64(0));
            m_isAppNaving = true;
        }
    }
    // Every report of a burst pushes the end back; the end comes one quiet time after the last.
    TKTimerTool::startTimer(this, g_quietTime, false, [this, group]() {
        // Runs after appNavigate has returned, so this and group must both still exist by then.
        m_isAppNaving = false;
        if (group) {
            if (const VXPerformer end = group->appNavEnd())
                end(quint16(0), quint64(0));
        }
        TKTimerTool::stopTimer(this);
    });
}

double VXMouseKey::appNavQuietTime()
{
    return g_quietTime;
}

// A timer takes the value when it is started, so a change made during a burst counts from the next
// report on.
void VXMouseKey::setAppNavQuietTime(double seconds)
{
    g_quietTime = seconds;
}
