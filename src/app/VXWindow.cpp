/*
 * Mouse events are caught on the native window handle before a widget can see them. A left press
 * over a popup's empty strip or corner is held back and its coordinates are stored. Movement past
 * the drag distance hands the gesture to the window manager. A release before that replays the
 * stored press and then goes through itself, so the widget gets a normal click. event() puts the
 * filter in place, and the tracking flags carry the state from press to release.
 */
#include "app/VXWindow.h"

#include "ui/kit/popup/VXPopUpContentView.h"
#include "ui/main/VXMainController.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QStyleHints>
#include <QTextEdit>
#include <QWindow>

namespace {
// Controls that keep their own presses in the strip: text views, text fields and buttons.
bool keepsItsPress(const QWidget *w)
{
    // The hit may be an inner part of a control, such as the viewport of a text edit, so its
    // ancestors are tested too. The walk ends at the popup, and a null start gives false.
    for (; w; w = w->parentWidget()) {
        if (qobject_cast<const QAbstractButton *>(w) || qobject_cast<const QLineEdit *>(w)
            || qobject_cast<const QTextEdit *>(w) || qobject_cast<const QPlainTextEdit *>(w)
            || qobject_cast<const QAbstractSpinBox *>(w))
            return true;
        if (qobject_cast<const VXPopUpContentView *>(w))
            return false;
    }
    return false;
}
} // namespace

VXWindow::VXWindow(QWidget *parent, bool withController) : QMainWindow(parent)
{
    setWindowTitle(QStringLiteral("Vexlo"));
    setFixedSize(1000, 700);
    if (withController) {
        m_controller = new VXMainController(this);
        setCentralWidget(m_controller->view());
    } else {
        setCentralWidget(new QWidget(this));
    }
}

// Null when the window was built without a controller, and also once the controller is destroyed,
// because the member is a QPointer.
VXMainController *VXWindow::mainController() const
{
    return m_controller;
}

QRect VXWindow::resizeAreaRect() const
{
    // At 1000 by 700 this starts at (980, 680) and its last pixel is (999, 699).
    return QRect(width() - kResizeAreaSize, height() - kResizeAreaSize, kResizeAreaSize, kResizeAreaSize);
}

bool VXWindow::event(QEvent *event)
{
    // The window's own handle sees every pointer event before the widget under it does.
    if (!m_filterInstalled && windowHandle()) {
        // The handle is null until the native window exists, so the constructor cannot do this.
        // The flag keeps it to one installation.
        windowHandle()->installEventFilter(this);
        m_filterInstalled = true;
    }
    return QMainWindow::event(event);
}

bool VXWindow::popUpShown() const
{
    const QWidget *content = centralWidget();
    if (!content)
        return false;
    const QObjectList &children = content->children();
    // Later children are stacked above earlier ones, so the reverse walk meets the topmost visible
    // widget first. That widget alone decides: a popup lying under another visible widget gives
    // false.
    for (auto it = children.crbegin(); it != children.crend(); ++it) {
        const auto *w = qobject_cast<const QWidget *>(*it);
        if (w && w->isVisible())
            return qobject_cast<const VXPopUpContentView *>(w) != nullptr;
    }
    return false;
}

bool VXWindow::startsHandTracking(const QPoint &windowPos) const
{
    if (!isInTopStrip(windowPos) && !resizeAreaRect().contains(windowPos))
        return false;
    if (!popUpShown())
        return false;
    const QWidget *content = centralWidget();
    const QWidget *hit = content->childAt(content->mapFrom(this, windowPos));
    return !keepsItsPress(hit);
}

bool VXWindow::eventFilter(QObject *watched, QEvent *event)
{
    // The replayed press comes through this same filter. Without the flag it would be held back
    // again and never reach its control.
    if (watched != windowHandle() || m_replaying)
        return QMainWindow::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseMove:
    case QEvent::MouseButtonRelease:
        return sendEventFilter(static_cast<QMouseEvent *>(event));
    default:
        return QMainWindow::eventFilter(watched, event);
    }
}

bool VXWindow::sendEventFilter(QMouseEvent *event)
{
    const QPoint pos = event->position().toPoint();
    if (event->type() == QEvent::MouseButtonPress) {
        // The release may not arrive once the window manager has taken over a drag, so a press of
        // any button first drops the old tracking.
        m_tracking = false;
        if (event->button() != Qt::LeftButton)
            return false;
        if (isInTopStrip(pos) && !isActiveWindow()) {
            raise();
            activateWindow();
        }
        if (!startsHandTracking(pos))
            return false;
        m_tracking = true;
        m_mouseDraggedForMoveOrResize = false;
        m_mouseDownLocation = event->globalPosition().toPoint();
        m_mouseDownWindowFrame = frameGeometry();
        m_mouseDownInResizeArea = resizeAreaRect().contains(pos);
        m_pressLocal = event->position();
        m_pressScene = event->scenePosition();
        m_pressGlobal = event->globalPosition();
        m_pressModifiers = event->modifiers();
        return true;
    }
    if (!m_tracking)
        return false;
    if (event->type() == QEvent::MouseMove) {
        if (m_mouseDraggedForMoveOrResize)
            return true;
        const QPoint moved = event->globalPosition().toPoint() - m_mouseDownLocation;
        // With a drag distance of 10, a move by (6, 3) adds up to 9 and is still a click, while
        // (6, 4) starts the drag.
        if (moved.manhattanLength() < QGuiApplication::styleHints()->startDragDistance())
            return true;
        // Set whatever the window manager answers, so a refused drag does not turn into a click at
        // the release. It also limits the handover to one per press.
        m_mouseDraggedForMoveOrResize = true;
        handleMoveOrResize(m_mouseDownInResizeArea);
        return true;
    }
    // The release.
    m_tracking = false;
    if (m_mouseDraggedForMoveOrResize)
        return true;
    // A plain click: the press goes where it would have gone, then the release follows it.
    QMouseEvent press(QEvent::MouseButtonPress, m_pressLocal, m_pressScene, m_pressGlobal, Qt::LeftButton,
                      Qt::LeftButton, m_pressModifiers);
    m_replaying = true;
    QCoreApplication::sendEvent(windowHandle(), &press);
    m_replaying = false;
    // The real release goes on to the widget that has just received the replayed press.
    return false;
}

bool VXWindow::handleMoveOrResize(bool resize)
{
    QWindow *w = windowHandle();
    if (!w)
        return false;
    return resize ? w->startSystemResize(Qt::BottomEdge | Qt::RightEdge) : w->startSystemMove();
}
