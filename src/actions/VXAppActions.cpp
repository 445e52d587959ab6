/*
 * Turns desktop actions into performers that do nothing until called. Most go through launch(),
 * which differs only in application name and arguments: showDesktop() and missionControl() start
 * the same application, the former with one extra argument. The workspace is looked up on each
 * call, and without one the action just logs.
 */
#include "actions/VXAppActions.h"

#include "platform/VXWorkspace.h"
#include "util/VXLog.h"

namespace {

VXWorkspace *workspaceOrLog()
{
    VXWorkspace *workspace = VXWorkspace::current();
    if (!workspace)
        VXLog(VXLogDebug, "no workspace backend in this session");
    return workspace;
}

VXPerformer launch(const char *name, QStringList arguments)
{
    // Captures the name as a bare pointer, so it must outlive the performer; the arguments are
    // copied.
    return VXPlainPerformer([name, arguments] {
        // The launch result is not examined: the workspace logs what it could not do.
        if (VXWorkspace *workspace = workspaceOrLog())
            workspace->launchApplication(QString::fromLatin1(name), arguments);
    });
}

} // namespace

VXPerformer VXAppActions::showDesktop() const
{
    return launch(VXAppNameMissionControl, {QString::fromLatin1(VXMissionControlShowDesktop)});
}

VXPerformer VXAppActions::launchPad() const { return launch(VXAppNameLaunchpad, {}); }

VXPerformer VXAppActions::missionControl() const { return launch(VXAppNameMissionControl, {}); }

VXPerformer VXAppActions::applicationWindows() const
{
    return launch(VXAppNameMissionControl, {QString::fromLatin1(VXMissionControlApplicationWindows)});
}

VXPerformer VXAppActions::searchWindow() const
{
    return VXPlainPerformer([] {
        VXWorkspace *workspace = workspaceOrLog();
        // A missing workspace was already logged, so only a non-zero result reaches this message.
        if (workspace && workspace->showSearchWindow(QString()) != 0)
            VXLog(VXLogDebug, "打开搜索框出错");
    });
}
