#include "ui/kit/style/VXFont.h"

#include <QFontMetrics>

namespace {
QFont heiti(qreal size, QFont::Weight weight)
{
    QFont f;
    // The sizes of the screens are points of a 72-dpi layout; pixels keep them the same on
    // every screen density.
    f.setFamilies({QStringLiteral("Noto Sans CJK SC"), QStringLiteral("sans-serif")});
    f.setStyleHint(QFont::SansSerif);
    f.setPixelSize(qMax(1, qRound(size)));
    f.setWeight(weight);
    return f;
}
} // namespace

namespace VXFont {

QFont STHeitiSCLight(qreal pointSize) { return heiti(pointSize, QFont::Light); }
QFont STHeitiSCMedium(qreal pointSize) { return heiti(pointSize, QFont::Medium); }

void preload()
{
    // Measuring loads the face; other sizes of a loaded face are cheap.
    QFontMetrics(STHeitiSCLight(14)).height();
    QFontMetrics(STHeitiSCMedium(14)).height();
}

} // namespace VXFont
