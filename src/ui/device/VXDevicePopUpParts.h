#pragma once
// Pieces the small popups of the main window share: the card look and their labels.
#include <QString>

class QLabel;
class QWidget;
class VXFlippedView;

namespace VXDevicePopUpParts {

// White, rounded, with the light border of the kit's popups.
void applyCardLook(VXFlippedView *view);
// A centred, wrapping label in the kit's text colour (Medium for titles, Light otherwise).
QLabel *label(QWidget *parent, const QString &objectName, qreal size, bool medium);

} // namespace VXDevicePopUpParts
