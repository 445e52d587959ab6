// doctor: what the remapping, the pairing and the sync need, one line per check with OK or
// what to do.
#include <QVariant> // before the update tool, which needs it whole

#include "cli/VXCli.h"
#include "cli/VXCliDevices.h"
#include "cloud/VXServiceURL.h"
#include "cloud/VXUpdateTool.h"
#include "cloud/WebAPI.h"
#include "engine/VXMouseListener.h"
#include "platform/VXActiveAppSource.h"
#include "platform/VXAgentSwitch.h"
#include "platform/VXInputAccess.h"
#include "platform/VXInputAccessAdvice.h"
#include "platform/VXSessionInfo.h"
#include "util/VXTexts.h"

#include <QEventLoop>
#include <QFileInfo>

namespace {

// Skipped stands for a check that could not decide. It is printed as "--" and does not affect the
// exit status.
enum class Verdict { OK, Skipped, Failed };

struct Check {
    // Not copied, so it has to point to text that outlives the check; the functions below pass
    // literals.
    const char *name;
    Verdict verdict;
    QString text; // what was found (OK) or what to do
};

// The rule files udevRules() looks for, in the order it reports them.
const char *const kRuleFiles[] = {VXInputAccessAdvice::kReceiverRule, VXInputAccessAdvice::kInputRule};

using VXInputAccessAdvice::grantAccess;
using VXInputAccessAdvice::installedRule;

// A missing session object counts as no display, so session() can report it as a failed check
// instead of reading through null.
VXSessionInfo::Display sessionDisplay()
{
    const VXSessionInfo *info = VXSessionInfo::current();
    return info ? info->display() : VXSessionInfo::Display::None;
}

Check session()
{
    // There is no default branch, so a compiler can warn when a new kind of display is not
    // handled.
    switch (sessionDisplay()) {
    case VXSessionInfo::Display::Wayland:
        return {"session", Verdict::OK, QStringLiteral("Wayland (buttons are remapped through /dev/uinput)")};
    case VXSessionInfo::Display::X11:
        return {"session", Verdict::OK, QStringLiteral("X11")};
    case VXSessionInfo::Display::None:
        break;
    }
    return {"session", Verdict::Failed,
            QStringLiteral("no graphical session (neither WAYLAND_DISPLAY nor DISPLAY is set); run Vexlo from "
                           "your desktop session")};
}

Check eventNodes(const QList<VXCliDevice> &devices)
{
    QStringList readable, unreadable;
    // Nodes of all devices are pooled, and one unreadable node is enough to fail. With event3
    // readable and event5 not, the line names only event5.
    for (const VXCliDevice &d : devices)
        for (qsizetype i = 0; i < d.eventNodes.size(); ++i)
            (d.readable[i] ? readable : unreadable).append(d.eventNodes[i]);
    if (!unreadable.isEmpty())
        return {"mouse input", Verdict::Failed,
                QStringLiteral("%1 not readable by you; %2")
                    .arg(unreadable.join(QStringLiteral(", ")), grantAccess(QStringLiteral("71-vexlo-input.rules")))};
    // Reached when there was no node at all. This is not a failure here, because an absent device
    // has its own line from devicePresent().
    if (readable.isEmpty())
        return {"mouse input", Verdict::Skipped, QStringLiteral("no event node of a Vexlo mouse to check")};
    return {"mouse input", Verdict::OK, readable.join(QStringLiteral(", ")) + QStringLiteral(" readable")};
}

Check uinput(const VXInputAccessReport &access)
{
    // A writable node passes in every kind of session. The check fails only when the node is both
    // needed and not writable.
    if (access.uinputWritable)
        return {"input posting", Verdict::OK, QStringLiteral("/dev/uinput writable")};
    // On X11 the synthetic events go through XTEST instead.
    if (!access.needsUinput)
        return {"input posting", Verdict::OK, QStringLiteral("X11 with XTEST")};
    return {"input posting", Verdict::Failed,
            QStringLiteral("/dev/uinput is not writable by you; %1").arg(grantAccess(QStringLiteral("71-vexlo-input.rules")))};
}

Check udevRules()
{
    // Each missing file adds its name and its own step, so with both absent the line gives two
    // names and two steps. The paths of installed rules are shown only when none is missing.
    QStringList found, missing, steps;
    for (const char *file : kRuleFiles) {
        const QString where = installedRule(QString::fromLatin1(file));
        if (where.isEmpty()) {
            missing << QString::fromLatin1(file);
            steps << grantAccess(QString::fromLatin1(file));
        } else {
            found << where;
        }
    }
    if (missing.isEmpty())
        return {"udev rules", Verdict::OK, found.join(QStringLiteral(", "))};
    return {"udev rules", Verdict::Failed,
            QStringLiteral("%1 not installed; %2").arg(missing.join(QStringLiteral(" and ")), steps.join(QStringLiteral("; ")))};
}

Check devicePresent(const QList<VXCliDevice> &devices)
{
    if (devices.isEmpty())
        return {"device", Verdict::Failed,
                QStringLiteral("no Vexlo receiver or mouse found; plug the receiver in, or connect the mouse in "
                               "the desktop's Bluetooth settings")};
    QStringList names;
    // A model name is known only for USB devices, so the others are listed by the product name
    // they report.
    for (const VXCliDevice &d : devices)
        names << QStringLiteral("%1 %2").arg(d.transport, d.model.isEmpty() ? d.name : d.model);
    return {"device", Verdict::OK, names.join(QStringLiteral(", "))};
}

Check frontmostApp()
{
    const std::unique_ptr<VXActiveAppSource> source = VXActiveAppSource::create();
    // Without a source a default diagnosis stands in, and its text goes through the same fallback
    // for empty text.
    const VXActiveAppSource::Diagnosis d = source ? source->diagnose() : VXActiveAppSource::Diagnosis();
    const QString text = d.text.isEmpty() ? QStringLiteral("this session does not tell which application is active") : d.text;
    // Only Missing fails the command. Any verdict other than Working and Missing is shown as
    // skipped.
    return {"frontmost app", d.verdict == VXActiveAppSource::Diagnosis::Working ? Verdict::OK
                             : d.verdict == VXActiveAppSource::Diagnosis::Missing ? Verdict::Failed
                                                                                  : Verdict::Skipped,
            text};
}

// Whether the agent runs now decides between OK and failure. Whether it is turned on for later
// sessions changes only the advice, so an agent that runs but is turned off still passes with a
// hint.
Check agent()
{
    const VXSessionInfo *info = VXSessionInfo::current();
    const bool running = info && info->agentRunning();
    const VXAgentSwitch *agentSwitch = VXAgentSwitch::current();
    // Without a switch nothing is known about later sessions, so the running state alone is
    // judged.
    if (!agentSwitch) {
        if (running)
            return {"agent", Verdict::OK, QStringLiteral("vexlo-agent is running")};
        return {"agent", Verdict::Failed,
                QStringLiteral("vexlo-agent is not running, so the buttons keep their usual functions; start it "
                               "with: systemctl --user enable --now vexlo-agent (or log in again: it starts with "
                               "the session)")};
    }
    const VXAgentSwitch::Status s = agentSwitch->status();
    // The systemctl commands work only for the unit. With an autostart entry the advice points to
    // the window's switch or to starting the program directly.
    const bool unit = s.way == VXAgentSwitch::Way::SystemdUnit;
    const QString how = unit ? QStringLiteral("through the systemd user unit") : QStringLiteral("through the autostart entry");
    if (running && s.enabled)
        return {"agent", Verdict::OK, QStringLiteral("vexlo-agent is running and starts with the session (%1)").arg(how)};
    if (running)
        return {"agent", Verdict::OK,
                QStringLiteral("vexlo-agent is running, but is turned off for the next sessions; turn it on with: %1")
                    .arg(unit ? QStringLiteral("systemctl --user enable vexlo-agent")
                              : QStringLiteral("the switch in the Vexlo window"))};
    if (s.enabled)
        return {"agent", Verdict::Failed,
                QStringLiteral("vexlo-agent is not running although it is turned on (%1), so the buttons keep "
                               "their usual functions; start it with: %2")
                    .arg(how, unit ? QStringLiteral("systemctl --user start vexlo-agent") : QStringLiteral("vexlo-agent &"))};
    return {"agent", Verdict::Failed,
            QStringLiteral("vexlo-agent is not running and is turned off, so the buttons keep their usual "
                           "functions; turn it on with: %1")
                .arg(unit ? QStringLiteral("systemctl --user enable --now vexlo-agent")
                          : QStringLiteral("the switch in the Vexlo window, or start vexlo-agent"))};
}

Check secretService()
{
    // This value stays when there is no session object, so that case ends in the failure below.
    auto found = VXSessionInfo::SecretService::Missing;
    if (VXSessionInfo *info = VXSessionInfo::current()) {
        QEventLoop loop;
        // The answer may arrive before findSecretService() returns. A quit() at that point is
        // lost, so the flag tells whether the loop still has to run.
        bool done = false;
        info->findSecretService([&](VXSessionInfo::SecretService answer) {
            found = answer;
            done = true;
            loop.quit();
        });
        // The callback writes to local variables, so the function must not return before the
        // answer. Only the answer ends this wait.
        if (!done)
            loop.exec();
    }
    if (found == VXSessionInfo::SecretService::Running)
        return {"secret service", Verdict::OK, QStringLiteral("running")};
    if (found == VXSessionInfo::SecretService::StartsOnDemand)
        return {"secret service", Verdict::OK, QStringLiteral("starts on demand")};
    return {"secret service", Verdict::Failed,
            QStringLiteral("no Secret Service on the session bus; install and start gnome-keyring or KWallet, "
                           "else the sign-in is forgotten when Vexlo closes")};
}

Check webService()
{
    const QString url = VXServiceURL::baseURL();
    const QString where = QStringLiteral("check the network and the address (--service-url, VEXLO_SERVICE_URL or "
                                         "serviceURL in ~/.config/Vexlo/vexlo.conf)");
    // The result starts as a success and is changed only by the error callback, for failures of
    // the request layer.
    Check result{"web service", Verdict::OK, QStringLiteral("%1 answers").arg(url)};
    QEventLoop loop;
    bool done = false;
    WebAPI::driver_version(
        &loop, QString::fromLatin1(VXUpdateTool::kVersionType),
        [&](const Ret_driver_version &) {
            // The content of the answer is not looked at, because its arrival already proves that
            // the service can be reached.
            done = true;
            loop.quit();
        },
        [&](int code, const QString &message) {
            // The request layer reports "no answer" as code 0, an HTTP status as itself and a
            // body that is no envelope as -1, each with its "Request failed." text; any other
            // failure is the service's own answer, so it is reachable.
            if (message == VXText::requestFailed()) {
                // Code 503 with this text therefore fails as "HTTP status 503", while an error in
                // the service's own words keeps the OK set above.
                result.verdict = Verdict::Failed;
                if (code == 0)
                    result.text = QStringLiteral("no answer from %1; %2").arg(url, where);
                else if (code == -1)
                    result.text = QStringLiteral("%1 answers, but not as the Vexlo service; %2").arg(url, where);
                else
                    result.text = QStringLiteral("%1 answers with HTTP status %2; %3").arg(url).arg(code).arg(where);
            }
            done = true;
            loop.quit();
        });
    // As in secretService(), a callback that has already run must not be waited for again.
    if (!done)
        loop.exec();
    return result;
}

} // namespace

int VXCliDoctor(const QStringList &arguments)
{
    const QString cmd = QStringLiteral("doctor");
    VXCliArguments a;
    int status = VXCliUsage;
    // The empty syntax allows no options and no positional arguments, so any extra word is a usage
    // error and no check runs.
    if (!VXCliRead(cmd, arguments, {}, &a, &status))
        return status;

    // Enumerated once and shared, so the lines about event nodes and about the device describe the
    // same set.
    const QList<VXCliDevice> devices = VXCliMatchedDevices();
    const VXInputAccessReport access = VXInputAccess::check(VXMouseListener::matchingTable());
    // A braced list is evaluated from left to right, so the checks run in the order they are
    // printed. All of them run even after a failure, and nothing is printed until the last one,
    // the web request, has finished.
    const Check checks[] = {session(),  eventNodes(devices), uinput(access),    udevRules(),
                            devicePresent(devices), frontmostApp(), agent(), secretService(), webService()};
    QTextStream &out = VXCliOut();
    bool failed = false;
    for (const Check &c : checks) {
        const char *mark = c.verdict == Verdict::OK ? "OK" : c.verdict == Verdict::Skipped ? "--" : "!!";
        // The longest name, "secret service", has 14 characters, so a width of 15 leaves one blank
        // before the text. A longer name would not be cut but would push its text out of line.
        out << mark << " " << QString::fromLatin1(c.name).leftJustified(15) << c.text << "\n";
        failed = failed || c.verdict == Verdict::Failed;
    }
    // One failed check is enough for exit status 1, while a run with only OK and skipped lines
    // gives 0.
    return failed ? VXCliFailed : VXCliSuccess;
}
