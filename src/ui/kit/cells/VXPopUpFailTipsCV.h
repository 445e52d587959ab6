#pragma once
// The error line under a form field.
#include "ui/kit/VXModel.h"
#include "ui/kit/table/VXTableCellView.h"

class QLabel;

class VXPopUpFailTipsCVModel : public VXModel
{
    Q_OBJECT
    Q_PROPERTY(QString title READ title WRITE setTitle)
    VX_MODEL_FIELD(QString, title, setTitle)
public:
    static QSharedPointer<VXPopUpFailTipsCVModel> title(const QString &title);
};

class VXPopUpFailTipsCV : public VXTableCellView
{
    Q_OBJECT
public:
    using VXTableCellView::VXTableCellView;
    void setupConfig() override;
    void setViewModel(const QSharedPointer<QObject> &model) override;
    qreal getViewHeight() override { return 16; }
    QSharedPointer<VXPopUpFailTipsCVModel> model;
    QLabel *tipsLabel = nullptr;

protected:
    void resizeEvent(QResizeEvent *event) override;
};
