/*
 * Builds the welcome popup's card: the base class sets up first, then the card look and one bold
 * text label are added on top.
 */
#include "ui/device/VXWelcomeView.h"

#include "ui/device/VXDevicePopUpParts.h"
#include "util/VXTexts.h"

#include <QLabel>

void VXWelcomeView::setupConfig()
{
    VXPopUpBaseView::setupConfig();
    VXDevicePopUpParts::applyCardLook(this);
    titleLabel = VXDevicePopUpParts::label(this, QStringLiteral("titleLabel"), 22, true);
    titleLabel->setGeometry(20, 0, 360, 150);
    titleLabel->setText(VXText::welcomeToUseVexloDriver());
}
