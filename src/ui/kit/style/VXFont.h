#pragma once
// The two faces of the application's type. The original faces are realised by Noto Sans CJK SC
// (Light and Medium), which also gives Chinese text its Simplified forms; the system sans-serif
// is the fallback when the family is missing.
#include <QFont>

namespace VXFont {

QFont STHeitiSCLight(qreal pointSize);
QFont STHeitiSCMedium(qreal pointSize);

// Loads both faces now (the font list and each face's tables), so a caller can place that
// work where it overlaps other waiting, instead of in the middle of building a screen.
void preload();

} // namespace VXFont
