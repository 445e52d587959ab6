/*
 * Turns the content size into frames for the parts of the main screen, with no state kept between
 * calls. The picture frame is the anchor: control centres, indicators and the connection line
 * derive from it, while the strip, image buttons, chooser and switch hang on the content's edges.
 * Callers work out strip and image buttons first, because their left edges limit the switch and
 * the chooser.
 */
#include "ui/main/VXMainLayout.h"

#include "model/VXActionKeys.h"
#include "ui/appchooser/VXAppChooserButton.h"

namespace VXMainLayout {

QRect pictureRect(const QSize &content)
{
    return QRect(QPoint((content.width() - kPictureSize.width()) / 2, (content.height() - kPictureSize.height()) / 2),
                 kPictureSize);
}

QPointF controlCentreInPicture(quint16 usage)
{
    switch (usage) {
    case VXUsageMiddleScrollWheel:
        return {150, 91};
    case VXUsageMiddle:
        return {150, 138};
    case VXUsageSideScrollWheel:
        return {37, 150};
    case VXUsageSideUp:
        return {37, 213};
    case VXUsageSideDown:
        return {37, 267};
    default:
        return {0, 0};
    }
}

QPointF controlCentre(const QSize &content, quint16 usage)
{
    // In 1000x700 content the picture starts at (350, 130), so the middle wheel's centre is (500,
    // 221).
    return QPointF(pictureRect(content).topLeft()) + controlCentreInPicture(usage);
}

QRect indicatorRect(const QSize &content, quint16 usage, int direction)
{
    const QPoint c = controlCentre(content, usage).toPoint();
    const int top = c.y() - kIndicatorHeight / 2;
    // With that centre a rightward frame is x 500, y 193, width 480. Clamping at 0 avoids negative
    // widths in narrow content.
    if (direction != 0)
        return QRect(c.x(), top, qMax(0, content.width() - kSideMargin - c.x()), kIndicatorHeight);
    return QRect(kSideMargin, top, qMax(0, c.x() - kSideMargin), kIndicatorHeight);
}

QList<QRect> stripRects(const QSize &content, const QList<int> &widths)
{
    int total = 0;
    for (int w : widths)
        total += w;
    total += kStripGap * qMax(0, int(widths.size()) - 1);
    // Three widths of 120 in 1000 total 408 with gaps, giving x 296, 440 and 584.
    int x = (content.width() - total) / 2;
    const int y = content.height() - kStripBottom - kStripButtonHeight;
    QList<QRect> rects;
    for (int w : widths) {
        rects << QRect(x, y, w, kStripButtonHeight);
        x += w + kStripGap;
    }
    return rects;
}

QList<QRect> imageButtonRects(const QSize &content, const QList<int> &widths)
{
    QList<QRect> rects;
    // Placed from the right edge inwards; prepending restores left-to-right order.
    int right = content.width() - kImageButtonRight;
    for (qsizetype i = widths.size() - 1; i >= 0; --i) {
        rects.prepend(QRect(right - widths[i], kImageButtonTop, widths[i], kImageButtonHeight));
        right -= widths[i] + kImageButtonGap;
    }
    return rects;
}

QRect chooserRect(const QSize &, int rightLimit, VXAppChooserButton *chooser)
{
    const int room = qMax(80, qMin(kChooserMaxWidth, rightLimit - kChooserGap - kChooserLeft));
    // The title's share of the room (with the pixel sizeHint keeps to spare).
    chooser->setMaximumTitleWidth(room - VXAppChooserButton::kFrameWidth - 1);
    // Read after the title limit is set, so the hint reflects it.
    const int width = qMin(room, chooser->sizeHint().width());
    const int top = kImageButtonTop + kImageButtonHeight / 2 - VXAppChooserButton::kHeight / 2;
    return QRect(kChooserLeft, top, width, VXAppChooserButton::kHeight);
}

QRect connectionRect(const QSize &content, const QSize &line)
{
    const QRect picture = pictureRect(content);
    // QRect::bottom() is the last row inside, hence the 1.
    return QRect(picture.center().x() - line.width() / 2, picture.bottom() + 1 + kConnectionGap, line.width(),
                 line.height());
}

QRect agentSwitchRect(const QSize &content, int rightLimit, const QSize &hint)
{
    const int width = qMax(0, qMin(hint.width(), rightLimit - kChooserGap - kChooserLeft));
    const int bottom = content.height() - kStripBottom;
    return QRect(kChooserLeft, bottom - hint.height(), width, hint.height());
}

} // namespace VXMainLayout
