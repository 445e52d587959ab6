#pragma once
// The application's fixed palette. Every colour the screens use comes from here, so the look
// stays consistent and can be changed in one place.
#include <QColor>

namespace VXColor {

// A colour from a 24-bit 0xRRGGBB value.
QColor c_RGB8(quint32 value, qreal alpha = 1.0);

QColor appStyle_FFFFFF(qreal alpha);
QColor appStyle_000000(qreal alpha);
QColor appStyle_D1D1D1();
QColor appStyle_D5D5D5();
QColor appStyle_D5D5D5(qreal alpha);
QColor appStyle_F3F3F3();
QColor appStyle_9E9C9D();
QColor appStyle_020305();
QColor appStyle_00B5CB();
QColor appStyle_505050();
QColor appStyle_030406();
QColor appStyle_3E33D3();
QColor appStyle_4034D0();
QColor appStyle_237DF6();
QColor appStyle_F9F9F9();
QColor appStyle_D8D8D8();
QColor appStyle_909090();
QColor appStyle_F46A56();

// Fully transparent: the "clear" background of covers and pills.
QColor clear();

} // namespace VXColor
