/*
 * Draws a pill-shaped button with an icon, the title of the current application and a chevron, and
 * reports a change of application by signal. setApplication stores what to show; sizeHint derives
 * the preferred width from the title cut to the maximum width, and paintEvent cuts it again to the
 * width really given. Hover, keyboard focus and the open state are kept as flags that together
 * choose the accent colour. Each handler that changes a flag asks for a repaint.
 */
#include "ui/appchooser/VXAppChooserButton.h"

#include "ui/appchooser/VXAppChooserTexts.h"
#include "ui/appchooser/VXAppIcons.h"
#include "ui/kit/style/VXColor.h"
#include "ui/kit/style/VXFont.h"

#include <QCursor>
#include <QFocusEvent>
#include <QtMath>
#include <QPainter>
#include <QPainterPath>

namespace {
// Measuring and painting both use this font; if they differed, the width from sizeHint would not
// fit the drawn title.
QFont titleFont() { return VXFont::STHeitiSCMedium(14); }

void drawAllApps(QPainter &p, const QRectF &r, const QColor &color)
{
    // Four tiles: "every application".
    const qreal gap = r.width() * 0.14;
    // For a width of 50 the gap is 7 and each tile 21.5. The height is not consulted, so the
    // rectangle should be square.
    const qreal tile = (r.width() - gap) / 2;
    p.setPen(Qt::NoPen);
    p.setBrush(color);
    // i % 2 gives the column and i / 2 the row, so tile 3 lands at the bottom right. The pen and
    // brush set above stay on the painter after the return.
    for (int i = 0; i < 4; ++i)
        p.drawRoundedRect(QRectF(r.left() + (i % 2) * (tile + gap), r.top() + (i / 2) * (tile + gap), tile, tile), 2, 2);
}
} // namespace

VXAppChooserButton::VXAppChooserButton(QWidget *parent) : QAbstractButton(parent)
{
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    setFont(titleFont());
    // Starts in the "all applications" state, so the button has a title and accessible texts
    // before a caller sets any.
    setApplication(VXAppChooserText::allApplications(), QString(), true, true);
}

// Emits applicationChanged last, when the text, flags and size hint already match the new
// application. It does so on every call, even if nothing differs. A title that is not installed
// here gets that fact added to its accessible description.
void VXAppChooserButton::setApplication(const QString &title, const QString &icon, bool all, bool installed)
{
    setText(title);
    m_icon = icon;
    m_all = all;
    m_installed = installed;
    setAccessibleName(VXAppChooserText::chooserAccessibleName());
    setAccessibleDescription(installed ? title : QStringLiteral("%1, %2").arg(title, VXAppChooserText::notInstalledHere()));
    setToolTip(title);
    updateGeometry();
    update();
    Q_EMIT applicationChanged();
}

void VXAppChooserButton::setMaximumTitleWidth(int width)
{
    // Widths below 40 are raised to 40, so 10 gives 40 and 200 stays 200.
    m_maxTitleWidth = qMax(40, width);
    updateGeometry();
    update();
}

QString VXAppChooserButton::shownTitle() const
{
    return QFontMetrics(titleFont()).elidedText(text(), Qt::ElideRight, m_maxTitleWidth);
}

// Measures the title as already cut to the maximum width. A text 57.3 wide counts as 58 + 1 = 59,
// and the fixed frame width is added to that.
QSize VXAppChooserButton::sizeHint() const
{
    // Rounded up with a pixel to spare: eliding compares the exact width, which may have a fraction.
    const int title = qCeil(QFontMetricsF(titleFont()).horizontalAdvance(shownTitle())) + 1;
    return QSize(kFrameWidth + title, kHeight);
}

void VXAppChooserButton::setOpen(bool open)
{
    m_open = open;
    // The list's cover took the pointer's leave: look where the pointer is now.
    m_hover = rect().contains(mapFromGlobal(QCursor::pos()));
    update();
}

void VXAppChooserButton::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // Focus counts only if it came from the keyboard, so a mouse click leaves no accent behind
    // once the pointer has gone.
    const bool accent = m_hover || m_open || (hasFocus() && m_keyboardFocus);
    // A pen 1 wide is centred on its path. The half-pixel inset keeps the whole line inside the
    // widget and on pixel boundaries.
    const QRectF frame = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    p.setPen(QPen(accent ? VXColor::appStyle_00B5CB() : VXColor::appStyle_D5D5D5(), 1));
    p.setBrush(VXColor::appStyle_FFFFFF(1));
    p.drawRoundedRect(frame, height() / 2.0, height() / 2.0);

    const QRectF iconRect(kPadding, (height() - kIconSize) / 2.0, kIconSize, kIconSize);
    if (m_all)
        drawAllApps(p, iconRect.adjusted(2, 2, -2, -2), VXColor::appStyle_00B5CB());
    else
        p.drawPixmap(iconRect.topLeft(), VXAppIcons::pixmap(m_icon, kIconSize, devicePixelRatioF()));

    const int titleLeft = kPadding + kIconSize + kGap;
    const int titleRight = width() - kPadding - kChevron - kGap;
    p.setFont(titleFont());
    // Must be set again here, because drawAllApps leaves the painter without a pen. Grey marks an
    // application that is not installed.
    p.setPen(m_installed ? VXColor::appStyle_030406() : VXColor::appStyle_909090());
    // A layout may give less room than sizeHint asked for, so the title is cut to the space left;
    // the clamp at zero covers a very narrow button.
    p.drawText(QRect(titleLeft, 0, qMax(0, titleRight - titleLeft), height()), Qt::AlignLeft | Qt::AlignVCenter,
               QFontMetrics(titleFont()).elidedText(text(), Qt::ElideRight, qMax(0, titleRight - titleLeft)));

    // The chevron points down, or up while the list is open.
    const qreal cx = width() - kPadding - kChevron / 2.0;
    const qreal cy = height() / 2.0;
    // y grows downwards. With d = 1 the ends lie at cy - 2.5 and the tip at cy + 2.5, pointing
    // down; -1 swaps them.
    const qreal d = m_open ? -1 : 1;
    QPainterPath chevron;
    chevron.moveTo(cx - kChevron / 2.0, cy - d * 2.5);
    chevron.lineTo(cx, cy + d * 2.5);
    chevron.lineTo(cx + kChevron / 2.0, cy - d * 2.5);
    p.setPen(QPen(accent ? VXColor::appStyle_00B5CB() : VXColor::appStyle_505050(), 1.5, Qt::SolidLine, Qt::RoundCap,
                  Qt::RoundJoin));
    // With a brush set, drawPath would also fill the open path as a triangle.
    p.setBrush(Qt::NoBrush);
    p.drawPath(chevron);
}

void VXAppChooserButton::enterEvent(QEnterEvent *event)
{
    m_hover = true;
    update();
    QAbstractButton::enterEvent(event);
}

void VXAppChooserButton::focusInEvent(QFocusEvent *event)
{
    // Tab, Shift+Tab and shortcuts count as keyboard focus. Any other reason, such as a click,
    // clears the flag.
    m_keyboardFocus = event->reason() == Qt::TabFocusReason || event->reason() == Qt::BacktabFocusReason
        || event->reason() == Qt::ShortcutFocusReason;
    update();
    QAbstractButton::focusInEvent(event);
}

void VXAppChooserButton::focusOutEvent(QFocusEvent *event)
{
    m_keyboardFocus = false;
    update();
    QAbstractButton::focusOutEvent(event);
}

// Ends the hover accent only; while the list is open, m_open keeps the frame coloured.
void VXAppChooserButton::leaveEvent(QEvent *event)
{
    m_hover = false;
    update();
    QAbstractButton::leaveEvent(event);
}
