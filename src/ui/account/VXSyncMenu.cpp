#include "ui/account/VXSyncMenu.h"

#include "ui/kit/controls/VXHalfRoundBtn.h"
#include "ui/kit/style/VXColor.h"
#include "util/VXTexts.h"

namespace {
constexpr int kButtonHeight = 40;

VXHalfRoundBtn *makeButton(QWidget *parent, const QString &title, const QString &name)
{
    auto *btn = new VXHalfRoundBtn(parent);
    btn->setObjectName(name);
    btn->resize(parent->width(), kButtonHeight);
    btn->setLayerBorderWidth(1);
    btn->setLayerBorderColor(VXColor::appStyle_D5D5D5());
    btn->setTitle(title);
    return btn;
}
} // namespace

QSharedPointer<VXSyncMenuModel> VXSyncMenuModel::uploadEvent(const QString &uploadEvent, const QString &downloadEvent)
{
    auto m = QSharedPointer<VXSyncMenuModel>::create();
    m->setUploadEvent(uploadEvent);
    m->setDownloadEvent(downloadEvent);
    return m;
}

void VXSyncMenu::setupConfig()
{
    VXPopUpBaseView::setupConfig();
    setObjectName(QStringLiteral("VXSyncMenu"));
    setLayerBackgroundColor(VXColor::clear());
    uploadBtn = makeButton(this, VXText::uploadCurrentSettings(), QStringLiteral("uploadBtn"));
    downloadBtn = makeButton(this, VXText::downloadCloudSettings(), QStringLiteral("downloadBtn"));
}

void VXSyncMenu::updateModel(const QSharedPointer<QObject> &model)
{
    VXPopUpBaseView::updateModel(model);
    this->model = qSharedPointerObjectCast<VXSyncMenuModel>(model);
    uploadBtn->setOnMouseDown([this](bool) {
        if (this->model)
            performEventWithName(this->model->uploadEvent());
    });
    downloadBtn->setOnMouseDown([this](bool) {
        if (this->model)
            performEventWithName(this->model->downloadEvent());
    });
}

QSizeF VXSyncMenu::viewSize() const
{
    return QSizeF(VXIsEnglish() ? 180 : 120, 90);
}

void VXSyncMenu::resizeEvent(QResizeEvent *event)
{
    VXPopUpBaseView::resizeEvent(event);
    uploadBtn->setGeometry(0, 0, width(), kButtonHeight);
    downloadBtn->setGeometry(0, height() - kButtonHeight, width(), kButtonHeight);
}
