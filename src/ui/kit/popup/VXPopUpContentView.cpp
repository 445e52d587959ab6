/*
 * Hosts one popup above a cover that fills the host widget, and runs its life from showing to
 * deletion. showInView adopts the popup, lays it out, which starts the appearance, and queues the
 * first focus. While open, it keeps Tab inside the popup and handles Escape and Enter. Closing
 * returns the focus, reports false to the status callback, plays the disappearance and finally
 * deletes the overlay together with the popup. The m_closing flag guards this last path against
 * running twice.
 */
#include "ui/kit/popup/VXPopUpContentView.h"

#include "ui/kit/controls/VXAccessible.h"
#include "ui/kit/popup/VXNormalAnimation.h"
#include "ui/kit/popup/VXPopUpBaseView.h"
#include "ui/kit/popup/VXPopUpManager.h"
#include "ui/kit/style/VXLayerEffect.h"
#include "ui/kit/table/VXTableCellView.h"
#include "ui/kit/table/VXTableView.h"
#include "util/VXAccessTexts.h"

#include <QApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>

namespace {
// The curve number for linear progress in VXNormalAnimation.
constexpr int kLinear = 3;

// A widget with a focus proxy is passed over, since focusing it would put the focus on another
// widget.
bool tabbable(const QWidget *w)
{
    return (w->focusPolicy() & Qt::TabFocus) && w->isVisible() && w->isEnabled() && !w->focusProxy();
}
} // namespace

VXCoverButton::VXCoverButton(QWidget *parent) : QAbstractButton(parent)
{
    // A backdrop for assistive technology, not a control: Escape does what its click does.
    setFocusPolicy(Qt::NoFocus);
    VXAccessible::install();
}

QString VXCoverButton::vxAccessibleText() const
{
    return VXText::popUpCover();
}

void VXCoverButton::setBackgroundColor(const QColor &color)
{
    m_bg = color;
    update();
}

void VXCoverButton::setAlpha(qreal alpha)
{
    alpha = qBound<qreal>(0.0, alpha, 1.0);
    if (qFuzzyCompare(alpha, m_alpha))
        return;
    m_alpha = alpha;
    // A fully transparent cover paints nothing, so changing its opacity needs no repaint.
    if (m_bg.alpha() != 0)
        update();
}

void VXCoverButton::paintEvent(QPaintEvent *)
{
    if (m_bg.alpha() == 0 || m_alpha <= 0.0)
        return;
    QPainter p(this);
    QColor color = m_bg;
    // The two opacities multiply: a half-opaque colour at alpha 0.5 is painted at 0.25.
    color.setAlphaF(float(m_bg.alphaF() * m_alpha));
    p.fillRect(rect(), color);
}

VXPopUpContentView::VXPopUpContentView(QWidget *parent) : VXFlippedView(parent) {}

VXPopUpManager *VXPopUpContentView::mgr() const
{
    return m_mgr;
}

void VXPopUpContentView::setMgr(VXPopUpManager *mgr)
{
    m_mgr = mgr;
}

VXPopUpBaseView *VXPopUpContentView::baseView() const
{
    return m_baseView;
}

// Created on first use, so the callers need no null check. It is lowered to stay beneath the
// popup.
VXCoverButton *VXPopUpContentView::coverBtn()
{
    if (!m_coverBtn) {
        m_coverBtn = new VXCoverButton(this);
        m_coverBtn->setGeometry(rect());
        m_coverBtn->lower();
        connect(m_coverBtn, &QAbstractButton::clicked, this, [this] { coverCloseView(); });
    }
    return m_coverBtn;
}

void VXPopUpContentView::showInView(QWidget *host, VXPopUpBaseView *popUpView, const QColor &coverBgColor,
                                    bool coverWithDissmiss, const VXPopUpAnimation &anim, const QPointF &positioning,
                                    StatusBlock statusblock)
{
    m_host = host;
    if (host) {
        setParent(host);
        // The filter lets the overlay follow the host's size; removeFromHost takes it off again.
        host->installEventFilter(this);
    }
    coverBtn()->setBackgroundColor(coverBgColor);
    coverBtn()->setEnabled(coverWithDissmiss);
    m_statusblock = std::move(statusblock);
    // The callback hears true before the popup is adopted, placed or visible.
    if (m_statusblock) {
        const StatusBlock block = m_statusblock;
        block(true);
    }
    m_baseView = popUpView;
    m_positioning = positioning;
    m_anim = anim;
    if (popUpView) {
        // From here the overlay owns the popup and deletes it with itself.
        popUpView->setParent(this);
        popUpView->raise();
        popUpView->show();
    }
    // The first layout also starts the appearance, so the popup and the animation settings must be
    // stored before it.
    layoutPopUp();
    // Without a host the overlay must not turn into a window of its own.
    if (host) {
        raise();
        show();
        // Returning here leaves the opener unrecorded and the focus untouched.
        if (popUpView && !popUpView->takesFocus())
            return;
        // Remembered before the focus moves, so that closing can put it back.
        m_opener = QApplication::focusWidget();
        // Once the popup's own set-up has run (it may put the focus somewhere itself).
        QPointer<VXPopUpContentView> self(this);
        QMetaObject::invokeMethod(this, [self] {
            QWidget *focus = QApplication::focusWidget();
            // By the time this runs the overlay may be gone or closing, or the popup may have
            // chosen its own focus; in those cases nothing is moved.
            if (self && !self->m_closing && (!focus || !self->isAncestorOf(focus)))
                self->focusFirst();
        }, Qt::QueuedConnection);
    }
}

// Tries the popup's own choice, then its first tabbable line edit, then its first tabbable
// control, and last the popup itself. For a close arrow followed by a text field, the field gets
// the focus.
void VXPopUpContentView::focusFirst()
{
    if (!m_baseView)
        return;
    QWidget *first = m_baseView->initialFocus();
    if (!first || !tabbable(first)) {
        // A form starts in its first field, anything else on its first control.
        first = nullptr;
        QWidget *firstField = nullptr;
        // The focus chain is a ring through the whole window, so widgets outside the popup are
        // skipped and the walk ends on returning to the popup.
        for (QWidget *w = m_baseView->nextInFocusChain(); w && w != m_baseView; w = w->nextInFocusChain()) {
            if (!m_baseView->isAncestorOf(w) || !tabbable(w))
                continue;
            if (!first)
                first = w;
            if (qobject_cast<QLineEdit *>(w)) {
                firstField = w;
                break;
            }
        }
        if (firstField)
            first = firstField;
    }
    // Without a control the popup itself takes the keys (Escape closes it).
    (first ? first : m_baseView.data())->setFocus(Qt::PopupFocusReason);
}

bool VXPopUpContentView::focusNextPrevChild(bool next)
{
    if (!m_baseView)
        return VXFlippedView::focusNextPrevChild(next);
    QWidget *start = QApplication::focusWidget();
    // Focus outside the popup, or on the popup itself, has no place among its controls, so Tab
    // starts afresh.
    if (!start || !m_baseView->isAncestorOf(start)) {
        focusFirst();
        return true;
    }
    // The keyboard stays in the popup: after its last control comes its first.
    for (QWidget *w = next ? start->nextInFocusChain() : start->previousInFocusChain(); w && w != start;
         w = next ? w->nextInFocusChain() : w->previousInFocusChain()) {
        if (m_baseView->isAncestorOf(w) && tabbable(w)) {
            w->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
            return true;
        }
    }
    // Reports the key as handled even when no other control was found, so the focus does not
    // escape to the widgets beneath.
    return true;
}

void VXPopUpContentView::keyPressEvent(QKeyEvent *event)
{
    const bool plain = !(event->modifiers() & ~Qt::KeypadModifier);
    if (event->key() == Qt::Key_Escape && plain) {
        // Accepted whatever follows, so that Escape does not travel on to the host and act there
        // as well.
        event->accept();
        if (m_closing)
            return;
        // The popup's cancel control comes first. The cover is the fallback, and just when a click
        // on it would be allowed to close.
        if (m_baseView && m_baseView->escapePressed())
            return;
        if (m_coverBtn && m_coverBtn->isEnabled())
            coverCloseView();
        return;
    }
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && plain && m_baseView) {
        if (VXAccessible::activate(submitControlFor(QApplication::focusWidget()))) {
            event->accept();
            return;
        }
    }
    // Enter without a control to press is left to the base class, like the other keys.
    VXFlippedView::keyPressEvent(event);
}

// For a line edit, climbs to the nearest table around it and takes the first visible submit
// control of its rows. Without one, or when the focus is elsewhere, the popup's default control is
// used, which may be null.
QWidget *VXPopUpContentView::submitControlFor(QWidget *focus) const
{
    // Enter in a field submits its own form: the main button among the rows of its table.
    if (qobject_cast<QLineEdit *>(focus)) {
        for (QWidget *w = focus->parentWidget(); w && w != m_baseView; w = w->parentWidget()) {
            auto *table = qobject_cast<VXTableView *>(w);
            if (!table)
                continue;
            for (int i = 0; i < table->numberOfRows(); ++i) {
                // A row may have no cell, so null is skipped.
                VXTableCellView *cell = table->cellAt(i);
                QWidget *submit = cell ? cell->submitControl() : nullptr;
                if (submit && submit->isVisible())
                    return submit;
            }
            // Tables further out are not searched: the field belongs to the nearest one.
            break;
        }
    }
    return m_baseView ? m_baseView->defaultControl() : nullptr;
}

// Hands the focus to the widget that had it before opening, else to the topmost open popup beside
// this one, else to the host.
void VXPopUpContentView::giveFocusBack()
{
    if (m_baseView && !m_baseView->takesFocus())
        return;
    QWidget *focus = QApplication::focusWidget();
    // The focus already sits outside this overlay, so moving it would take it from whatever the
    // user is in now.
    if (focus && !isAncestorOf(focus))
        return;
    QWidget *back = m_opener;
    const auto usable = [this](QWidget *w) {
        return w && w->isVisible() && w->isEnabled() && !isAncestorOf(w);
    };
    if (!usable(back)) {
        back = nullptr;
        // The popup beneath, if one is open, else the screen that hosted it.
        if (QWidget *host = parentWidget()) {
            const auto siblings = host->findChildren<VXPopUpContentView *>(Qt::FindDirectChildrenOnly);
            // Walked from the end because raise() moves a widget to the end of its parent's
            // children, so the last one lies on top.
            for (auto it = siblings.crbegin(); it != siblings.crend(); ++it) {
                if (*it != this && !(*it)->isClosing() && (*it)->isVisible()) {
                    (*it)->focusFirst();
                    return;
                }
            }
            back = host;
        }
    }
    if (back)
        back->setFocus(Qt::PopupFocusReason);
}

void VXPopUpContentView::showInView(QWidget *host, VXPopUpBaseView *popUpView, const VXPopUpAnimation &anim,
                                    const QPointF &positioning, StatusBlock statusblock)
{
    // Black with alpha 0 paints nothing, yet the cover still receives clicks and closes the popup.
    showInView(host, popUpView, QColor(0, 0, 0, 0), true, anim, positioning, std::move(statusblock));
}

void VXPopUpContentView::showInView(QWidget *host, VXPopUpBaseView *popUpView, bool coverWithDissmiss,
                                    const VXPopUpAnimation &anim, const QPointF &positioning,
                                    StatusBlock statusblock)
{
    showInView(host, popUpView, QColor(0, 0, 0, 0), coverWithDissmiss, anim, positioning, std::move(statusblock));
}

void VXPopUpContentView::setContentAlpha(qreal alpha)
{
    m_contentAlpha = alpha;
    applyAlphas();
}

void VXPopUpContentView::setPopUpAlpha(qreal alpha)
{
    m_popUpAlpha = alpha;
    applyAlphas();
}

void VXPopUpContentView::setCoverAlpha(qreal alpha)
{
    m_coverAlpha = alpha;
    applyAlphas();
}

// The content alpha scales both parts while the other two act on one each. With content 0.5, popup
// 1 and cover 0.5, the popup shows at 0.5 and the cover at 0.25.
void VXPopUpContentView::applyAlphas()
{
    if (m_baseView)
        VXLayerEffect::of(m_baseView)->setAlpha(m_popUpAlpha * m_contentAlpha);
    coverBtn()->setAlpha(m_coverAlpha * m_contentAlpha);
}

void VXPopUpContentView::layoutPopUp()
{
    QWidget *host = parentWidget();
    // Set before the appearance starts, because the slide reads the overlay's width as its
    // distance.
    setGeometry(host ? host->rect() : QRect());
    if (m_baseView) {
        const QSizeF size = m_baseView->viewSize();
        const QPointF center = m_baseView->popUpCenter();
        // A centre of (400, 300) with a size of 200 by 100 puts the corner at (300, 250). A centre
        // of exactly (0, 0) means none was given.
        const QPointF origin = (center.x() != 0 || center.y() != 0)
            ? QPointF(center.x() - size.width() / 2, center.y() - size.height() / 2)
            : m_baseView->popUpPositioning();
        m_baseView->setGeometry(QRectF(origin, size).toRect());
    }
    // The appearance plays once; later passes (a resized window) only place the popup again.
    if (!m_appeared) {
        m_appeared = true;
        displayAppearAnimation();
    }
    coverBtn()->setGeometry(rect());
}

bool VXPopUpContentView::eventFilter(QObject *watched, QEvent *event)
{
    // Once closing has begun, a host resize no longer moves the popup.
    if (watched == parentWidget() && event->type() == QEvent::Resize && !m_closing)
        layoutPopUp();
    return VXFlippedView::eventFilter(watched, event);
}

void VXPopUpContentView::displayAppearAnimation()
{
    AnimationBlock block;
    switch (m_anim.animType()) {
    case 1:
        block = appearFade();
        break;
    case 2:
        block = appearSideLeft();
        break;
    case 3:
        block = appearFallDown();
        break;
    default:
        block = appearNone();
        break;
    }
    if (block)
        block();
}

// Types 0 and 1 both fade out, so a popup that appeared without an effect still leaves with one.
void VXPopUpContentView::displayDisappearAnimation()
{
    AnimationBlock block;
    switch (m_anim.animType()) {
    case 2:
        block = disappearSideLeft();
        break;
    case 3:
        block = disappearFallDown();
        break;
    default:
        block = disappearFade();
        break;
    }
    block();
}

VXPopUpContentView::AnimationBlock VXPopUpContentView::appearNone()
{
    return [] {};
}

VXPopUpContentView::AnimationBlock VXPopUpContentView::appearFade()
{
    // Both parts start hidden here, before the first progress step, so that the popup does not
    // flash at full opacity.
    return [this] {
        setPopUpAlpha(0);
        setCoverAlpha(0);
        m_appearAnim = VXNormalAnimation::animateWithDuration(m_anim.beginDuration(), kLinear, [this](float p) {
            setPopUpAlpha(p);
            setCoverAlpha(p);
        }, nullptr, this);
    };
}

// Slides in from the right edge: with a width of 800, progress 0.25 puts the popup 600 to the
// right of its place, and progress 1 puts it there exactly.
VXPopUpContentView::AnimationBlock VXPopUpContentView::appearSideLeft()
{
    return [this] {
        QPointer<VXPopUpBaseView> popup = m_baseView;
        const qreal w = width();
        setContentAlpha(0);
        if (popup)
            VXLayerEffect::of(popup)->setTranslationX(w);
        m_appearAnim = VXNormalAnimation::animateWithDuration(m_anim.beginDuration(), kLinear, [this, popup, w](float p) {
            // A content alpha of 0 marks that no step has run yet; the first one reveals the popup
            // and cover together.
            if (m_contentAlpha == 0)
                setContentAlpha(1);
            if (popup)
                VXLayerEffect::of(popup)->setTranslationX(w - p * w);
        }, nullptr, this);
    };
}

// Stretches the popup from no height to full height, revealed at the first step like the slide.
VXPopUpContentView::AnimationBlock VXPopUpContentView::appearFallDown()
{
    return [this] {
        QPointer<VXPopUpBaseView> popup = m_baseView;
        setContentAlpha(0);
        if (popup)
            VXLayerEffect::of(popup)->setScaleY(0);
        m_appearAnim = VXNormalAnimation::animateWithDuration(m_anim.beginDuration(), kLinear, [this, popup](float p) {
            if (m_contentAlpha == 0)
                setContentAlpha(1);
            if (popup)
                VXLayerEffect::of(popup)->setScaleY(p);
        }, nullptr, this);
    };
}

VXPopUpContentView::AnimationBlock VXPopUpContentView::disappearFade()
{
    return [this] {
        VXNormalAnimation::animateWithDuration(m_anim.endDuration(), kLinear, [this](float p) {
            // The cover is scaled by both values and so fades faster: at progress 0.5 it is down
            // to a quarter of its opacity, the popup to half.
            setContentAlpha(1 - p);
            setCoverAlpha(1 - p);
        }, [this] { removeFromHost(); }, this);
    };
}

// The popup leaves to the right while the cover keeps its opacity until the overlay is removed.
VXPopUpContentView::AnimationBlock VXPopUpContentView::disappearSideLeft()
{
    return [this] {
        QPointer<VXPopUpBaseView> popup = m_baseView;
        const qreal w = width();
        VXNormalAnimation::animateWithDuration(m_anim.endDuration(), kLinear, [popup, w](float p) {
            // The guard covers a popup deleted on its own while the overlay is still animating.
            if (popup)
                VXLayerEffect::of(popup)->setTranslationX(p * w);
        }, [this] { removeFromHost(); }, this);
    };
}

// The reverse of the fall: the height scale is 0.75 at progress 0.25 and reaches 0 at the end.
VXPopUpContentView::AnimationBlock VXPopUpContentView::disappearFallDown()
{
    return [this] {
        QPointer<VXPopUpBaseView> popup = m_baseView;
        VXNormalAnimation::animateWithDuration(m_anim.endDuration(), kLinear, [popup](float p) {
            if (popup)
                VXLayerEffect::of(popup)->setScaleY(1 - p);
        }, [this] { removeFromHost(); }, this);
    };
}

void VXPopUpContentView::closeView()
{
    closeViewWithAnimation(true);
}

void VXPopUpContentView::closeViewNoAnimation()
{
    closeViewWithAnimation(false);
}

void VXPopUpContentView::closeViewWithAnimation(bool animated)
{
    // Closing twice (a second click while fading out) reports and animates only once.
    if (m_closing)
        return;
    // Set before any callback or focus change, since these may call back into closing.
    m_closing = true;
    // Otherwise the appearance would go on changing the same alpha, offset or scale that the
    // disappearance animates.
    if (m_appearAnim)
        m_appearAnim->stopAnimation();
    // A disabled cover takes no more closing clicks during the disappearance.
    if (m_coverBtn)
        m_coverBtn->setEnabled(false);
    // Done while the overlay still has its parent, which the search for another popup or the host
    // needs, and before the status callback, which may open something new and move the focus.
    giveFocusBack();
    if (m_statusblock) {
        const StatusBlock block = m_statusblock;
        block(false);
    }
    if (animated)
        displayDisappearAnimation();
    else
        removeFromHost();
}

// The manager, when there is one, decides how the popup closes; without one the overlay closes
// itself with its animation.
void VXPopUpContentView::coverCloseView()
{
    if (m_mgr)
        m_mgr->close();
    else
        closeView();
}

void VXPopUpContentView::removeFromHost()
{
    if (m_host)
        m_host->removeEventFilter(this);
    hide();
    // Detached at once, so the host no longer counts it among its children while the deletion is
    // pending.
    setParent(nullptr);
    // Deferred because this can run inside the completion of an animation that the overlay owns.
    deleteLater();
}
