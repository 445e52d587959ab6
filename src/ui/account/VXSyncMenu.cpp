/*
 * Shows four equal buttons in a column and turns a press on each into an event whose name comes
 * from the view model. setupConfig creates the buttons, updateModel connects them, and resizeEvent
 * places them with the same height and gap that viewSize uses for the total. setupConfig has to
 * run first, because the other two use the buttons it makes.
 */
#include "ui/account/VXSyncMenu.h"

#include "ui/kit/controls/VXHalfRoundBtn.h"
#include "ui/kit/style/VXColor.h"
#include "util/VXPlatformTexts.h"
#include "util/VXTexts.h"

namespace {
constexpr int kButtonHeight = 40;
constexpr int kButtonGap = 10;
constexpr int kButtonCount = 4;

VXHalfRoundBtn *makeButton(QWidget *parent, const QString &title, const QString &name)
{
    auto *btn = new VXHalfRoundBtn(parent);
    btn->setObjectName(name);
    // Only a starting size; resizeEvent sets the final position and width.
    btn->resize(parent->width(), kButtonHeight);
    btn->setLayerBorderWidth(1);
    btn->setLayerBorderColor(VXColor::appStyle_D5D5D5());
    btn->setTitle(title);
    btn->setAccessibleName(title);
    return btn;
}
} // namespace

// Fills in the upload and download names only. The export and import names stay empty until the
// caller sets them, and their buttons do nothing until then.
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
    // With a clear background, whatever lies behind the menu shows through the gaps between the
    // buttons.
    setLayerBackgroundColor(VXColor::clear());
    uploadBtn = makeButton(this, VXText::uploadCurrentSettings(), QStringLiteral("uploadBtn"));
    downloadBtn = makeButton(this, VXText::downloadCloudSettings(), QStringLiteral("downloadBtn"));
    exportBtn = makeButton(this, VXText::exportToFile(), QStringLiteral("exportBtn"));
    importBtn = makeButton(this, VXText::importFromFile(), QStringLiteral("importBtn"));
}

void VXSyncMenu::updateModel(const QSharedPointer<QObject> &model)
{
    VXPopUpBaseView::updateModel(model);
    this->model = qSharedPointerObjectCast<VXSyncMenuModel>(model);
    // The handlers look at the member model when pressed, not at the argument of this call, so
    // they follow a later change of model.
    uploadBtn->setOnMouseDown([this](bool) {
        if (this->model)
            performEventWithName(this->model->uploadEvent());
    });
    downloadBtn->setOnMouseDown([this](bool) {
        if (this->model)
            performEventWithName(this->model->downloadEvent());
    });
    exportBtn->setOnMouseDown([this](bool) {
        if (this->model && !this->model->exportEvent().isEmpty())
            performEventWithName(this->model->exportEvent());
    });
    importBtn->setOnMouseDown([this](bool) {
        if (this->model && !this->model->importEvent().isEmpty())
            performEventWithName(this->model->importEvent());
    });
}

QSizeF VXSyncMenu::viewSize() const
{
    // Four rows and the three gaps between them: 4 * 40 + 3 * 10 = 190.
    return QSizeF(VXIsEnglish() ? 180 : 120, kButtonCount * kButtonHeight + (kButtonCount - 1) * kButtonGap);
}

void VXSyncMenu::resizeEvent(QResizeEvent *event)
{
    VXPopUpBaseView::resizeEvent(event);
    int y = 0;
    // The order of this list is the order on screen. The tops fall at 0, 50, 100 and 150, so the
    // last button ends at 190, the height viewSize gives.
    for (VXHalfRoundBtn *btn : {uploadBtn.data(), downloadBtn.data(), exportBtn.data(), importBtn.data()}) {
        btn->setGeometry(0, y, width(), kButtonHeight);
        y += kButtonHeight + kButtonGap;
    }
}
