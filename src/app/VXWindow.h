#pragma once
// The application's one window, with the main screen as its content; closing it ends the
// process. While a popup covers the content, a press on the popup's empty area in the top
// strip moves the window and one in the bottom-right corner resizes it (the popup hides the
// content, so the window needs a handle of its own); a press released without moving still
// reaches the control under it.
#include <QMainWindow>
#include <QPointer>

class VXMainController;

class VXWindow : public QMainWindow
{
    Q_OBJECT
public:
    static constexpr int kStripHeight = 20;
    static constexpr int kResizeAreaSize = 20;

    // Without a controller (tests give their own content with setCentralWidget).
    explicit VXWindow(QWidget *parent = nullptr, bool withController = true);

    VXMainController *mainController() const;

    // The bottom-right corner, in window coordinates.
    QRect resizeAreaRect() const;
    bool isInTopStrip(const QPoint &windowPos) const { return windowPos.y() < kStripHeight; }

    bool mouseDraggedForMoveOrResize() const { return m_mouseDraggedForMoveOrResize; }
    bool mouseDownInResizeArea() const { return m_mouseDownInResizeArea; }
    QPoint mouseDownLocation() const { return m_mouseDownLocation; }
    QRect mouseDownWindowFrame() const { return m_mouseDownWindowFrame; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    bool event(QEvent *event) override;
    // Hands the move (or the resize from the bottom-right corner) to the window manager; false
    // when it cannot take it.
    virtual bool handleMoveOrResize(bool resize);

private:
    // Whether a popup is the topmost view of the content.
    bool popUpShown() const;
    bool startsHandTracking(const QPoint &windowPos) const;
    bool sendEventFilter(QMouseEvent *event);

    QPointer<VXMainController> m_controller;
    bool m_filterInstalled = false;
    bool m_tracking = false;
    bool m_replaying = false;
    bool m_mouseDraggedForMoveOrResize = false;
    bool m_mouseDownInResizeArea = false;
    QPoint m_mouseDownLocation;
    QRect m_mouseDownWindowFrame;
    QPointF m_pressLocal;
    QPointF m_pressScene;
    QPointF m_pressGlobal;
    Qt::KeyboardModifiers m_pressModifiers;
};
