/*
 * The cell draws nothing and has no children: its whole effect is the height it reports.
 */
#pragma once
// Empty space of a given height between form rows.
#include "ui/kit/VXModel.h"
#include "ui/kit/table/VXTableCellView.h"

class VXSpaceCVModel : public VXModel
{
    Q_OBJECT
    Q_PROPERTY(double height READ height WRITE setHeight)
    VX_MODEL_FIELD(double, height, setHeight)
public:
    static QSharedPointer<VXSpaceCVModel> height(double height);
};

class VXSpaceCV : public VXTableCellView
{
    Q_OBJECT
public:
    using VXTableCellView::VXTableCellView;
    void setViewModel(const QSharedPointer<QObject> &model) override;
    // Taken from the current model, so it can differ after each setViewModel.
    qreal getViewHeight() override;
    QSharedPointer<VXSpaceCVModel> model;
};
