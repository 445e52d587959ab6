#pragma once
// A rounded input box; getting the focus and every change send its event with the text. A
// placeholder longer than the field is shown whole on two lines ("placeholderLabel") while the
// field is empty, instead of being cut.
#include "ui/kit/VXModel.h"
#include "ui/kit/table/VXTableCellView.h"

class QLabel;
class VXTextField;

class VXTextFieldCVModel : public VXModel
{
    Q_OBJECT
    Q_PROPERTY(QString defaultValue READ defaultValue WRITE setDefaultValue)
    Q_PROPERTY(QString placeholder READ placeholder WRITE setPlaceholder)
    Q_PROPERTY(QString eventName READ eventName WRITE setEventName)
    VX_MODEL_FIELD(QString, defaultValue, setDefaultValue)
    VX_MODEL_FIELD(QString, placeholder, setPlaceholder)
    VX_MODEL_FIELD(QString, eventName, setEventName)
public:
    static QSharedPointer<VXTextFieldCVModel> defaultValue(const QString &defaultValue, const QString &placeholder,
                                                           const QString &eventName);
};

class VXTextFieldCV : public VXTableCellView
{
    Q_OBJECT
public:
    using VXTableCellView::VXTableCellView;
    void setupConfig() override;
    void setViewModel(const QSharedPointer<QObject> &model) override;
    qreal getViewHeight() override { return 42; }
    QSharedPointer<VXTextFieldCVModel> model;
    VXFlippedView *contentView = nullptr;
    VXTextField *inputTf = nullptr;
    QLabel *placeholderLabel = nullptr;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void sendText();
    void updatePlaceholder();
};
