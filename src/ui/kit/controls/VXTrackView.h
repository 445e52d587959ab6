#pragma once
// A view that follows the pointer entering, leaving and pressing it and reports these as
// statuses: 0 entered, 1 left, 2 pressed, 3 released. It is a button for the keyboard (Tab
// reaches it, Enter and Space press it, with the kit's focus ring) and for screen readers (named
// by its title label unless given an accessible name).
#include "ui/kit/controls/VXAccessible.h"
#include "ui/kit/controls/VXFlippedView.h"

#include <functional>

class VXTrackView : public VXFlippedView, public VXAccessibleControl
{
    Q_OBJECT
public:
    using StatusBlock = std::function<void(unsigned)>;
    using MouseDownBlock = std::function<void(bool)>;

    explicit VXTrackView(QWidget *parent = nullptr);

    bool isSelected() const { return m_isSelected; }
    virtual void setIsSelected(bool selected);
    bool isForbidEffect() const { return m_isForbidEffect; }
    void setIsForbidEffect(bool forbid) { m_isForbidEffect = forbid; }
    MouseDownBlock onMouseDown() const { return m_onMouseDown; }
    void setOnMouseDown(MouseDownBlock block) { m_onMouseDown = std::move(block); }
    void viewStatusChanged(StatusBlock block) { m_statusChanged = std::move(block); }

    // Whether the pointer is over the visible part of the view.
    bool mouseInView() const;
    // Reports the current state (entered or left), as when the view's tracking changes.
    void updateTrackingAreas();
    void mouseEntered();
    void mouseExited();

    // A press and release as a click would make them, without the pointer.
    void activate();

    QAccessible::Role vxAccessibleRole() const override { return QAccessible::Button; }
    QString vxAccessibleText() const override;
    void vxAccessibleActivate() override { activate(); }

protected:
    // The view's own reaction to a status, before the status callback sees it.
    virtual void statusDidChange(unsigned status);
    void reportStatus(unsigned status);

    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    bool m_isSelected = false;
    bool m_isForbidEffect = false;
    MouseDownBlock m_onMouseDown;
    StatusBlock m_statusChanged;
};

// Shared by the track views, buttons and rows.
bool VXMouseInView(const QWidget *view);
