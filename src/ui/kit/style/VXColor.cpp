/*
 * Defines the palette as functions that pass their hex value through one converter, so each call
 * returns a fresh QColor and no static colour objects need initialising.
 */
#include "ui/kit/style/VXColor.h"

namespace VXColor {

QColor c_RGB8(quint32 value, qreal alpha)
{
    QColor c;
    // Each channel is shifted down, masked to 8 bits and scaled to 0..1: 0x237DF6 gives 35, 125
    // and 246, or about 0.137, 0.490 and 0.965. Bits above the lowest 24 are ignored, so opacity
    // comes only from alpha.
    c.setRgbF(float(((value >> 16) & 0xFF) / 255.0), float(((value >> 8) & 0xFF) / 255.0),
              float((value & 0xFF) / 255.0), float(alpha));
    return c;
}

QColor appStyle_FFFFFF(qreal alpha) { return c_RGB8(0xFFFFFF, alpha); }
QColor appStyle_000000(qreal alpha) { return c_RGB8(0x000000, alpha); }
QColor appStyle_D1D1D1() { return c_RGB8(0xD1D1D1); }
QColor appStyle_D5D5D5() { return c_RGB8(0xD5D5D5); }
QColor appStyle_D5D5D5(qreal alpha) { return c_RGB8(0xD5D5D5, alpha); }
QColor appStyle_F3F3F3() { return c_RGB8(0xF3F3F3); }
QColor appStyle_9E9C9D() { return c_RGB8(0x9E9C9D); }
QColor appStyle_020305() { return c_RGB8(0x020305); }
QColor appStyle_00B5CB() { return c_RGB8(0x00B5CB); }
QColor appStyle_505050() { return c_RGB8(0x505050); }
QColor appStyle_030406() { return c_RGB8(0x030406); }
QColor appStyle_3E33D3() { return c_RGB8(0x3E33D3); }
QColor appStyle_4034D0() { return c_RGB8(0x4034D0); }
QColor appStyle_237DF6() { return c_RGB8(0x237DF6); }
QColor appStyle_F9F9F9() { return c_RGB8(0xF9F9F9); }
QColor appStyle_D8D8D8() { return c_RGB8(0xD8D8D8); }
QColor appStyle_909090() { return c_RGB8(0x909090); }
QColor appStyle_F46A56() { return c_RGB8(0xF46A56); }
QColor clear() { return QColor(0, 0, 0, 0); }

} // namespace VXColor
