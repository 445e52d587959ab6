/*
 * Builds a notice of fixed size whose two buttons become named events. setupConfig places the
 * parts once, and updateModel stores the model holding the names. A click reads its name from the
 * model at that moment and performs it; the view neither closes itself nor acts on the choice,
 * which is left to the listeners of those names.
 */
#include "ui/device/VXDeviceNoConnectView.h"

#include "ui/device/VXDevicePopUpParts.h"
#include "ui/kit/controls/VXHalfRoundButton.h"
#include "util/VXTexts.h"

#include <QLabel>

QSharedPointer<VXDeviceNoConnectViewModel> VXDeviceNoConnectViewModel::connectEvent(const QString &connectEvent,
                                                                                    const QString &pairEvent)
{
    auto m = QSharedPointer<VXDeviceNoConnectViewModel>::create();
    m->setConnectEvent(connectEvent);
    m->setPairEvent(pairEvent);
    return m;
}

void VXDeviceNoConnectView::setupConfig()
{
    VXPopUpBaseView::setupConfig();
    VXDevicePopUpParts::applyCardLook(this);
    titleLabel = VXDevicePopUpParts::label(this, QStringLiteral("titleLabel"), 22, true);
    titleLabel->setGeometry(20, 40, 400, 60);
    titleLabel->setText(VXText::noDeviceIsRecognized());
    contentLabel = VXDevicePopUpParts::label(this, QStringLiteral("contentLabel"), 16, false);
    contentLabel->setGeometry(20, 104, 400, 50);
    contentLabel->setText(VXText::makeSureThatTheDeviceIs());

    // Two pills side by side under the message.
    const int w = 150, h = 36, gap = 24, y = 184;
    // Centres the pair: (440 - 300 - 24) / 2 = 58, so the pills span 58 to 208 and 232 to 382. The
    // 440 repeats the width in viewSize() and has to change with it.
    const int x = (440 - 2 * w - gap) / 2;
    connectBtn = new VXHalfRoundButton(VXText::connectDevices(), this);
    connectBtn->setObjectName(QStringLiteral("connectBtn"));
    connectBtn->setGeometry(x, y, w, h);
    pairBtn = new VXHalfRoundButton(VXText::pair(), this);
    pairBtn->setObjectName(QStringLiteral("pairBtn"));
    pairBtn->setGeometry(x + w + gap, y, w, h);
    connect(connectBtn, &QAbstractButton::clicked, this, [this] { connectBtnChick(); });
    connect(pairBtn, &QAbstractButton::clicked, this, [this] { pairBtnChick(); });
}

void VXDeviceNoConnectView::updateModel(const QSharedPointer<QObject> &model)
{
    VXPopUpBaseView::updateModel(model);
    // A model of another type leaves this null, and both click handlers then do nothing.
    this->model = qSharedPointerObjectCast<VXDeviceNoConnectViewModel>(model);
}

void VXDeviceNoConnectView::connectBtnChick()
{
    if (model)
        performEventWithName(model->connectEvent());
}

void VXDeviceNoConnectView::pairBtnChick()
{
    if (model)
        performEventWithName(model->pairEvent());
}
