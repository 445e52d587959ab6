// show, set, functions and reset: the mapping of one application (or of all) through the
// mapping manager and the settings popups' writer.
#include "cli/VXCli.h"
#include "cli/VXCliControls.h"
#include "cli/VXCliShortcut.h"
#include "cloud/VXSchemeFile.h"
#include "cloud/VXSchemeWriter.h"
#include "engine/VXKeyBoardCombination.h"
#include "model/VXActionKeys.h"
#include "model/VXFunctionOptions.h"
#include "platform/VXAppIdentity.h"
#include "store/VXMouseKeyWriter.h"
#include "store/VXMouseStoreMgr.h"
#include "store/VXStore.h"
#include "store/db/VXObjectStore.h"

#include <QFileInfo>

namespace {

// Stands for "no single application"; comparing with it decides between the shared mapping and an
// application's own one.
const QString kAllApps = QString::fromLatin1(kAppNameAllKey);

// A change that did not reach the file: the reason when one is known.
QString notWritten()
{
    // Asked at the time of the failure, so a reason that arose since the first check is still
    // reported.
    const QString problem = VXCliStoreProblem();
    return problem.isEmpty() ? QStringLiteral("the settings database %1 cannot be written").arg(VXStore::databaseFilePath())
                             : problem;
}

QString appOf(const VXCliArguments &a)
{
    // The name the tracker gives the same application ("Firefox" → "firefox-esr").
    const QString app = a.values.value(QStringLiteral("--app"), kAllApps);
    // The all-applications key skips the name lookup, so it reaches the store unchanged; giving it
    // as --app equals leaving the option out.
    return app == kAllApps ? app : VXAppIdentity::recordNameFor(app);
}

// A key as the window names it, with the stored key beside it for scripts.
QString named(const QString &key)
{
    // A key without a display text is printed bare rather than with an empty name before the
    // brackets.
    const QString text = VXActionDisplayName(key);
    return text.isEmpty() ? key : QStringLiteral("%1 [%2]").arg(text, key);
}

// Describes the value that goes with an entry's current function. Only the field belonging to that
// function is read, so an address left over from OpenURL does not show once the control does
// something else. An empty result means there is nothing to add, and VXCliShow then leaves the
// line as it is.
QString details(const VXMouseKeyModel &entry, quint16 usage)
{
    const QString key = entry.actionKey();
    // Wheels come first because they hold one action per direction instead of a single value; the
    // switch below is for buttons.
    if (VXIsWheelUsage(usage)) {
        if (key == QLatin1String(kActionNoneKey) || key.isEmpty())
            return QString();
        return QStringLiteral("up: %1, down: %2")
            .arg(named(entry.scrollWheelUpActionKey()), named(entry.scrollWheelDownActionKey()));
    }
    switch (VXCliValueKindOf(key)) {
    case VXCliValueKind::Address: return QStringLiteral("address: %1").arg(entry.openUrlAdd());
    case VXCliValueKind::File: return QStringLiteral("file: %1").arg(entry.openFilePath());
    case VXCliValueKind::Folder: return QStringLiteral("folder: %1").arg(entry.openFolderPath());
    case VXCliValueKind::Click: return QStringLiteral("click: %1").arg(entry.chickActionKey());
    case VXCliValueKind::ScreenShot: {
        const auto shot = entry.screenShot();
        if (!shot)
            return QString();
        const auto text = [](const QString &k) {
            const QString t = VXScreenShotDisplayName(k);
            return t.isEmpty() ? k : t;
        };
        return QStringLiteral("area: %1, save: %2").arg(text(shot->shotMode()), text(shot->saveMode()));
    }
    case VXCliValueKind::Shortcut: {
        // The combination may be absent; the label is then printed with nothing after it.
        const auto c = entry.combination();
        return QStringLiteral("shortcut: %1")
            .arg(c ? VXKeyBoardCombination::combinationWithFlags(quint64(c->flags()), quint16(c->keyCode())) : QString());
    }
    case VXCliValueKind::None: break;
    }
    return QString();
}

} // namespace

int VXCliShow(const QStringList &arguments)
{
    VXCliArguments a;
    int status = VXCliUsage;
    if (!VXCliRead(QStringLiteral("show"), arguments, {.valueOptions = {QStringLiteral("--app")}, .flagOptions = {QStringLiteral("--json")}}, &a, &status))
        return status;

    // An application without a mapping of its own gets the all-applications one; showing it
    // creates nothing.
    QString app = appOf(a);
    // This must be asked before mouseForApp, which VXCliSet relies on to create a missing mapping.
    // Calling that with the application's own name here would make a display command write to the
    // store.
    const bool fallback = app != kAllApps && !VXMouseStoreMgr::checkAppConfigIsExist(app);
    const auto mgr = VXMouseStoreMgr::mouseForApp(fallback ? kAllApps : app);
    const auto record = mgr ? mgr->mouseStoreModel() : nullptr;
    // A missing manager, a missing record and a record the store does not manage all count as an
    // unreadable database.
    if (!record || !record->isManaged())
        return VXCliFailure(QStringLiteral("show"), QStringLiteral("the settings database %1 cannot be read")
                                                        .arg(VXStore::databaseFilePath()));
    // In the fallback case this prints the all-applications record, without the note that the text
    // form puts above it.
    if (a.flags.contains(QStringLiteral("--json"))) {
        VXCliOut() << QString::fromUtf8(VXSchemeWriter::document({record})) << "\n";
        return VXCliSuccess;
    }

    QTextStream &out = VXCliOut();
    if (app == kAllApps)
        out << "Mapping for all applications:\n";
    else if (fallback)
        out << app << " has no mapping of its own; the mapping for all applications applies:\n";
    else
        out << "Mapping for " << app << ":\n";
    for (const VXCliControl &c : VXCliControlList()) {
        const auto entry = mgr->getMouseKeyModel(c.usage);
        if (!entry)
            continue;
        QString function = VXControlFunctionName(entry->actionKey(), entry->chickActionKey());
        // A function without a name shows its raw key, so the column is not blank; the key then
        // appears twice on the line.
        if (function.isEmpty())
            function = entry->actionKey();
        // The widths follow the longest control name, "side-wheel" with 10 characters. All four
        // texts go into one arg call, so a percent sign inside a name is not taken for a
        // placeholder.
        QString line = QStringLiteral("  %1 %2 %3 [%4]")
                           .arg(QString::fromLatin1(c.name).leftJustified(10),
                                QStringLiteral("(%1)").arg(VXCliControlDisplayName(c.usage).trimmed()).leftJustified(22),
                                function, entry->actionKey());
        const QString more = details(*entry, c.usage);
        if (!more.isEmpty())
            line += QStringLiteral("  ") + more;
        out << line << "\n";
    }
    return VXCliSuccess;
}

QString VXCliSetDetails()
{
    return QStringLiteral(
        "  FUNCTION: an action key or its English text, any case (see: vexlo-ctl functions CONTROL).\n"
        "  VALUE: OpenURL an address; OpenFile a file; OpenFolder a folder; MouseChick left, double, triple\n"
        "  or right; screencapture full, window or area and/or file or clipboard (comma-separated);\n"
        "  KeyBoardCombination a shortcut such as ctrl+shift+t. Without VALUE the stored one is kept.\n");
}

// Works in two stages: the first turns the arguments into a control, a key and a checked value,
// and the second writes them in a single transaction. A wrong command line returns status 2; a
// path that does not fit or a store that cannot be written returns 1. New checks belong in the
// first stage, where leaving needs no cancelWrite.
int VXCliSet(const QStringList &arguments)
{
    const QString cmd = QStringLiteral("set");
    VXCliArguments a;
    int status = VXCliUsage;
    if (!VXCliRead(cmd, arguments, {.valueOptions = {QStringLiteral("--app")}, .minPositional = 2, .maxPositional = 3,
                                           .missing = "CONTROL and FUNCTION are needed"}, &a, &status))
        return status;
    QString problem;
    const auto usage = VXCliControlUsage(a.positional.at(0));
    if (!usage)
        return VXCliUsageError(cmd, QStringLiteral("\"%1\" is no control").arg(a.positional.at(0)));
    const QString key = VXCliFunctionKey(*usage, a.positional.at(1));
    // Null marks "no match" here, as it does for the click key below; an empty but non-null string
    // would pass as found.
    if (key.isNull())
        return VXCliUsageError(cmd, QStringLiteral("\"%1\" is no function of the %2 (see: vexlo-ctl functions %2)")
                                        .arg(a.positional.at(1), VXCliControlName(*usage)));

    // Everything is read and checked before the store is touched.
    const bool hasValue = a.positional.size() == 3;
    const QString value = hasValue ? a.positional.at(2) : QString();
    const VXCliValueKind kind = VXCliValueKindOf(key);
    QString text, shotMode, saveMode;
    quint64 flags = 0;
    quint16 keyCode = 0;
    // This depends on the number of arguments, not their content, so an explicitly empty VALUE
    // still counts as given.
    if (hasValue) {
        switch (kind) {
        case VXCliValueKind::None:
            return VXCliUsageError(cmd, QStringLiteral("%1 takes no value").arg(key));
        case VXCliValueKind::Address:
            text = value;
            break;
        case VXCliValueKind::File:
        case VXCliValueKind::Folder: {
            // Stored as an absolute path: the relative one means nothing to the agent later.
            const QFileInfo info(value);
            const bool folder = kind == VXCliValueKind::Folder;
            // One comparison covers both kinds: a plain file given for OpenFolder has isDir false
            // and folder true, so it is refused, and so is a directory given for OpenFile. The
            // command line itself is well formed, hence a failure and not a usage error.
            if (!info.exists() || info.isDir() != folder)
                return VXCliFailure(cmd, QStringLiteral("%1 is no %2").arg(value, folder ? "folder" : "file"));
            // Resolved against the directory the command runs in: "a.txt" given in /tmp is stored
            // as /tmp/a.txt.
            text = info.absoluteFilePath();
            break;
        }
        case VXCliValueKind::Click:
            text = VXCliClickKey(value);
            if (text.isNull())
                return VXCliUsageError(cmd, QStringLiteral("\"%1\" is no click (left, double, triple, right)").arg(value));
            break;
        case VXCliValueKind::ScreenShot:
            // Either output may stay null: "area" names only the shot mode, and the null tests
            // further down then leave the stored save mode alone.
            if (!VXCliScreenShotKeys(value, &shotMode, &saveMode))
                return VXCliUsageError(cmd, QStringLiteral("\"%1\" is no screenshot mode (full, window or area, "
                                                           "and file or clipboard)")
                                                .arg(value));
            break;
        case VXCliValueKind::Shortcut:
            if (!VXCliParseShortcut(value, &flags, &keyCode, &problem))
                return VXCliUsageError(cmd, problem);
            break;
        }
    }

    // One transaction: a new application's mapping (a copy of the all-applications one), the
    // function and its value appear together or not at all.
    VXObjectStore &store = VXStore::defaultStore();
    // Checked ahead of beginWrite so that a known problem is reported with its own reason and no
    // transaction is opened.
    if (const QString problem = VXCliStoreProblem(); !problem.isEmpty())
        return VXCliFailure(cmd, problem);
    if (!store.beginWrite())
        return VXCliFailure(cmd, notWritten());
    // Has to run inside the transaction: if the application has no mapping yet, this call creates
    // one, and only cancelWrite can then take it back.
    const auto mgr = VXMouseStoreMgr::mouseForApp(appOf(a));
    const auto entry = mgr ? mgr->getMouseKeyModel(*usage) : nullptr;
    // Any way out between beginWrite and commitWrite must cancel first, or the transaction would
    // stay open.
    if (!entry || !entry->isManaged()) {
        store.cancelWrite();
        return VXCliFailure(cmd, notWritten());
    }
    // Wheels have their own writer because their function covers two directions.
    if (VXIsWheelUsage(*usage))
        VXMouseKeyWriter::setWheelActionKey(entry, key);
    else
        VXMouseKeyWriter::setActionKey(entry, key);
    // Uses the same kind as the checking switch above, so the variable read in each case is the
    // one filled there. Without VALUE only the function changes.
    if (hasValue) {
        switch (kind) {
        case VXCliValueKind::Address: VXMouseKeyWriter::setOpenUrlAdd(entry, text); break;
        case VXCliValueKind::File: VXMouseKeyWriter::setOpenFilePath(entry, text); break;
        case VXCliValueKind::Folder: VXMouseKeyWriter::setOpenFolderPath(entry, text); break;
        case VXCliValueKind::Click: VXMouseKeyWriter::setChickActionKey(entry, text); break;
        case VXCliValueKind::ScreenShot:
            if (!shotMode.isNull())
                VXMouseKeyWriter::setShotMode(entry, shotMode);
            if (!saveMode.isNull())
                VXMouseKeyWriter::setSaveMode(entry, saveMode);
            break;
        case VXCliValueKind::Shortcut: VXMouseKeyWriter::setCombination(entry, flags, keyCode); break;
        // Not reached with a value, since the first switch has already refused one for this kind.
        case VXCliValueKind::None: break;
        }
    }
    const bool written = store.commitWrite();
    // When the store gave up waiting, the store's own problem text explains the failure; otherwise
    // the message names the database file.
    if (!written)
        return VXCliFailure(cmd, store.gaveUpWaiting()
                                     ? VXCliStoreProblem()
                                     : QStringLiteral("the change could not be written to %1").arg(VXStore::databaseFilePath()));
    return VXCliSuccess;
}

// An empty string means no problem is known. The writing commands here ask this before they change
// anything.
QString VXCliStoreProblem()
{
    return VXSchemeFile::storeProblem();
}

QString VXCliFunctionsDetails()
{
    return QStringLiteral("  Without CONTROL: the functions of the buttons, then those of the wheels.\n");
}

// Prints what VXCliSet accepts, from the same control lookup and value kinds, without opening a
// mapping.
int VXCliFunctions(const QStringList &arguments)
{
    const QString cmd = QStringLiteral("functions");
    VXCliArguments a;
    int status = VXCliUsage;
    if (!VXCliRead(cmd, arguments, {.maxPositional = 1}, &a, &status))
        return status;
    // One usage stands for each group: the middle button for the buttons, the main wheel for the
    // wheels. This holds only while the controls of a group accept the same functions; one that
    // differed would need its own entry here.
    QList<quint16> usages{VXUsageMiddle, VXUsageMiddleScrollWheel};
    if (!a.positional.isEmpty()) {
        const auto usage = VXCliControlUsage(a.positional.first());
        if (!usage)
            return VXCliUsageError(cmd, QStringLiteral("\"%1\" is no control").arg(a.positional.first()));
        usages = {*usage};
    }
    QTextStream &out = VXCliOut();
    for (quint16 usage : usages) {
        const bool wheel = VXIsWheelUsage(usage);
        // The group headings appear only in the full listing; with a CONTROL given, the output is
        // just its functions.
        if (a.positional.isEmpty())
            out << (wheel ? "Wheels (wheel, side-wheel):\n" : "Buttons (middle, side-up, side-down):\n");
        for (const QString &key : VXCliAllowedFunctions(usage)) {
            // The key column is 20 wide, enough for "KeyBoardCombination" with 19 characters; a
            // longer key is not cut but shifts the rest of its line.
            QString line = QStringLiteral("  %1 %2").arg(key.leftJustified(20), VXActionDisplayName(key));
            switch (VXCliValueKindOf(wheel ? QString() : key)) {
            case VXCliValueKind::Address: line += QStringLiteral("  VALUE: address"); break;
            case VXCliValueKind::File: line += QStringLiteral("  VALUE: file"); break;
            case VXCliValueKind::Folder: line += QStringLiteral("  VALUE: folder"); break;
            case VXCliValueKind::Click: line += QStringLiteral("  VALUE: left, double, triple or right"); break;
            case VXCliValueKind::ScreenShot:
                line += QStringLiteral("  VALUE: full, window or area, and/or file or clipboard");
                break;
            case VXCliValueKind::Shortcut: line += QStringLiteral("  VALUE: a shortcut such as ctrl+shift+t"); break;
            case VXCliValueKind::None: break;
            }
            out << line << "\n";
        }
    }
    return VXCliSuccess;
}

// Without --app this clears every mapping; with it, only the one named. Neither delete call hands
// back a result that is used here, so both branches look at the store afterwards to decide the
// exit status.
int VXCliReset(const QStringList &arguments)
{
    const QString cmd = QStringLiteral("reset");
    VXCliArguments a;
    int status = VXCliUsage;
    if (!VXCliRead(cmd, arguments, {.valueOptions = {QStringLiteral("--app")}}, &a, &status))
        return status;
    const QString app = appOf(a);
    if (const QString problem = VXCliStoreProblem(); !problem.isEmpty())
        return VXCliFailure(cmd, problem);
    if (app == kAllApps) {
        // As the window's restore-defaults button: every mapping goes, the all-applications one
        // comes back with its defaults.
        VXMouseStoreMgr::deleteAllObjs();
        // Fetching the mapping is what brings it back after the deletion, so this call is part of
        // the reset and not just a check. A managed record shows that it reached the store.
        const auto mgr = VXMouseStoreMgr::mouseForApp(kAllApps);
        if (!mgr || !mgr->mouseStoreModel() || !mgr->mouseStoreModel()->isManaged())
            return VXCliFailure(cmd, notWritten());
        return VXCliSuccess;
    }
    // Nothing to remove counts as success, so a second reset of the same application also exits
    // with 0. Leaving here also keeps mouseForApp from creating a mapping just to delete it.
    if (!VXMouseStoreMgr::checkAppConfigIsExist(app)) {
        VXCliOut() << app << " has no mapping of its own; nothing to reset.\n";
        return VXCliSuccess;
    }
    VXMouseStoreMgr::mouseForApp(app)->deleteObj();
    // Asking again is the test of the deletion: a mapping that still exists means it failed.
    if (VXMouseStoreMgr::checkAppConfigIsExist(app))
        return VXCliFailure(cmd, QStringLiteral("the mapping of %1 could not be removed").arg(app));
    return VXCliSuccess;
}
