#pragma once
// The switch of the button mapping at the main screen's bottom left: the switch and its
// caption, and under them the state ("On", "Turning on…", "Waiting for input access") with,
// while access is missing, a link to what is missing. It shows what VXAgentSwitchController
// tells it.
//
// Widgets by object name: "agentSwitch" (the switch), "agentSwitchCaption", "agentSwitchState",
// "agentAccessLink".
#include <QPointer>
#include <QWidget>

class QLabel;
class QPushButton;
class VXToggleSwitch;

class VXAgentSwitchView : public QWidget
{
    Q_OBJECT
public:
    explicit VXAgentSwitchView(QWidget *parent = nullptr);

    // on: the switch's position; busy: a change is on its way (the switch waits); state: the
    // line under it; missingAccess: the link to the details shows.
    void display(bool on, bool busy, const QString &state, bool missingAccess);
    VXToggleSwitch *toggle() const;
    // The "What is missing?" link (shown only while input access is missing).
    QWidget *accessLink() const;
    QString stateText() const;
    QSize sizeHint() const override;

Q_SIGNALS:
    // The user asks for the mapping on (true) or off.
    void switchRequested(bool on);
    void detailsRequested();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    QPointer<VXToggleSwitch> m_toggle;
    QPointer<QLabel> m_caption;
    QPointer<QLabel> m_state;
    QPointer<QPushButton> m_link;
};
