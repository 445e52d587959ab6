#pragma once
// The back arrow at the top of a form; a click sends its event.
#include "ui/kit/VXModel.h"
#include "ui/kit/table/VXTableCellView.h"

class VXButton;

class VXPopUpBackCVModel : public VXModel
{
    Q_OBJECT
    Q_PROPERTY(QString btnEvent READ btnEvent WRITE setBtnEvent)
    VX_MODEL_FIELD(QString, btnEvent, setBtnEvent)
public:
    static QSharedPointer<VXPopUpBackCVModel> btnEvent(const QString &btnEvent);
};

class VXPopUpBackCV : public VXTableCellView
{
    Q_OBJECT
public:
    using VXTableCellView::VXTableCellView;
    void setupConfig() override;
    QWidget *cancelControl() const override;
    void setViewModel(const QSharedPointer<QObject> &model) override;
    void btnChick();
    QSharedPointer<VXPopUpBackCVModel> model;
    VXButton *backBtn = nullptr;
};
