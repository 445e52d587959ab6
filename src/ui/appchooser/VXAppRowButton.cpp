/*
 * Paints one application row from the item last given to setItem. Pointer moves, setItem and
 * setCurrent change the state and call update(); paintEvent then turns that state into background,
 * icon, title, mark and frame. titleRect, shownTitle and paintEvent use the same two font helpers,
 * so measured and painted text agree.
 */
#include "ui/appchooser/VXAppRowButton.h"

#include "ui/appchooser/VXAppIcons.h"
#include "ui/kit/style/VXColor.h"
#include "ui/kit/style/VXFont.h"

#include <QPainter>

namespace {
constexpr int kPadding = 14;
constexpr int kGap = 10;
constexpr int kMarkGap = 12;
QFont titleFont() { return VXFont::STHeitiSCLight(14); }
QFont markFont() { return VXFont::STHeitiSCLight(11); }
} // namespace

VXAppRowButton::VXAppRowButton(QWidget *parent) : QAbstractButton(parent)
{
    // A click must not take the keyboard focus away from the list that moves the current row.
    setFocusPolicy(Qt::NoFocus);
    VXAccessible::install();
    setCursor(Qt::PointingHandCursor);
    setFont(titleFont());
}

void VXAppRowButton::setItem(const VXAppRowItem &item)
{
    m_item = item;
    setText(item.title);
    setObjectName(QStringLiteral("appRow:") + item.key);
    // The two-argument arg() fills both places in one pass, so a "%2" inside a title stays as it
    // is.
    setAccessibleName(item.mark.isEmpty() ? item.title : QStringLiteral("%1, %2").arg(item.title, item.mark));
    update();
}

void VXAppRowButton::setCurrent(bool current)
{
    if (m_current == current)
        return;
    m_current = current;
    update();
}

QSize VXAppRowButton::sizeHint() const
{
    return QSize(240, kHeight);
}

QRect VXAppRowButton::titleRect() const
{
    // With an icon the title starts at 14 + 24 + 10 = 48; a row 320 wide without a mark ends it at
    // 306, leaving 258 px.
    int left = kPadding + (m_item.showIcon ? kIconSize + kGap : 0);
    int right = width() - kPadding;
    if (!m_item.mark.isEmpty())
        right -= QFontMetrics(markFont()).horizontalAdvance(m_item.mark) + kMarkGap;
    // A long mark in a narrow row can push right past left; the width then stops at 0.
    return QRect(left, 0, qMax(0, right - left), height());
}

QString VXAppRowButton::shownTitle() const
{
    // elidedText cuts between whole characters (grapheme clusters), so no glyph is split.
    return QFontMetrics(titleFont()).elidedText(m_item.title, Qt::ElideRight, titleRect().width());
}

void VXAppRowButton::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    if (m_hover || m_current || isDown())
        p.fillRect(rect(), VXColor::appStyle_F3F3F3());
    if (m_item.showIcon) {
        const QPixmap icon = VXAppIcons::pixmap(m_item.icon, kIconSize, devicePixelRatioF());
        p.drawPixmap(QPoint(kPadding, (height() - kIconSize) / 2), icon);
    }
    p.setFont(titleFont());
    p.setPen(m_item.selected ? VXColor::appStyle_00B5CB() : VXColor::appStyle_505050());
    p.drawText(titleRect(), Qt::AlignLeft | Qt::AlignVCenter, shownTitle());
    if (!m_item.mark.isEmpty()) {
        p.setFont(markFont());
        p.setPen(VXColor::appStyle_909090());
        p.drawText(rect().adjusted(0, 0, -kPadding, 0), Qt::AlignRight | Qt::AlignVCenter, m_item.mark);
    }
    if (hasFocus() || m_current) {
        p.setPen(QPen(VXColor::appStyle_00B5CB(), 1));
        p.setBrush(Qt::NoBrush);
        // The half-pixel inset centres the 1 px pen on whole pixels, keeping the antialiased frame
        // sharp and inside the row.
        p.drawRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5));
    }
}

void VXAppRowButton::enterEvent(QEnterEvent *event)
{
    m_hover = true;
    update();
    QAbstractButton::enterEvent(event);
}

void VXAppRowButton::leaveEvent(QEvent *event)
{
    m_hover = false;
    update();
    QAbstractButton::leaveEvent(event);
}
