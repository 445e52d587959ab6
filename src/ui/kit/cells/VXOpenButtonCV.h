/*
 * Pairs a model holding a file-or-folder flag and an event name with the button row that sends
 * that event when clicked.
 */
#pragma once
// The "+" button that opens a file or folder panel; a click sends its event.
#include "ui/kit/VXModel.h"
#include "ui/kit/table/VXTableCellView.h"

class VXOpenButton;

class VXOpenButtonCVModel : public VXModel
{
    Q_OBJECT
    Q_PROPERTY(bool isOpenFile READ isOpenFile WRITE setIsOpenFile)
    Q_PROPERTY(QString eventName READ eventName WRITE setEventName)
    VX_MODEL_FIELD(bool, isOpenFile, setIsOpenFile)
    VX_MODEL_FIELD(QString, eventName, setEventName)
public:
    // The two-argument overload creates a model, while the getter of the same name takes none.
    static QSharedPointer<VXOpenButtonCVModel> isOpenFile(bool isOpenFile, const QString &eventName);
};

class VXOpenButtonCV : public VXTableCellView
{
    Q_OBJECT
public:
    using VXTableCellView::VXTableCellView;
    void setupConfig() override;
    void setViewModel(const QSharedPointer<QObject> &model) override;
    qreal getViewHeight() override { return 40; }
    void btnChick();
    QSharedPointer<VXOpenButtonCVModel> model;
    // Made in setupConfig and used unconditionally by setViewModel and resizeEvent, so setupConfig
    // has to come first.
    VXOpenButton *btn = nullptr;

protected:
    void resizeEvent(QResizeEvent *event) override;
};
