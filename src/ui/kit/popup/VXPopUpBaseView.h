#pragma once
// Base of every popup view: white by default, placed by its centre or its top-left corner,
// passing its named events to its manager. A click on it never reaches the cover beneath.
// Keyboard: Escape presses its cancel control (by default its first close or back arrow),
// Enter in a field presses its default control, and the focus starts on initialFocus().
#include "ui/kit/controls/VXFlippedView.h"

#include <QPointer>
#include <QSharedPointer>
#include <QVariant>

class VXPopUpManager;

class VXPopUpBaseView : public VXFlippedView
{
    Q_OBJECT
public:
    explicit VXPopUpBaseView(QWidget *parent = nullptr);
    ~VXPopUpBaseView() override;

    VXPopUpManager *mgr() const;
    void setMgr(VXPopUpManager *mgr);

    virtual void setupConfig();
    // Each view stores and shows its model; the base keeps it only.
    virtual void updateModel(const QSharedPointer<QObject> &model);
    QSharedPointer<QObject> viewModel() const { return m_viewModel; }

    // Top-left corner when no centre is given.
    virtual QPointF popUpPositioning() const;
    // Centre of the popup in its host; (0, 0) means the positioning applies.
    virtual QPointF popUpCenter() const;
    virtual QSizeF viewSize() const;

    void performEventWithName(const QString &name, const QVariant &msg = QVariant());
    // Places the popup again (after its size changed).
    void setNeedsPopUpLayout();

    void setCancelControl(QWidget *control) { m_cancelControl = control; }
    // The control set, else the first visible close or back arrow of the popup.
    QWidget *cancelControl() const;
    void setDefaultControl(QWidget *control) { m_defaultControl = control; }
    QWidget *defaultControl() const { return m_defaultControl; }
    // Escape on the popup; false when the popup has nothing to do for it.
    virtual bool escapePressed();
    // Where the focus goes when the popup opens (nullptr: its first control).
    virtual QWidget *initialFocus() const { return nullptr; }
    // False for a note that comes and goes by itself (a toast): the focus stays where it is.
    virtual bool takesFocus() const { return true; }

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    QPointer<VXPopUpManager> m_mgr;
    QPointer<QWidget> m_cancelControl;
    QPointer<QWidget> m_defaultControl;
    QSharedPointer<QObject> m_viewModel;
};
