/*
 * A model supplies both texts and the event name, and the cell shows the texts and sends the
 * event. The cell reacts to the press itself, not to the release.
 */
#pragma once
// A section header of the account page with a title and a grey subtitle; a press anywhere on
// it sends its event.
#include "ui/kit/VXModel.h"
#include "ui/kit/table/VXTableCellView.h"

class QLabel;

class VXUserHeaderCVModel : public VXModel
{
    Q_OBJECT
    Q_PROPERTY(QString title READ title WRITE setTitle)
    Q_PROPERTY(QString subTitle READ subTitle WRITE setSubTitle)
    Q_PROPERTY(bool isSelected READ isSelected WRITE setIsSelected)
    Q_PROPERTY(QString eventName READ eventName WRITE setEventName)
    VX_MODEL_FIELD(QString, title, setTitle)
    VX_MODEL_FIELD(QString, subTitle, setSubTitle)
    VX_MODEL_FIELD(bool, isSelected, setIsSelected)
    VX_MODEL_FIELD(QString, eventName, setEventName)
public:
    static QSharedPointer<VXUserHeaderCVModel> title(const QString &title, const QString &subTitle, bool isSelected,
                                                     const QString &eventName);
};

class VXUserHeaderCV : public VXTableCellView
{
    Q_OBJECT
public:
    using VXTableCellView::VXTableCellView;
    void setupConfig() override;
    void setViewModel(const QSharedPointer<QObject> &model) override;
    // Fixed; both labels take the full height and centre their text in it.
    qreal getViewHeight() override { return 30; }
    // May be null: the labels are then empty and a press sends no event.
    QSharedPointer<VXUserHeaderCVModel> model;
    // Created in setupConfig as children of the cell; null before that.
    QLabel *titleLabel = nullptr;
    QLabel *subTitleLabel = nullptr;

protected:
    // Lets the base class handle the press first, then sends the event if the cell still exists.
    void mousePressEvent(QMouseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
};
