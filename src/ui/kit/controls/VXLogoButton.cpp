/*
 * Builds a 24 by 24 arrow image once and swaps it as the inherited pointer tracking reports
 * statuses; the constructor runs the set-up, since the status handler uses the image without a
 * null check.
 */
#include "ui/kit/controls/VXLogoButton.h"

#include "ui/kit/controls/VXImageView.h"
#include "ui/kit/style/VXFocusRing.h"
#include "util/VXAccessTexts.h"

VXLogoButton::VXLogoButton(QWidget *parent) : VXTrackView(parent)
{
    setupConfig();
}

QString VXLogoButton::vxAccessibleText() const
{
    return VXText::closePopUp();
}

void VXLogoButton::setupConfig()
{
    VXFocusRing::attach(this, VXFocusRing::kPill);
    if (!m_logoImageV) {
        m_logoImageV = new VXImageView(this);
        m_logoImageV->setGeometry(0, 0, 24, 24);
        m_logoImageV->setImageName(QStringLiteral("btn_back"));
    }
}

void VXLogoButton::statusDidChange(unsigned status)
{
    // Statuses 1 (left) and 3 (released) both fall to the plain arrow.
    const char *name = status == 0 ? "btn_back_hl" : status == 2 ? "btn_back_s" : "btn_back";
    m_logoImageV->setImageName(QString::fromLatin1(name));
}
