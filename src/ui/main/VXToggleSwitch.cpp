/*
 * Paints the switch from its checked, enabled and focus states. nextCheckState() does nothing, so
 * a click leaves isChecked() as it was and the knob moves only once the owner calls setChecked().
 */
#include "ui/main/VXToggleSwitch.h"

#include "ui/kit/style/VXColor.h"

#include <QPainter>

VXToggleSwitch::VXToggleSwitch(QWidget *parent) : QAbstractButton(parent)
{
    setCheckable(true);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    resize(kSize);
}

void VXToggleSwitch::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The half-pixel inset keeps the 1 px focus line inside the widget: 36 x 20 gives a 35 x 19
    // track with radius 9.5.
    const QRectF track = QRectF(QPointF(0, 0), QSizeF(kSize)).adjusted(0.5, 0.5, -0.5, -0.5);
    const qreal r = track.height() / 2;
    QColor fill = isChecked() ? VXColor::appStyle_00B5CB() : VXColor::appStyle_D1D1D1();
    if (!isEnabled())
        fill.setAlphaF(0.5);
    p.setPen(Qt::NoPen);
    p.setBrush(fill);
    p.drawRoundedRect(track, r, r);
    const qreal knob = track.height() - 4;
    // The knob is 19 - 4 = 15 wide: off, x is 0.5 + 2 = 2.5; on, it is 35.5 - 2 - 15 = 18.5.
    const qreal x = isChecked() ? track.right() - 2 - knob : track.left() + 2;
    p.setBrush(VXColor::appStyle_FFFFFF(1));
    p.drawEllipse(QRectF(x, track.top() + 2, knob, knob));
    if (hasFocus()) {
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(VXColor::appStyle_237DF6(), 1));
        p.drawRoundedRect(track, r, r);
    }
}
