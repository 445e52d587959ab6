/*
 * Dresses the inherited button with a pill focus ring and three "add" images, applied after the
 * base set-up so that they replace its look.
 */
#include "ui/kit/controls/VXOpenButton.h"

#include "ui/kit/style/VXFocusRing.h"

VXOpenButton::VXOpenButton(QWidget *parent) : VXButton(parent)
{
    setupConfig();
}

void VXOpenButton::setupConfig()
{
    VXButton::setupConfig();
    VXFocusRing::attach(this, VXFocusRing::kPill);
    setNImage(VXImage::named(QStringLiteral("btn_add")));
    setEImage(VXImage::named(QStringLiteral("btn_add_hl")));
    setHImage(VXImage::named(QStringLiteral("btn_add_s")));
}
