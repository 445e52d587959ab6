#pragma once
// A single-line entry without a frame (the form's split-line row beneath it draws the line);
// every change is written back into the model.
#include "ui/kit/VXModel.h"
#include "ui/kit/table/VXTableCellView.h"

class VXPopUpTF;

class VXPopUpTFCVModel : public VXModel
{
    Q_OBJECT
    Q_PROPERTY(QString defaultValue READ defaultValue WRITE setDefaultValue)
    Q_PROPERTY(QString placeholder READ placeholder WRITE setPlaceholder)
    VX_MODEL_FIELD(QString, defaultValue, setDefaultValue)
    VX_MODEL_FIELD(QString, placeholder, setPlaceholder)
public:
    static QSharedPointer<VXPopUpTFCVModel> defaultValue(const QString &defaultValue, const QString &placeholder);
};

class VXPopUpTFCV : public VXTableCellView
{
    Q_OBJECT
public:
    using VXTableCellView::VXTableCellView;
    void setupConfig() override;
    void setViewModel(const QSharedPointer<QObject> &model) override;
    qreal getViewHeight() override { return 36; }
    QSharedPointer<VXPopUpTFCVModel> model;
    VXPopUpTF *inputTf = nullptr;

protected:
    void resizeEvent(QResizeEvent *event) override;
};
