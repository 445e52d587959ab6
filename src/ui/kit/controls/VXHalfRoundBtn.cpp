/*
 * Draws a pill through its tracked-view base and puts a label on it, made at first use. setTitle
 * fills and places the label, pointer statuses recolour it, and a resize derives radius and
 * position again.
 */
#include "ui/kit/controls/VXHalfRoundBtn.h"

#include "ui/kit/style/VXColor.h"
#include "ui/kit/style/VXFocusRing.h"
#include "ui/kit/style/VXFont.h"

#include <QLabel>

namespace {
void setLabelColor(QLabel *label, const QColor &color)
{
    QPalette p = label->palette();
    p.setColor(QPalette::WindowText, color);
    label->setPalette(p);
}
} // namespace

VXHalfRoundBtn::VXHalfRoundBtn(QWidget *parent) : VXTrackView(parent)
{
    setupConfig();
}

void VXHalfRoundBtn::setupConfig()
{
    VXFocusRing::attach(this, VXFocusRing::kPill);
    setLayerCornerRadius(height() / 2.0);
    setLayerBackgroundColor(VXColor::appStyle_FFFFFF(1));
}

QLabel *VXHalfRoundBtn::titleLabel()
{
    if (!m_titleLabel) {
        m_titleLabel = new QLabel(this);
        m_titleLabel->setWordWrap(false);
        m_titleLabel->setAlignment(Qt::AlignCenter);
        m_titleLabel->setFont(VXFont::STHeitiSCLight(14));
        // Mouse events pass through the label, so the pill receives them itself.
        m_titleLabel->setAttribute(Qt::WA_TransparentForMouseEvents);
        setLabelColor(m_titleLabel, VXColor::appStyle_030406());
    }
    return m_titleLabel;
}

void VXHalfRoundBtn::setTitle(const QString &title)
{
    m_title = title;
    titleLabel()->setText(title);
    titleLabel()->show();
    layoutLabel();
}

void VXHalfRoundBtn::statusDidChange(unsigned status)
{
    if (isForbidEffect() || !m_titleLabel)
        return;
    // Status 1 alone brings back the dark colour; a release (3) keeps the accent.
    setLabelColor(m_titleLabel, status == 1 ? VXColor::appStyle_030406() : VXColor::appStyle_00B5CB());
}

void VXHalfRoundBtn::resizeEvent(QResizeEvent *event)
{
    VXTrackView::resizeEvent(event);
    setLayerCornerRadius(height() / 2.0);
    layoutLabel();
}

void VXHalfRoundBtn::layoutLabel()
{
    // A band 18 high is centred: at height 40 it starts at 11. A resize before the first title
    // finds no label and creates none.
    if (m_titleLabel)
        m_titleLabel->setGeometry(0, (height() - 18) / 2, width(), 18);
}
