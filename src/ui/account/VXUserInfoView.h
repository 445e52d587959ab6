#pragma once
// The account page of a signed-in user: the e-mail address signed in ("emailLabel"), change the
// password, or sign out. Outcomes are
// reported with the result toast.
#include "ui/kit/VXModel.h"
#include "ui/kit/popup/VXPopUpBaseView.h"

#include <QPointer>

class QLabel;
class VXLogoButton;
class VXTableView;
class VXUserModifyPwdCVModel;

class VXUserInfoViewModel : public VXModel
{
    Q_OBJECT
    Q_PROPERTY(QString eventName READ eventName WRITE setEventName)
    VX_MODEL_FIELD(QString, eventName, setEventName)
public:
    static QSharedPointer<VXUserInfoViewModel> eventName(const QString &eventName);
};

class VXUserInfoView : public VXPopUpBaseView
{
    Q_OBJECT
public:
    using VXPopUpBaseView::VXPopUpBaseView;
    void setupConfig() override;
    void updateModel(const QSharedPointer<QObject> &model) override;
    QSizeF viewSize() const override { return QSizeF(1000, 700); }

    QList<QSharedPointer<QObject>> &dataSource() { return m_dataSource; }

    QSharedPointer<VXUserInfoViewModel> model;

protected:
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    // Found by their object names, "customView" (the form) and "logoBtn".
    VXTableView *customView = nullptr;
    QPointer<VXLogoButton> logoBtn;
    QPointer<QLabel> emailLabel;
    void setTableViewDataSource();
    void listenEvent();
    void savePassword(const QSharedPointer<VXUserModifyPwdCVModel> &row);
    void logOut();

    QList<QSharedPointer<QObject>> m_dataSource;
};
