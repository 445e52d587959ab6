/*
 * Builds and lays out the header that the settings popups share. The label and the line below it
 * are made in the constructor but placed in resizeEvent; showActionKey changes only the text.
 */
#include "ui/settings/VXSettingTopView.h"

#include "model/VXActionKeys.h"
#include "ui/kit/cells/VXCellParts.h"
#include "ui/kit/style/VXColor.h"
#include "ui/kit/style/VXFont.h"

#include <QLabel>

VXSettingTopView::VXSettingTopView(QWidget *parent) : VXFlippedView(parent)
{
    m_actionName = VXCellParts::label(this, VXFont::STHeitiSCMedium(18), VXColor::appStyle_00B5CB(),
                                      Qt::AlignLeft | Qt::AlignVCenter);
    m_actionName->setObjectName(QStringLiteral("topViewActionName"));
    m_line = VXCellParts::underline(this);
}

VXSettingTopView *VXSettingTopView::addTo(VXFlippedView *popup)
{
    popup->setLayerCornerRadius(8);
    popup->setLayerBorderWidth(1);
    popup->setLayerBorderColor(VXColor::appStyle_D5D5D5());
    auto *top = new VXSettingTopView(popup);
    top->setObjectName(QStringLiteral("topView"));
    return top;
}

void VXSettingTopView::showActionKey(const QString &actionKey)
{
    m_actionName->setText(VXActionDisplayName(actionKey));
}

void VXSettingTopView::resizeEvent(QResizeEvent *event)
{
    VXFlippedView::resizeEvent(event);
    // The label keeps 20 pixels free on each side and ends one pixel above the bottom, where the
    // line lies. qMax stops the width from going negative in a header narrower than 40.
    m_actionName->setGeometry(20, 0, qMax(0, width() - 40), height() - 1);
    m_line->setGeometry(0, height() - 1, width(), 1);
}
