/*
 * Adds border and background colours to the base button's looks. Each look setter hands its text
 * colour to the base, which switches it, while statusDidChange applies the matching border and
 * background; both follow the same statuses, so a look changes as a whole.
 */
#include "ui/kit/controls/VXHalfRoundButton.h"

#include "ui/kit/style/VXColor.h"
#include "ui/kit/style/VXFocusRing.h"
#include "ui/kit/style/VXFont.h"

#include <QEvent>

VXHalfRoundButton::VXHalfRoundButton(QWidget *parent) : VXButton(parent)
{
    // The base constructor ran only VXButton's set-up, so the pill's own is run here.
    setupConfig();
}

VXHalfRoundButton::VXHalfRoundButton(const QString &title, QWidget *parent) : VXButton(title, parent)
{
    setupConfig();
}

void VXHalfRoundButton::setupConfig()
{
    VXButton::setupConfig();
    VXFocusRing::attach(this, VXFocusRing::kPill);
    setLayerBorderWidth(1);
    setLayerBorderColor(VXColor::appStyle_9E9C9D());
    setLayerCornerRadius(height() / 2.0);
    setTitleFont(VXFont::STHeitiSCLight(14));
    // Defaults fill only the looks still unset, so running set-up again keeps colours a caller
    // chose.
    if (!m_nColor)
        setNColor({VXColor::appStyle_030406(), VXColor::appStyle_9E9C9D(), VXColor::clear()});
    if (!m_eColor)
        setEColor({VXColor::appStyle_00B5CB(), VXColor::appStyle_000000(1), VXColor::clear()});
    if (!m_hColor)
        setHColor({VXColor::appStyle_00B5CB(), VXColor::appStyle_00B5CB(), VXColor::clear()});
}

void VXHalfRoundButton::setNColor(const VXHalfRoundColor &color)
{
    m_nColor = color;
    setNTextColor(color.textColor);
    // A disabled button keeps its grey border; changeEvent applies the stored look once it is
    // enabled.
    if (isEnabled())
        applyLook(color);
}

void VXHalfRoundButton::setEColor(const VXHalfRoundColor &color)
{
    m_eColor = color;
    setETextColor(color.textColor);
}

void VXHalfRoundButton::setHColor(const VXHalfRoundColor &color)
{
    m_hColor = color;
    setHTextColor(color.textColor);
}

void VXHalfRoundButton::applyLook(const VXHalfRoundColor &look)
{
    setLayerBorderColor(look.borderColor);
    setLayerBackgroundColor(look.bgColor);
}

void VXHalfRoundButton::statusDidChange(unsigned status)
{
    switch (status) {
    case 0:
        applyLook(eColor());
        break;
    case 2:
        applyLook(hColor());
        break;
    default:
        applyLook(nColor());
        break;
    }
}

void VXHalfRoundButton::changeEvent(QEvent *event)
{
    VXButton::changeEvent(event);
    if (event->type() == QEvent::EnabledChange) {
        // The base reports no status when the enabled state changes, so border and background are
        // refreshed here.
        applyLook(nColor());
        setLayerBorderColor(isEnabled() ? nColor().borderColor : VXColor::appStyle_D1D1D1());
    }
}

void VXHalfRoundButton::resizeEvent(QResizeEvent *event)
{
    VXButton::resizeEvent(event);
    // A pill at every height (the radius was half the height at set-up).
    setLayerCornerRadius(height() / 2.0);
}
