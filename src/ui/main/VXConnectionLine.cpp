/*
 * Paints a coloured dot and a sentence that tell how the mouse is connected. setConnection stores
 * the sentence, and sizeHint and paintEvent both measure it with the widget's font, so the size
 * asked for fits what is drawn.
 */
#include "ui/main/VXConnectionLine.h"

#include "ui/kit/style/VXColor.h"
#include "ui/kit/style/VXFont.h"
#include "util/VXPlatformTexts.h"

#include <QPainter>

namespace {
constexpr int kDot = 8;
constexpr int kGap = 6;
constexpr qreal kPointSize = 12;
} // namespace

VXConnectionLine::VXConnectionLine(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("connectionLine"));
    setFont(VXFont::STHeitiSCLight(kPointSize));
    // Uses the setter so that the sentence and the accessible name are there before the first
    // measuring or painting.
    setConnection(VXMouseConnection::None);
}

void VXConnectionLine::setConnection(VXMouseConnection connection)
{
    m_connection = connection;
    switch (connection) {
    case VXMouseConnection::Receiver:
        m_text = VXText::connectedThroughTheReceiver();
        break;
    case VXMouseConnection::Bluetooth:
        m_text = VXText::connectedOverBluetooth();
        break;
    case VXMouseConnection::None:
        m_text = VXText::notConnected();
        break;
    }
    setAccessibleName(m_text);
    // The sentences differ in length, so the layout has to ask for sizeHint again; update alone
    // would just repaint at the old size.
    updateGeometry();
    update();
}

QSize VXConnectionLine::sizeHint() const
{
    const QFontMetrics fm(font());
    return QSize(kDot + kGap + fm.horizontalAdvance(m_text) + 2, qMax(fm.height(), kDot) + 4);
}

void VXConnectionLine::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QFontMetrics fm(font());
    // With a text 100 wide in a widget 200 wide, left is (200 - 114) / 2 = 43 and the text starts
    // at 57.
    const int textWidth = fm.horizontalAdvance(m_text);
    // Dot and sentence centred as one in the widget.
    const int left = (width() - (kDot + kGap + textWidth)) / 2;
    const bool connected = m_connection != VXMouseConnection::None;
    p.setPen(Qt::NoPen);
    p.setBrush(connected ? VXColor::appStyle_00B5CB() : VXColor::appStyle_D1D1D1());
    p.drawEllipse(QRectF(left, (height() - kDot) / 2.0, kDot, kDot));
    p.setPen(connected ? VXColor::appStyle_505050() : VXColor::appStyle_909090());
    p.drawText(QRect(left + kDot + kGap, 0, textWidth + 2, height()), Qt::AlignVCenter | Qt::AlignLeft, m_text);
}
