/*
 * Pairs a caption and event name with the row that offers them as a link-like button.
 */
#pragma once
// A right-aligned help link under a form ("Forgot password?"); a click sends its event.
#include "ui/kit/VXModel.h"
#include "ui/kit/table/VXTableCellView.h"

class VXButton;

class VXPopUpHelpCVModel : public VXModel
{
    Q_OBJECT
    Q_PROPERTY(QString btnName READ btnName WRITE setBtnName)
    Q_PROPERTY(QString btnEvent READ btnEvent WRITE setBtnEvent)
    VX_MODEL_FIELD(QString, btnName, setBtnName)
    VX_MODEL_FIELD(QString, btnEvent, setBtnEvent)
public:
    // Takes both fields at once; the getter btnName() has no arguments.
    static QSharedPointer<VXPopUpHelpCVModel> btnName(const QString &btnName, const QString &btnEvent);
};

class VXPopUpHelpCV : public VXTableCellView
{
    Q_OBJECT
public:
    using VXTableCellView::VXTableCellView;
    void setupConfig() override;
    void setViewModel(const QSharedPointer<QObject> &model) override;
    // Runs on the button's clicked signal and passes the model's event name to the base class.
    void btnChick();
    QSharedPointer<VXPopUpHelpCVModel> model;
    // Exists once setupConfig has run, which setViewModel and resizeEvent rely on.
    VXButton *helpBtn = nullptr;

protected:
    void resizeEvent(QResizeEvent *event) override;
};
