/*
 * Shows a paragraph with the model's own font size, colour and side padding, and reports the
 * height it needs. Setting a model fills the label and lays it out; the height is then measured
 * with the same font and padding.
 */
#include "ui/kit/cells/VXPopUpDetailCV.h"

#include "ui/kit/cells/VXCellParts.h"
#include "ui/kit/style/VXFont.h"
#include "util/VXStringExt.h"

#include <QLabel>

#include <cmath>

QSharedPointer<VXPopUpDetailCVModel> VXPopUpDetailCVModel::padding(double padding, const QString &detail,
                                                                   double fontSize, const QColor &fontColor)
{
    auto m = QSharedPointer<VXPopUpDetailCVModel>::create();
    m->setPadding(padding);
    m->setDetail(detail);
    m->setFontSize(fontSize);
    m->setFontColor(fontColor);
    return m;
}

// Creates the label on first use, as this cell has no setupConfig of its own to do it.
QLabel *VXPopUpDetailCV::label()
{
    if (!m_label) {
        // Font and colour are placeholders until setViewModel applies the model's.
        m_label = VXCellParts::label(this, VXFont::STHeitiSCLight(14), QColor(), Qt::AlignLeft | Qt::AlignTop);
        m_label->setWordWrap(true);
    }
    return m_label;
}

void VXPopUpDetailCV::setViewModel(const QSharedPointer<QObject> &model)
{
    VXTableCellView::setViewModel(model);
    this->model = VXModelAs<VXPopUpDetailCVModel>(model);
    if (!this->model)
        return;
    label()->setText(this->model->detail());
    label()->setFont(VXFont::STHeitiSCLight(this->model->fontSize()));
    VXCellParts::setLabelColor(label(), this->model->fontColor());
    // A new model may bring another padding without any resize, so the label is placed again here.
    layoutLabel();
}

qreal VXPopUpDetailCV::getViewHeight()
{
    if (!model || label()->text().isEmpty())
        return 20;
    // A 400 wide cell with padding 30 wraps at 340; the floor of 1 keeps the width positive in a
    // narrow cell.
    const qreal w = qMax<qreal>(1, width() - 2 * model->padding());
    // Rounded up so that a fraction of a pixel is not cut from the last line.
    return std::ceil(VXStringExt::sizeWithMaxW(model->detail(), w, label()->font()).height());
}

void VXPopUpDetailCV::resizeEvent(QResizeEvent *event)
{
    VXTableCellView::resizeEvent(event);
    layoutLabel();
}

void VXPopUpDetailCV::layoutLabel()
{
    // Tests the field and not label(), so a resize doesn't create the label.
    if (!m_label)
        return;
    const int p = model ? int(std::lround(model->padding())) : 0;
    m_label->setGeometry(p, 0, qMax(0, width() - 2 * p), height());
}
