/*
 * Draws one indicator from a line, a dot and a label that are made on first use, and fades them
 * together as one view. setLineLength() stores the geometry and makes the view transparent;
 * setActionName() then compares the new name and the present opacity to decide whether to fade in,
 * fade out or only swap the text. The opacity is read back from the layer effect, not from a
 * member, so a new fade starts from whatever the last step left.
 */
#include "ui/main/VXIndicateView.h"

#include "model/VXActionKeys.h"
#include "ui/kit/controls/VXFlippedView.h"
#include "ui/kit/controls/VXImageView.h"
#include "ui/kit/popup/VXNormalAnimation.h"
#include "ui/kit/style/VXColor.h"
#include "ui/kit/style/VXFont.h"
#include "ui/kit/style/VXLayerEffect.h"

#include <QLabel>

namespace {
constexpr int kPointSize = 10;
// Gaps between the dot and the label on either side.
constexpr int kLabelGapRight = 5;
constexpr int kLabelGapLeft = 6;
constexpr double kFadeDuration = 0.25;
constexpr int kLinearCurve = 3;

void setLabelColor(QLabel *label, const QColor &color)
{
    QPalette p = label->palette();
    p.setColor(QPalette::WindowText, color);
    label->setPalette(p);
}
} // namespace

VXIndicateView::VXIndicateView(QWidget *parent) : QWidget(parent)
{
    // It runs across the picture; clicks go to the picture's buttons.
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

// Made on first use, like the dot and the label, so setIsSelect() and layoutParts() can come in
// either order.
VXFlippedView *VXIndicateView::indicateLine()
{
    if (!m_indicateLine) {
        m_indicateLine = new VXFlippedView(this);
        m_indicateLine->setObjectName(QStringLiteral("indicateLine"));
        m_indicateLine->setLayerBackgroundColor(VXColor::appStyle_505050());
    }
    return m_indicateLine;
}

VXImageView *VXIndicateView::pointView()
{
    if (!m_pointView) {
        m_pointView = new VXImageView(this);
        m_pointView->setObjectName(QStringLiteral("pointView"));
        m_pointView->setImageName(QStringLiteral("icon_point"));
    }
    return m_pointView;
}

QLabel *VXIndicateView::actionNameLabel()
{
    if (!m_actionNameLabel) {
        m_actionNameLabel = new QLabel(this);
        m_actionNameLabel->setObjectName(QStringLiteral("actionNameLabel"));
        m_actionNameLabel->setFont(VXFont::STHeitiSCLight(16));
        m_actionNameLabel->setTextInteractionFlags(Qt::NoTextInteraction);
        m_actionNameLabel->setTextFormat(Qt::PlainText);
        // Long names wrap within the room beside the picture instead of running out of the window.
        m_actionNameLabel->setWordWrap(true);
        setLabelColor(m_actionNameLabel, VXColor::appStyle_030406());
    }
    return m_actionNameLabel;
}

qreal VXIndicateView::alpha() const
{
    return VXLayerEffect::alphaOf(this);
}

void VXIndicateView::setAlpha(qreal alpha)
{
    VXLayerEffect::of(this)->setAlpha(alpha);
}

bool VXIndicateView::isAnimating() const
{
    return m_fade && m_fade->isRunning();
}

void VXIndicateView::setLineLength(double length, int direction)
{
    m_lineLength = length;
    m_direction = direction;
    // A fade still running would write its own opacity over the 0 set next.
    if (m_fade)
        m_fade->stopAnimation();
    setAlpha(0);
    layoutParts();
}

void VXIndicateView::layoutParts()
{
    const int h = height();
    const int w = width();
    const int length = qRound(m_lineLength);
    const int midY = h / 2;
    const int pointY = (h - kPointSize) / 2;
    // With a 200 x 40 view and a length of 60, a non-zero direction puts the line at x 0 to 60,
    // the dot at 60 and the label from 60 + 10 + 5 = 75. Direction 0 mirrors this: the line starts
    // at 140, the dot at 130, and the label ends at 200 - 60 - 10 - 6 = 124.
    if (m_direction != 0) {
        indicateLine()->setGeometry(0, midY, length, 1);
        pointView()->setGeometry(length, pointY, kPointSize, kPointSize);
        const int labelX = length + kPointSize + kLabelGapRight;
        // The width stops at 0 when the line, dot and gap already use up the view.
        actionNameLabel()->setGeometry(labelX, 0, qMax(0, w - labelX), h);
        actionNameLabel()->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    } else {
        indicateLine()->setGeometry(w - length, midY, length, 1);
        pointView()->setGeometry(w - length - kPointSize, pointY, kPointSize, kPointSize);
        const int labelRight = w - length - kPointSize - kLabelGapLeft;
        actionNameLabel()->setGeometry(0, 0, qMax(0, labelRight), h);
        actionNameLabel()->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    }
}

void VXIndicateView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    layoutParts();
}

void VXIndicateView::setActionName(const QString &name)
{
    m_actionName = name;
    // "No function" is recognised by its display text, so callers must pass the name as
    // VXActionDisplayName() gives it. The label keeps its old text here and fades out with it.
    if (name == VXActionDisplayName(QString::fromLatin1(kActionNoneKey))) {
        // An opacity of 0 alone is not enough to stop: a fade in that has only just begun also
        // reads 0 and has to be turned round.
        if (alpha() == 0 && !isAnimating())
            return;
        fadeTo(0);
        return;
    }
    actionNameLabel()->setText(name);
    // When the view is visible and settled, the new text is all that changes. During a fade it
    // goes on, because that fade may be heading for 0.
    if (alpha() != 0 && !isAnimating())
        return;
    fadeTo(1);
}

void VXIndicateView::fadeTo(qreal target)
{
    // A fade the other way that is still running turns round from where it is, so the view
    // always ends in the state of the last name.
    if (isAnimating()) {
        if (m_fade->property("target").toReal() == target)
            return;
        m_fade->stopAnimation();
    }
    const qreal from = alpha();
    if (from == target)
        return;
    QPointer<VXIndicateView> self(this);
    m_fade = VXNormalAnimation::animateWithDuration(
        kFadeDuration, kLinearCurve,
        [self, from, target](float progress) {
            // Linear from the opacity at the start: turning round at 0.4 towards 0 gives 0.2 at
            // progress 0.5.
            if (self)
                self->setAlpha(from + (target - from) * progress);
        },
        nullptr, this);
    // Kept on the animation so that the next fadeTo() can tell whether the running fade already
    // leads to the wanted opacity.
    if (m_fade)
        m_fade->setProperty("target", target);
}

void VXIndicateView::setIsSelect(bool select)
{
    m_isSelect = select;
    pointView()->setImageName(select ? QStringLiteral("icon_point2") : QStringLiteral("icon_point"));
    indicateLine()->setLayerBackgroundColor(select ? VXColor::appStyle_3E33D3() : VXColor::appStyle_505050());
    setLabelColor(actionNameLabel(), select ? VXColor::appStyle_4034D0() : VXColor::appStyle_030406());
}
