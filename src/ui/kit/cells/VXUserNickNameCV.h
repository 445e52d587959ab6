/*
 * Pairs a model holding a name, a placeholder and an event name with the table cell that displays
 * it; the cell plugs into the table through the overridden set-up, model and height methods.
 */
#pragma once
// The nickname entry of the account page with its save button.
#include "ui/kit/VXModel.h"
#include "ui/kit/table/VXTableCellView.h"

class VXHalfRoundButton;
class VXTextField;

class VXUserNickNameCVModel : public VXModel
{
    Q_OBJECT
    Q_PROPERTY(QString nickName READ nickName WRITE setNickName)
    Q_PROPERTY(QString placeholder READ placeholder WRITE setPlaceholder)
    Q_PROPERTY(QString eventName READ eventName WRITE setEventName)
    VX_MODEL_FIELD(QString, nickName, setNickName)
    VX_MODEL_FIELD(QString, placeholder, setPlaceholder)
    VX_MODEL_FIELD(QString, eventName, setEventName)
public:
    static QSharedPointer<VXUserNickNameCVModel> nickName(const QString &nickName, const QString &placeholder,
                                                          const QString &eventName);
};

class VXUserNickNameCV : public VXTableCellView
{
    Q_OBJECT
public:
    using VXTableCellView::VXTableCellView;
    void setupConfig() override;
    void setViewModel(const QSharedPointer<QObject> &model) override;
    // The height is fixed, whatever the model holds.
    qreal getViewHeight() override { return 52; }
    void saveBtnChick();
    // Shared ownership keeps the model alive for as long as the cell refers to it.
    QSharedPointer<VXUserNickNameCVModel> model;
    // The child pointers start null, so code that can run before they are assigned has to check
    // them.
    VXFlippedView *contentView = nullptr;
    VXTextField *inputTf = nullptr;
    VXHalfRoundButton *saveBtn = nullptr;

protected:
    void resizeEvent(QResizeEvent *event) override;
};
