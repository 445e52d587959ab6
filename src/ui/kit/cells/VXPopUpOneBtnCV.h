/*
 * Pairs a button's caption, event, width and enabled state with the row that shows it. The row
 * copies these into its button in setViewModel, so later changes to the model's caption, width or
 * state need another call to be sure to show.
 */
#pragma once
// One centred pill button; a click sends its event.
#include "ui/kit/VXModel.h"
#include "ui/kit/table/VXTableCellView.h"

class VXHalfRoundButton;

// Fields start zeroed, so a model made without the factory is disabled until setEnabled(true).
class VXPopUpOneBtnCVModel : public VXModel
{
    Q_OBJECT
    Q_PROPERTY(QString btnName READ btnName WRITE setBtnName)
    Q_PROPERTY(QString btnEvent READ btnEvent WRITE setBtnEvent)
    Q_PROPERTY(double btnWidth READ btnWidth WRITE setBtnWidth)
    Q_PROPERTY(bool enabled READ enabled WRITE setEnabled)
    VX_MODEL_FIELD(QString, btnName, setBtnName)
    VX_MODEL_FIELD(QString, btnEvent, setBtnEvent)
    VX_MODEL_FIELD(double, btnWidth, setBtnWidth)
    VX_MODEL_FIELD(bool, enabled, setEnabled)
public:
    // A btnWidth of 0 asks for the default width.
    static QSharedPointer<VXPopUpOneBtnCVModel> btnName(const QString &btnName, const QString &btnEvent,
                                                        double btnWidth, bool enabled);
};

class VXPopUpOneBtnCV : public VXTableCellView
{
    Q_OBJECT
public:
    using VXTableCellView::VXTableCellView;
    void setupConfig() override;
    QWidget *submitControl() const override;
    void setViewModel(const QSharedPointer<QObject> &model) override;
    // Leaves 2 pixels above and below the 36 high button.
    qreal getViewHeight() override { return 40; }
    void btnChick();
    QSharedPointer<VXPopUpOneBtnCVModel> model;
    VXHalfRoundButton *btn = nullptr;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    // Depends on both the model's width and the cell's size, so setViewModel and resizeEvent each
    // call it.
    void layoutButton();
};
