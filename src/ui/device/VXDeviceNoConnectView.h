#pragma once
// The notice that no supported mouse is connected, with a way to the Bluetooth settings and
// one to the pairing wizard.
#include "ui/kit/VXModel.h"
#include "ui/kit/popup/VXPopUpBaseView.h"

class QLabel;
class VXHalfRoundButton;

class VXDeviceNoConnectViewModel : public VXModel
{
    Q_OBJECT
    Q_PROPERTY(QString connectEvent READ connectEvent WRITE setConnectEvent)
    Q_PROPERTY(QString pairEvent READ pairEvent WRITE setPairEvent)
    VX_MODEL_FIELD(QString, connectEvent, setConnectEvent)
    VX_MODEL_FIELD(QString, pairEvent, setPairEvent)
public:
    static QSharedPointer<VXDeviceNoConnectViewModel> connectEvent(const QString &connectEvent,
                                                                   const QString &pairEvent);
};

class VXDeviceNoConnectView : public VXPopUpBaseView
{
    Q_OBJECT
public:
    using VXPopUpBaseView::VXPopUpBaseView;
    void setupConfig() override;
    void updateModel(const QSharedPointer<QObject> &model) override;
    QSizeF viewSize() const override { return QSizeF(440, 260); }
    QPointF popUpCenter() const override { return QPointF(500, 350); }

    void connectBtnChick();
    void pairBtnChick();

    QSharedPointer<VXDeviceNoConnectViewModel> model;

private:
    // Found by their object names from outside.
    QLabel *titleLabel = nullptr;
    QLabel *contentLabel = nullptr;
    VXHalfRoundButton *connectBtn = nullptr;
    VXHalfRoundButton *pairBtn = nullptr;
};
