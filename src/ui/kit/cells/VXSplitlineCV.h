/*
 * The model holds the padding, and the cell keeps one child line that it places again whenever the
 * model or the size changes.
 */
#pragma once
// A thin grey line across the form, inset by the padding on both sides.
#include "ui/kit/VXModel.h"
#include "ui/kit/table/VXTableCellView.h"

class VXSplitlineCVModel : public VXModel
{
    Q_OBJECT
    Q_PROPERTY(double padding READ padding WRITE setPadding)
    VX_MODEL_FIELD(double, padding, setPadding)
public:
    static QSharedPointer<VXSplitlineCVModel> padding(double padding);
};

class VXSplitlineCV : public VXTableCellView
{
    Q_OBJECT
public:
    using VXTableCellView::VXTableCellView;
    void setupConfig() override;
    void setViewModel(const QSharedPointer<QObject> &model) override;
    qreal getViewHeight() override { return 1; }
    QSharedPointer<VXSplitlineCVModel> model;
    // Null until setupConfig; layoutLine checks for this and returns.
    VXFlippedView *line = nullptr;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    // Treats a missing model as a padding of 0.
    void layoutLine();
};
