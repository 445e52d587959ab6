#pragma once
// The short-lived toast with a success or failure icon and one line of text.
#include "ui/kit/VXModel.h"
#include "ui/kit/controls/VXAccessible.h"
#include "ui/kit/popup/VXPopUpBaseView.h"

class QLabel;
class VXImageView;

class VXPopUpResultViewModel : public VXModel
{
    Q_OBJECT
    Q_PROPERTY(bool isSuccess READ isSuccess WRITE setIsSuccess)
    Q_PROPERTY(QString content READ content WRITE setContent)
    VX_MODEL_FIELD(bool, isSuccess, setIsSuccess)
    VX_MODEL_FIELD(QString, content, setContent)
public:
    static QSharedPointer<VXPopUpResultViewModel> isSuccess(bool isSuccess, const QString &content);
};

// Screen readers get it as an alert named by its text, announced when it shows.
class VXPopUpResultView : public VXPopUpBaseView, public VXAccessibleControl
{
    Q_OBJECT
public:
    QAccessible::Role vxAccessibleRole() const override { return QAccessible::AlertMessage; }
    void vxAccessibleActivate() override {}
    bool takesFocus() const override { return false; }
    using VXPopUpBaseView::VXPopUpBaseView;
    void setupConfig() override;
    void updateModel(const QSharedPointer<QObject> &model) override;
    // Width: the content's one-line width + 59 + 15; height 60.
    QSizeF viewSize() const override;
    QPointF popUpCenter() const override { return QPointF(500, 72); }
    // The content's width as the toast measures it.
    static qreal contentWidth(const QString &content);
    // The toast's size for a content of that width.
    static QSizeF viewSizeForContentWidth(qreal width) { return QSizeF(width + 59 + 15, 60); }

    QSharedPointer<VXPopUpResultViewModel> model;
    VXImageView *imageV = nullptr;
    QLabel *contentLabel = nullptr;

protected:
    void resizeEvent(QResizeEvent *event) override;
};
