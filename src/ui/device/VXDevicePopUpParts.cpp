/*
 * Gives the device popups one common card style and one way to make labels.
 */
#include "ui/device/VXDevicePopUpParts.h"

#include "ui/kit/controls/VXFlippedView.h"
#include "ui/kit/style/VXColor.h"
#include "ui/kit/style/VXFont.h"

#include <QLabel>

namespace VXDevicePopUpParts {

void applyCardLook(VXFlippedView *view)
{
    view->setLayerBackgroundColor(VXColor::appStyle_FFFFFF(1));
    view->setLayerCornerRadius(8);
    view->setLayerBorderWidth(1);
    view->setLayerBorderColor(VXColor::appStyle_D5D5D5());
}

QLabel *label(QWidget *parent, const QString &objectName, qreal size, bool medium)
{
    auto *l = new QLabel(parent);
    l->setObjectName(objectName);
    l->setFont(medium ? VXFont::STHeitiSCMedium(size) : VXFont::STHeitiSCLight(size));
    // Without this QLabel guesses the format, and text that looks like markup would be rendered
    // instead of shown as written.
    l->setTextFormat(Qt::PlainText);
    l->setAlignment(Qt::AlignCenter);
    l->setWordWrap(true);
    // Changes a copy, so the label's other palette colours stay as they were.
    QPalette p = l->palette();
    p.setColor(QPalette::WindowText, VXColor::appStyle_030406());
    l->setPalette(p);
    return l;
}

} // namespace VXDevicePopUpParts
