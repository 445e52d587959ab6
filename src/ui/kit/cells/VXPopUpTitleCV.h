/*
 * Pairs a model holding the title text with a cell that copies this text into its label when the
 * model is set.
 */
#pragma once
// The centred title of a popup form.
#include "ui/kit/VXModel.h"
#include "ui/kit/table/VXTableCellView.h"

class QLabel;

class VXPopUpTitleCVModel : public VXModel
{
    Q_OBJECT
    Q_PROPERTY(QString title READ title WRITE setTitle)
    VX_MODEL_FIELD(QString, title, setTitle)
public:
    static QSharedPointer<VXPopUpTitleCVModel> title(const QString &title);
};

class VXPopUpTitleCV : public VXTableCellView
{
    Q_OBJECT
public:
    using VXTableCellView::VXTableCellView;
    void setupConfig() override;
    void setViewModel(const QSharedPointer<QObject> &model) override;
    qreal getViewHeight() override { return 20; }
    QSharedPointer<VXPopUpTitleCVModel> model;
    // Null until setupConfig has run; setViewModel and resizeEvent use it without a check.
    QLabel *titleLabel = nullptr;

protected:
    void resizeEvent(QResizeEvent *event) override;
};
