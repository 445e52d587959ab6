#pragma once
// Where the parts of the main screen go: the mouse picture centred in the content, the spots on
// its controls, the indicators running from each control, the strip of buttons along the
// bottom and the image buttons top right. Plain geometry, so it can be checked without a screen.
#include <QList>
#include <QPointF>
#include <QRect>
#include <QSize>

class VXAppChooserButton;

namespace VXMainLayout {

inline constexpr QSize kPictureSize{300, 440};
// Room kept free at the window's sides for the indicators' labels.
inline constexpr int kSideMargin = 20;
// An indicator's height: room for a name of two lines.
inline constexpr int kIndicatorHeight = 56;
inline constexpr int kStripButtonHeight = 36;
inline constexpr int kStripBottom = 40;
inline constexpr int kStripGap = 24;
inline constexpr int kImageButtonHeight = 22;
inline constexpr int kImageButtonTop = 28;
inline constexpr int kImageButtonRight = 30;
inline constexpr int kImageButtonGap = 28;

// The picture's frame in a content of that size.
QRect pictureRect(const QSize &content);
// Centre of a control (a usage number) on the picture, in the picture's own coordinates;
// (0, 0) for any other number.
QPointF controlCentreInPicture(quint16 usage);
// The same in content coordinates.
QPointF controlCentre(const QSize &content, quint16 usage);
// The frame of an indicator whose line starts at the control and runs left (direction 0) or
// right (non-zero) up to the content's margin.
QRect indicatorRect(const QSize &content, quint16 usage, int direction);
// The strip buttons, left to right, centred as a group along the bottom.
QList<QRect> stripRects(const QSize &content, const QList<int> &widths);
// The image buttons, left to right, ending at the right margin.
QList<QRect> imageButtonRects(const QSize &content, const QList<int> &widths);
// The application chooser at the top left, as wide as its name needs up to kChooserMaxWidth and
// never reaching the first image button (rightLimit); its title is cut to fit.
inline constexpr int kChooserLeft = 30;
inline constexpr int kChooserMaxWidth = 320;
inline constexpr int kChooserGap = 24;
QRect chooserRect(const QSize &content, int rightLimit, VXAppChooserButton *chooser);
// The connection line, centred under the picture.
inline constexpr int kConnectionGap = 10;
QRect connectionRect(const QSize &content, const QSize &line);
// The mapping switch in the bottom-left corner, level with the strip's bottom and never
// reaching its first button (rightLimit).
QRect agentSwitchRect(const QSize &content, int rightLimit, const QSize &hint);

} // namespace VXMainLayout
