#pragma once
// What the mapping switch does: shows whether the agent performs the mapping in this session
// (from the agent switch's status, looked at again every kPollMs while the window is open, so
// an agent started or stopped elsewhere shows too), turns it on or off with the switch (the
// switch waits meanwhile; a failure's sentence becomes a toast), and while the agent runs
// without the input access it needs says so, with the doctor's advice in a panel. The access
// check runs on a worker thread. Services come from the VXScreenServices of the view.
#include "platform/VXInputAccessAdvice.h"

#include <QFuture>
#include <QObject>
#include <QPointer>
#include <QTimer>

class VXAgentSwitchView;
class VXInputAccessPanel;

class VXAgentSwitchController : public QObject
{
    Q_OBJECT
public:
    static constexpr int kPollMs = 2000;

    enum class State { Unavailable, Off, On, OnThisSession, TurningOn, TurningOff, WaitingForAccess };

    // panelHost: where the access panel shows (the main screen).
    VXAgentSwitchController(VXAgentSwitchView *view, QWidget *panelHost, QObject *parent = nullptr);
    // Lets a running access check end first: it uses the services of the screen.
    ~VXAgentSwitchController() override;

    State state() const { return m_state; }
    VXInputAccessPanel *panel() const;
    // Looks at the agent's status now (and, when it runs, has its access checked).
    void refresh();
    void turnOn();
    void turnOff();
    void showDetails();

Q_SIGNALS:
    void stateChanged(VXAgentSwitchController::State state);

private:
    void turn(bool on);
    void setState(State state);
    void checkAccess();
    void render();

    QPointer<VXAgentSwitchView> m_view;
    QPointer<VXInputAccessPanel> m_panel;
    State m_state = State::Unavailable;
    QTimer m_poll;
    bool m_busy = false;
    bool m_checking = false;
    QFuture<VXInputAccessReport> m_check;
    // The last access check while the agent ran; reset when it stops.
    bool m_accessKnown = false;
    bool m_enabled = false;
    VXInputAccessAdvice::Advice m_advice;
};
