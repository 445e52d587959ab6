/*
 * Runs the mapping switch as a small state machine. A timer and the end of a turn call refresh,
 * which reads the agent's status and, while access is unknown or missing, starts a check on a
 * worker thread. Both the status and the check's result go through setState, which redraws the
 * view and signals a change. m_busy keeps refresh from overwriting a turn in progress, and
 * m_checking allows one check at a time. The check's result is handled in the controller's own
 * thread, so the members need no lock.
 */
#include "ui/main/VXAgentSwitchController.h"

#include "engine/VXMouseListener.h"
#include "platform/VXAgentSwitch.h"
#include "platform/VXInputAccess.h"
#include "ui/kit/popup/VXPopUpFunction.h"
#include "ui/main/VXAgentSwitchView.h"
#include "ui/main/VXInputAccessPanel.h"
#include "ui/services/VXScreenServices.h"
#include "util/VXPlatformTexts.h"

#include <QFutureWatcher>
#include <QtConcurrent/QtConcurrentRun>

VXAgentSwitchController::VXAgentSwitchController(VXAgentSwitchView *view, QWidget *panelHost, QObject *parent)
    : QObject(parent), m_view(view)
{
    m_panel = new VXInputAccessPanel(panelHost);
    connect(m_panel, &VXInputAccessPanel::commandCopied, this, [this] {
        if (m_panel && m_panel->parentWidget())
            VXPopUpFunction::show_resultView(m_panel->parentWidget(), true, VXText::commandCopied());
    });
    connect(m_view, &VXAgentSwitchView::switchRequested, this, [this](bool on) { on ? turnOn() : turnOff(); });
    connect(m_view, &VXAgentSwitchView::detailsRequested, this, &VXAgentSwitchController::showDetails);
    m_poll.setInterval(kPollMs);
    connect(&m_poll, &QTimer::timeout, this, &VXAgentSwitchController::refresh);
    m_poll.start();
    refresh();
}

VXAgentSwitchController::~VXAgentSwitchController()
{
    // Destroying a QFuture does not wait for its function, so without this the worker could still
    // be using the input access object after the screen has gone.
    if (m_check.isRunning())
        m_check.waitForFinished();
}

VXInputAccessPanel *VXAgentSwitchController::panel() const
{
    return m_panel;
}

void VXAgentSwitchController::refresh()
{
    // During a turn the view keeps showing TurningOn or TurningOff. The turn's callback therefore
    // clears m_busy before it calls refresh.
    if (m_busy || !m_view)
        return;
    VXAgentSwitch *agentSwitch = VXScreenServices::of(m_view).agentSwitch;
    if (!agentSwitch) {
        setState(State::Unavailable);
        return;
    }
    const VXAgentSwitch::Status s = agentSwitch->status();
    if (!s.running) {
        // The last answer belongs to the run that ended, so after the next start the old missing
        // list cannot choose the state.
        m_accessKnown = false;
        setState(State::Off);
        return;
    }
    m_enabled = s.enabled;
    // Missing access outranks On and OnThisSession, but only once a check has ended. A first look
    // at an enabled agent shows On; if the check then finds something missing, the state becomes
    // WaitingForAccess.
    if (m_accessKnown && !m_advice.missing.isEmpty())
        setState(State::WaitingForAccess);
    else
        setState(s.enabled ? State::On : State::OnThisSession);
    // A running agent may be waiting for access: ask until it has it (it may come at any time).
    if (!m_accessKnown || !m_advice.missing.isEmpty())
        checkAccess();
}

void VXAgentSwitchController::checkAccess()
{
    // With a look every 2000 ms, a first check that takes 5 seconds would otherwise be joined by
    // two more.
    if (m_checking || !m_view)
        return;
    // Fetched before the worker starts, so that the worker needs just this pointer and does not
    // touch the view.
    VXInputAccess *access = VXScreenServices::of(m_view).inputAccess;
    m_checking = true;
    auto *watcher = new QFutureWatcher<VXInputAccessReport>(this);
    // Connected before setFuture, so that a check that ends at once is not missed.
    connect(watcher, &QFutureWatcher<VXInputAccessReport>::finished, this, [this, watcher] {
        const VXInputAccessReport report = watcher->result();
        watcher->deleteLater();
        m_checking = false;
        m_accessKnown = true;
        m_advice = VXInputAccessAdvice::forReport(report);
        if (m_panel)
            m_panel->setAdvice(m_advice.missing, m_advice.howTo, m_advice.command);
        if (m_advice.missing.isEmpty() && m_panel)
            m_panel->hide();
        // The agent's state stays as the last look found it; the next look asks again.
        if (m_state == State::On || m_state == State::OnThisSession || m_state == State::WaitingForAccess)
            setState(!m_advice.missing.isEmpty() ? State::WaitingForAccess
                                                 : m_enabled ? State::On : State::OnThisSession);
    });
    // The same question the agent asks, about the same devices; udev and the X server are
    // asked on the worker.
    m_check = QtConcurrent::run([access] {
        if (access)
            return access->report(VXMouseListener::matchingTable());
        VXInputAccessReport none;
        none.needsUinput = true;
        none.missing << QStringLiteral("this session offers no way to read the mouse or post input");
        return none;
    });
    watcher->setFuture(m_check);
}

void VXAgentSwitchController::turnOn() { turn(true); }

void VXAgentSwitchController::turnOff() { turn(false); }

void VXAgentSwitchController::turn(bool on)
{
    VXAgentSwitch *agentSwitch = m_view ? VXScreenServices::of(m_view).agentSwitch : nullptr;
    if (m_busy || !agentSwitch)
        return;
    // Set before the request goes out: if the callback ran within turnOn or turnOff, setting it
    // afterwards would leave it true and block later turns and looks.
    m_busy = true;
    if (on)
        m_accessKnown = false;
    setState(on ? State::TurningOn : State::TurningOff);
    // The answer may come after the controller is gone; the guarded pointer is null then and the
    // callback does nothing.
    QPointer<VXAgentSwitchController> self(this);
    auto done = [self](bool ok, const QString &problem) {
        if (!self)
            return;
        self->m_busy = false;
        if (!ok && self->m_view)
            VXPopUpFunction::show_resultView(self->m_view->parentWidget(), false, problem);
        // Runs after success and failure alike, so the switch ends up showing what the agent
        // reports, not what was asked for.
        self->refresh();
    };
    if (on)
        agentSwitch->turnOn(done);
    else
        agentSwitch->turnOff(done);
}

void VXAgentSwitchController::showDetails()
{
    if (m_panel && !m_advice.missing.isEmpty()) {
        m_panel->setAdvice(m_advice.missing, m_advice.howTo, m_advice.command);
        m_panel->present();
    }
}

void VXAgentSwitchController::setState(State state)
{
    // The view is drawn on each call, but the signal is sent on a change only: a poll that finds
    // On again does not repeat it.
    const bool changed = state != m_state;
    m_state = state;
    render();
    if (changed)
        Q_EMIT stateChanged(state);
}

void VXAgentSwitchController::render()
{
    if (!m_view)
        return;
    m_view->setVisible(m_state != State::Unavailable);
    switch (m_state) {
    case State::Unavailable:
    case State::Off:
        m_view->display(false, false, VXText::mappingOff(), false);
        break;
    case State::On:
        m_view->display(true, false, VXText::mappingOn(), false);
        break;
    case State::OnThisSession:
        m_view->display(true, false, VXText::mappingOnThisSession(), false);
        break;
    // Both turning states show the position asked for, locked by busy until the answer is there.
    case State::TurningOn:
        m_view->display(true, true, VXText::turningOn(), false);
        break;
    case State::TurningOff:
        m_view->display(false, true, VXText::turningOff(), false);
        break;
    case State::WaitingForAccess:
        m_view->display(true, false, VXText::waitingForInputAccess(), true);
        break;
    }
}
