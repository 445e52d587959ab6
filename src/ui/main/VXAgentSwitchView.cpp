/*
 * Lays out a switch with its caption, a state line and a link in three rows, and turns clicks into
 * signals. It decides nothing about the mapping: display sets the position, text and link from
 * outside. The tooltip of the state label holds the full state text, and resizeEvent cuts the
 * visible text from it to fit the width.
 */
#include "ui/main/VXAgentSwitchView.h"

#include "ui/kit/style/VXColor.h"
#include "ui/kit/style/VXFocusRing.h"
#include "ui/kit/style/VXFont.h"
#include "ui/main/VXToggleSwitch.h"
#include "util/VXPlatformTexts.h"

#include <QLabel>
#include <QPushButton>

namespace {
constexpr int kGap = 8;
constexpr int kRow = 22;

QLabel *label(QWidget *parent, const char *name, qreal pointSize, const QColor &color)
{
    auto *l = new QLabel(parent);
    l->setObjectName(QString::fromLatin1(name));
    l->setFont(VXFont::STHeitiSCLight(pointSize));
    QPalette pal = l->palette();
    pal.setColor(QPalette::WindowText, color);
    l->setPalette(pal);
    return l;
}
} // namespace

VXAgentSwitchView::VXAgentSwitchView(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("agentSwitchView"));
    m_toggle = new VXToggleSwitch(this);
    m_toggle->setObjectName(QStringLiteral("agentSwitch"));
    m_toggle->setAccessibleName(VXText::buttonMapping());
    // Relies on the toggle not flipping itself on a click: shown off, it sends true. The position
    // then follows through display.
    connect(m_toggle, &QAbstractButton::clicked, this, [this] { Q_EMIT switchRequested(!m_toggle->isChecked()); });

    m_caption = label(this, "agentSwitchCaption", 13, VXColor::appStyle_505050());
    m_caption->setText(VXText::buttonMapping());
    m_state = label(this, "agentSwitchState", 11, VXColor::appStyle_909090());

    m_link = new QPushButton(VXText::whatIsMissing(), this);
    m_link->setObjectName(QStringLiteral("agentAccessLink"));
    m_link->setAccessibleName(VXText::whatIsMissing());
    m_link->setFlat(true);
    m_link->setCursor(Qt::PointingHandCursor);
    m_link->setFont(VXFont::STHeitiSCLight(11));
    m_link->setStyleSheet(QStringLiteral("QPushButton { border: none; padding: 0; text-align: left; color: %1; "
                                         "text-decoration: underline; }")
                              .arg(VXColor::appStyle_237DF6().name()));
    m_link->hide();
    connect(m_link, &QPushButton::clicked, this, &VXAgentSwitchView::detailsRequested);
    VXFocusRing::attach(m_toggle, VXFocusRing::kPill);
    VXFocusRing::attach(m_link);
    QWidget::setTabOrder(m_toggle, m_link);
    display(false, false, VXText::mappingOff(), false);
}

void VXAgentSwitchView::display(bool on, bool busy, const QString &state, bool missingAccess)
{
    // setChecked does not emit clicked, so showing a state cannot send a switchRequested of its
    // own.
    m_toggle->setChecked(on);
    m_toggle->setEnabled(!busy);
    m_toggle->setAccessibleDescription(state);
    m_state->setText(state);
    // Has to be set before the layout below, which takes the state text from the tooltip and would
    // otherwise put the previous one back.
    m_state->setToolTip(state);
    m_link->setVisible(missingAccess);
    // A new text does not change the view's size, so Qt would send no resize event. The null event
    // makes the handler skip the base class and just lay out.
    resizeEvent(nullptr);
    update();
}

VXToggleSwitch *VXAgentSwitchView::toggle() const { return m_toggle; }

QWidget *VXAgentSwitchView::accessLink() const { return m_link; }

// Read from the tooltip because the label itself may hold the shortened text.
QString VXAgentSwitchView::stateText() const { return m_state->toolTip(); }

QSize VXAgentSwitchView::sizeHint() const
{
    const int top = VXToggleSwitch::kSize.width() + kGap + m_caption->sizeHint().width();
    const int bottom = qMax(m_state->sizeHint().width(), m_link->sizeHint().width());
    // The link's row is counted even while the link is hidden, so the height stays 3 * 22 = 66
    // when it appears.
    return QSize(qMax(top, bottom), 3 * kRow);
}

void VXAgentSwitchView::resizeEvent(QResizeEvent *event)
{
    if (event)
        QWidget::resizeEvent(event);
    const int w = width();
    m_toggle->setGeometry(QRect(QPoint(0, (kRow - VXToggleSwitch::kSize.height()) / 2), VXToggleSwitch::kSize));
    const int captionLeft = VXToggleSwitch::kSize.width() + kGap;
    // In a view narrower than the switch and the gap the difference is negative; the caption then
    // gets width 0.
    m_caption->setGeometry(captionLeft, 0, qMax(0, w - captionLeft), kRow);
    // The state may be longer than the corner: cut it with an ellipsis, the tooltip has it whole.
    m_state->setText(QFontMetrics(m_state->font()).elidedText(m_state->toolTip(), Qt::ElideRight, w));
    m_state->setGeometry(0, kRow, w, kRow);
    // As wide as its text where there is room, so the empty space to its right does not react to
    // clicks.
    m_link->setGeometry(0, 2 * kRow, qMin(w, m_link->sizeHint().width()), kRow);
}
