#pragma once
// The full-size overlay that hosts one popup: a cover button underneath (coloured, and closing
// the popup on a click when asked), the popup view on top, and the appearance and
// disappearance animations. While it is open the keyboard stays in it: Tab cycles through its
// controls, Escape closes it as its cancel (or the cover) would, and the focus goes back to the
// control that opened it when it closes.
#include "ui/kit/controls/VXAccessible.h"
#include "ui/kit/controls/VXFlippedView.h"
#include "ui/kit/popup/VXPopUpAnimation.h"

#include <QAbstractButton>
#include <QPointer>

#include <functional>

class VXPopUpBaseView;
class VXNormalAnimation;
class VXPopUpManager;

// The cover: an untitled flat button painted in the cover colour, without hover looks.
class VXCoverButton : public QAbstractButton, public VXAccessibleControl
{
    Q_OBJECT
public:
    explicit VXCoverButton(QWidget *parent = nullptr);
    QAccessible::Role vxAccessibleRole() const override { return QAccessible::Client; }
    QString vxAccessibleText() const override;
    void vxAccessibleActivate() override { click(); }
    QColor backgroundColor() const { return m_bg; }
    void setBackgroundColor(const QColor &color);
    // The cover fades by painting its colour with less alpha: a layer effect would render the whole
    // window into an offscreen pixmap for every frame of the fade, even for a clear cover.
    qreal alpha() const { return m_alpha; }
    void setAlpha(qreal alpha);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QColor m_bg = QColor(0, 0, 0, 0);
    qreal m_alpha = 1.0;
};

class VXPopUpContentView : public VXFlippedView
{
    Q_OBJECT
public:
    using StatusBlock = std::function<void(bool)>;
    using AnimationBlock = std::function<void()>;

    explicit VXPopUpContentView(QWidget *parent = nullptr);

    VXPopUpManager *mgr() const;
    void setMgr(VXPopUpManager *mgr);
    VXPopUpBaseView *baseView() const;
    VXCoverButton *coverBtn();
    VXPopUpAnimation anim() const { return m_anim; }
    QPointF positioning() const { return m_positioning; }
    bool isClosing() const { return m_closing; }
    // The overlay's opacity. It is carried by the cover and the popup view themselves, each
    // with its own opacity on top, because layer effects must not nest.
    qreal contentAlpha() const { return m_contentAlpha; }
    void setContentAlpha(qreal alpha);
    qreal popUpAlpha() const { return m_popUpAlpha; }
    void setPopUpAlpha(qreal alpha);
    qreal coverAlpha() const { return m_coverAlpha; }
    void setCoverAlpha(qreal alpha);

    void showInView(QWidget *host, VXPopUpBaseView *popUpView, const QColor &coverBgColor, bool coverWithDissmiss,
                    const VXPopUpAnimation &anim, const QPointF &positioning, StatusBlock statusblock);
    // Clear cover that closes on a click.
    void showInView(QWidget *host, VXPopUpBaseView *popUpView, const VXPopUpAnimation &anim,
                    const QPointF &positioning, StatusBlock statusblock);
    // Clear cover.
    void showInView(QWidget *host, VXPopUpBaseView *popUpView, bool coverWithDissmiss, const VXPopUpAnimation &anim,
                    const QPointF &positioning, StatusBlock statusblock);

    void closeView();
    void closeViewNoAnimation();
    void closeViewWithAnimation(bool animated);
    void coverCloseView();

    // One layout pass: fills the host, places the popup, and starts the appearance the first
    // time.
    void layoutPopUp();
    void displayAppearAnimation();
    void displayDisappearAnimation();

    AnimationBlock appearNone();
    AnimationBlock appearFade();
    AnimationBlock appearSideLeft();
    AnimationBlock appearFallDown();
    AnimationBlock disappearFade();
    AnimationBlock disappearSideLeft();
    AnimationBlock disappearFallDown();

    // Puts the focus on the popup's first control (or the popup itself without one).
    void focusFirst();
    // The control that had the focus when the popup opened.
    QWidget *opener() const { return m_opener; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    bool focusNextPrevChild(bool next) override;

private:
    void giveFocusBack();
    QWidget *submitControlFor(QWidget *focus) const;
    void removeFromHost();
    void applyAlphas();

    QPointer<VXPopUpManager> m_mgr;
    QPointer<VXPopUpBaseView> m_baseView;
    VXCoverButton *m_coverBtn = nullptr;
    QPointer<VXNormalAnimation> m_appearAnim;
    QPointer<QWidget> m_host;
    QPointer<QWidget> m_opener;
    VXPopUpAnimation m_anim;
    StatusBlock m_statusblock;
    QPointF m_positioning;
    qreal m_contentAlpha = 1.0;
    qreal m_popUpAlpha = 1.0;
    qreal m_coverAlpha = 1.0;
    bool m_appeared = false;
    bool m_closing = false;
};
