#pragma once
// The error line under a form field.
#include "ui/kit/VXModel.h"
#include "ui/kit/controls/VXAccessible.h"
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

// An error line of a form: an alert for screen readers, announced when its text changes.
class VXPopUpFailTipsCV : public VXTableCellView, public VXAccessibleControl
{
    Q_OBJECT
public:
    QAccessible::Role vxAccessibleRole() const override { return QAccessible::AlertMessage; }
    void vxAccessibleActivate() override {}
    using VXTableCellView::VXTableCellView;
    void setupConfig() override;
    void setViewModel(const QSharedPointer<QObject> &model) override;
    qreal getViewHeight() override { return 16; }
    QSharedPointer<VXPopUpFailTipsCVModel> model;
    QLabel *tipsLabel = nullptr;

protected:
    void resizeEvent(QResizeEvent *event) override;
};
