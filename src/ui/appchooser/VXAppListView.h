#pragma once
// The chooser's list, under the chooser: all applications and each application with a mapping
// of its own (icon, name, "Not installed here" where it is missing), then "Add an
// application…" and, with an application selected, "Remove this application's mapping".
// Choosing a row passes its key (a record name, or the model's add or remove event).
#include "ui/appchooser/VXAppRowButton.h"
#include "ui/kit/VXModel.h"
#include "ui/kit/popup/VXPopUpBaseView.h"

#include <QPointer>

class VXAppRowList;

class VXAppListViewModel : public VXModel
{
    Q_OBJECT
    Q_PROPERTY(QString chooseEvent READ chooseEvent WRITE setChooseEvent)
    Q_PROPERTY(QString addEvent READ addEvent WRITE setAddEvent)
    Q_PROPERTY(QString removeEvent READ removeEvent WRITE setRemoveEvent)
    Q_PROPERTY(QString closeEvent READ closeEvent WRITE setCloseEvent)
    Q_PROPERTY(bool canRemove READ canRemove WRITE setCanRemove)
    Q_PROPERTY(QPointF positioning READ positioning WRITE setPositioning)
    VX_MODEL_FIELD(QString, chooseEvent, setChooseEvent)
    VX_MODEL_FIELD(QString, addEvent, setAddEvent)
    VX_MODEL_FIELD(QString, removeEvent, setRemoveEvent)
    VX_MODEL_FIELD(QString, closeEvent, setCloseEvent)
    VX_MODEL_FIELD(bool, canRemove, setCanRemove)
    VX_MODEL_FIELD(QPointF, positioning, setPositioning)
public:
    QList<VXAppRowItem> rows;
};

class VXAppListView : public VXPopUpBaseView
{
    Q_OBJECT
public:
    using VXPopUpBaseView::VXPopUpBaseView;
    void setupConfig() override;
    void updateModel(const QSharedPointer<QObject> &model) override;
    QSizeF viewSize() const override;
    QPointF popUpPositioning() const override;

    // Rows shown at most before the list scrolls.
    static constexpr int kMaxRows = 8;
    static constexpr int kWidth = 320;

    QSharedPointer<VXAppListViewModel> model;
    QPointer<VXAppRowList> appList;
    QPointer<VXAppRowButton> addAppBtn;
    QPointer<VXAppRowButton> removeAppBtn;
    QPointer<QWidget> appListSeparator;

protected:
    void resizeEvent(QResizeEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    int listHeight() const;
};
