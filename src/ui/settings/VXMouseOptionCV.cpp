/*
 * Draws one selectable function row and reports its choice. setupConfig creates the three child
 * widgets, setViewModel fills and colours them from the model, and resizeEvent places them by
 * fixed offsets. The model carries the event name that didSelect sends, so the row itself knows
 * nothing of what the choice causes.
 */
#include "ui/settings/VXMouseOptionCV.h"

#include "model/VXActionKeys.h"
#include "ui/kit/cells/VXCellParts.h"
#include "ui/kit/controls/VXImageView.h"
#include "ui/kit/style/VXColor.h"
#include "ui/kit/style/VXFont.h"

#include <QLabel>

QSharedPointer<VXMouseOptionCVModel> VXMouseOptionCVModel::isSelected(bool isSelected, bool isMouseEntered,
                                                                      const QString &eventName,
                                                                      const QString &actionKey,
                                                                      const Rows &subOptions, const QString &comment)
{
    auto m = QSharedPointer<VXMouseOptionCVModel>::create();
    m->setIsSelected(isSelected);
    m->setIsMouseEntered(isMouseEntered);
    m->setEventName(eventName);
    m->setActionKey(actionKey);
    m->setSubOptions(subOptions);
    m->setComment(comment);
    return m;
}

void VXMouseOptionCV::setupConfig()
{
    selectImageView = new VXImageView(this);
    selectImageView->setObjectName(QStringLiteral("optionSelectMark"));
    // The pictures let mouse events through to the row beneath, so a click on the mark or the
    // arrow counts as a click on the row.
    selectImageView->setAttribute(Qt::WA_TransparentForMouseEvents);
    titleLabel = VXCellParts::label(this, VXFont::STHeitiSCLight(14), VXColor::appStyle_020305(),
                                    Qt::AlignLeft | Qt::AlignVCenter);
    titleLabel->setObjectName(QStringLiteral("optionTitle"));
    moreImageView = new VXImageView(this);
    moreImageView->setObjectName(QStringLiteral("optionMore"));
    moreImageView->setAttribute(Qt::WA_TransparentForMouseEvents);
}

void VXMouseOptionCV::setViewModel(const QSharedPointer<QObject> &model)
{
    VXTableCellView::setViewModel(model);
    this->model = VXModelAs<VXMouseOptionCVModel>(model);
    const auto m = this->model;
    // Without an option model the widgets keep their former content, and didSelect and isChosenRow
    // treat the row as neither choosable nor chosen.
    if (!m)
        return;
    const bool selected = m->isSelected();
    const bool entered = m->isMouseEntered();
    titleLabel->setText(VXActionDisplayName(m->actionKey()));
    VXCellParts::setLabelColor(titleLabel, selected || entered ? VXColor::appStyle_00B5CB() : VXColor::appStyle_020305());
    selectImageView->setImageName(selected ? QStringLiteral("btn_select_s") : QStringLiteral("btn_select"));
    // The mark shows on the current row and on the one under the pointer, while the arrow below
    // depends on the details alone.
    selectImageView->setVisible(selected || entered);
    moreImageView->setImageName(selected ? QStringLiteral("icon_more_hl") : QStringLiteral("icon_more"));
    moreImageView->setVisible(m->hasSubOptions());
    setLayerBackgroundColor(selected ? VXColor::appStyle_F3F3F3() : VXColor::clear());
}

void VXMouseOptionCV::didSelect()
{
    // The current function is chosen already: nothing to store, nothing to tell.
    if (model && !model->isSelected())
        performCellViewEventWithName(model->eventName());
}

void VXMouseOptionCV::resizeEvent(QResizeEvent *event)
{
    VXTableCellView::resizeEvent(event);
    const int h = height();
    // Centred vertically: in a row 40 high the mark starts at (40 - 18) / 2 = 11.
    selectImageView->setGeometry(20, (h - 18) / 2, 18, 18);
    moreImageView->setGeometry(width() - 16 - 20, (h - 16) / 2, 16, 16);
    // The 44 kept free on the right hold the arrow (16), its margin (20) and a gap of 8. In a row
    // 300 wide the title spans 50 to 256 and the arrow starts at 264. qMax keeps the width from
    // going negative in a very narrow row.
    titleLabel->setGeometry(50, 0, qMax(0, width() - 50 - 44), h);
}
