/*
 * Declares a popup view of fixed size and the model that carries its texts and event names. The
 * caller fills the model through its static factory and hands it to updateModel, which keeps a
 * shared reference for the button clicks to come.
 */
#pragma once
// The confirmation popup: a title, a message and two buttons, each passing its own event to
// the caller.
#include "ui/kit/VXModel.h"
#include "ui/kit/popup/VXPopUpBaseView.h"

class VXTableView;

class VXTitleContentTwoBtnViewModel : public VXModel
{
    Q_OBJECT
    Q_PROPERTY(QString title READ title WRITE setTitle)
    Q_PROPERTY(QString content READ content WRITE setContent)
    Q_PROPERTY(QString lBtnName READ lBtnName WRITE setLBtnName)
    Q_PROPERTY(QString rBtnName READ rBtnName WRITE setRBtnName)
    Q_PROPERTY(QString lBtnEvent READ lBtnEvent WRITE setLBtnEvent)
    Q_PROPERTY(QString rBtnEvent READ rBtnEvent WRITE setRBtnEvent)
    VX_MODEL_FIELD(QString, title, setTitle)
    VX_MODEL_FIELD(QString, content, setContent)
    VX_MODEL_FIELD(QString, lBtnName, setLBtnName)
    VX_MODEL_FIELD(QString, rBtnName, setRBtnName)
    VX_MODEL_FIELD(QString, lBtnEvent, setLBtnEvent)
    VX_MODEL_FIELD(QString, rBtnEvent, setRBtnEvent)
public:
    static QSharedPointer<VXTitleContentTwoBtnViewModel> title(const QString &title, const QString &content,
                                                               const QString &lBtnName, const QString &rBtnName,
                                                               const QString &lBtnEvent, const QString &rBtnEvent);
};

class VXTitleContentTwoBtnView : public VXPopUpBaseView
{
    Q_OBJECT
public:
    using VXPopUpBaseView::VXPopUpBaseView;
    void setupConfig() override;
    void updateModel(const QSharedPointer<QObject> &model) override;
    QSizeF viewSize() const override { return QSizeF(400, 232); }
    // Taken as the middle of a 400 x 232 view, this puts the edges at x 300 and 700 and at y 234
    // and 466.
    QPointF popUpCenter() const override { return QPointF(500, 350); }

    // Null until updateModel gets a model of this class; the button listeners check it before they
    // pass an event.
    QSharedPointer<VXTitleContentTwoBtnViewModel> model;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    // Null until setupConfig creates it.
    VXTableView *customView = nullptr;
};
