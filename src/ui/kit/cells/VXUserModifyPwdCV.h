#pragma once
// The password change of the account page: old password, new password twice, and a save
// button that is enabled only while all three are filled in.
#include "ui/kit/VXModel.h"
#include "ui/kit/table/VXTableCellView.h"

class VXHalfRoundButton;
class VXSecureTextField;

class VXUserModifyPwdCVModel : public VXModel
{
    Q_OBJECT
    Q_CLASSINFO("secretFields", "oldPwd,nPwd,reNPwd")
    Q_PROPERTY(QString oldPwd READ oldPwd WRITE setOldPwd)
    Q_PROPERTY(QString nPwd READ nPwd WRITE setNPwd)
    Q_PROPERTY(QString reNPwd READ reNPwd WRITE setReNPwd)
    Q_PROPERTY(QString eventName READ eventName WRITE setEventName)
    VX_MODEL_FIELD(QString, oldPwd, setOldPwd)
    VX_MODEL_FIELD(QString, nPwd, setNPwd)
    VX_MODEL_FIELD(QString, reNPwd, setReNPwd)
    VX_MODEL_FIELD(QString, eventName, setEventName)
public:
    static QSharedPointer<VXUserModifyPwdCVModel> oldPwd(const QString &oldPwd, const QString &nPwd,
                                                         const QString &reNPwd, const QString &eventName);
};

class VXUserModifyPwdCV : public VXTableCellView
{
    Q_OBJECT
public:
    using VXTableCellView::VXTableCellView;
    void setupConfig() override;
    QWidget *submitControl() const override;
    void setViewModel(const QSharedPointer<QObject> &model) override;
    qreal getViewHeight() override { return 131; }
    // The width of the entries' column.
    static constexpr int kFieldWidth = 360;
    void saveBtnChick();
    // While the change is on its way: the save button says "Sending…" and waits.
    void setSending(bool sending);
    bool isSending() const { return m_sending; }
    QSharedPointer<VXUserModifyPwdCVModel> model;
    VXSecureTextField *oldPwdTF = nullptr;
    VXSecureTextField *nPwdTF = nullptr;
    VXSecureTextField *reNPwdTF = nullptr;
    VXHalfRoundButton *saveBtn = nullptr;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void updateSaveEnabled();
    VXFlippedView *m_lines[3] = {nullptr, nullptr, nullptr};
    bool m_sending = false;
};
