/*
 * Shows a page of fixed texts with two ways to act. setupConfig creates the parts, layoutParts
 * places them and is run again on each resize, and updateModel ties the logo to the model's event.
 * Pressing the logo performs that event, while the website button emits websiteRequested and
 * leaves the opening to whoever is connected.
 */
#include "ui/device/VXAboutView.h"

#include "ui/device/VXDevicePopUpParts.h"
#include "ui/kit/controls/VXButton.h"
#include "ui/kit/controls/VXLogoButton.h"
#include "ui/kit/style/VXColor.h"
#include "ui/kit/style/VXFont.h"
#include "util/VXAppVersion.h"
#include "util/VXTexts.h"

#include <QLabel>
#include <QUrl>

namespace {
// The two rows: a title ending left of the centre line, its value starting right of it.
constexpr int kRowHeight = 30;
// Half of the gap lies on each side of the centre line: in a page 1000 wide, titles end at 495 and
// values start at 505.
constexpr int kGap = 10;
} // namespace

// Makes a model whose only content is the event name that updateModel hands to the logo.
QSharedPointer<VXAboutViewModel> VXAboutViewModel::eventName(const QString &eventName)
{
    auto m = QSharedPointer<VXAboutViewModel>::create();
    m->setEventName(eventName);
    return m;
}

void VXAboutView::setupConfig()
{
    VXPopUpBaseView::setupConfig();
    setLayerBackgroundColor(VXColor::appStyle_FFFFFF(1));

    logoBtn = new VXLogoButton(this);
    logoBtn->setObjectName(QStringLiteral("logoBtn"));

    softwareLabel = VXDevicePopUpParts::label(this, QStringLiteral("softwareLabel"), 28, true);
    softwareLabel->setText(VXText::software());
    versionTitleLabel = VXDevicePopUpParts::label(this, QStringLiteral("versionTitleLabel"), 16, false);
    versionTitleLabel->setText(VXText::softwareVersion());
    versionTitleLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    websiteLabel = VXDevicePopUpParts::label(this, QStringLiteral("websiteLabel"), 16, false);
    websiteLabel->setText(VXText::website());
    websiteLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    versionLabel = VXDevicePopUpParts::label(this, QStringLiteral("versionLabel"), 16, false);
    versionLabel->setText(QString::fromLatin1(VXAppVersion));
    versionLabel->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);

    websiteBtn = new VXButton(QString::fromLatin1(kWebsite), this);
    websiteBtn->setObjectName(QStringLiteral("websiteBtn"));
    websiteBtn->setTitleFont(VXFont::STHeitiSCLight(16));
    websiteBtn->setNTextColor(VXColor::appStyle_030406());
    websiteBtn->setETextColor(VXColor::appStyle_00B5CB());
    websiteBtn->setHTextColor(VXColor::appStyle_00B5CB());
    websiteBtn->setCursor(Qt::PointingHandCursor);
    connect(websiteBtn, &QAbstractButton::clicked, this, [this] { websiteBtnChick(); });
    // A resize that came before the parts existed was skipped, so they are placed here once.
    layoutParts();
}

void VXAboutView::layoutParts()
{
    // Resizes can arrive before setupConfig. logoBtn, created first there, stands for all the
    // parts, so none of the pointers below is used while still null.
    if (!logoBtn)
        return;
    const int w = width();
    const int mid = w / 2;
    logoBtn->setGeometry(30, 30, 24, 24);
    softwareLabel->setGeometry(0, 230, w, 44);
    const int row1 = 310, row2 = row1 + kRowHeight + 14;
    versionTitleLabel->setGeometry(0, row1, mid - kGap / 2, kRowHeight);
    versionLabel->setGeometry(mid + kGap / 2, row1, mid - kGap, kRowHeight);
    websiteLabel->setGeometry(0, row2, mid - kGap / 2, kRowHeight);
    // The address starts where the version does: the button's title is centred with 4 px on
    // each side, so the button starts 4 px to the left.
    const int textWidth = QFontMetrics(websiteBtn->titleFont()).horizontalAdvance(websiteBtn->text()) + 8;
    // At width 1000 the button starts at 501 and its title at 505, in line with versionLabel.
    websiteBtn->setGeometry(mid + kGap / 2 - 4, row2, textWidth, kRowHeight);
}

void VXAboutView::resizeEvent(QResizeEvent *event)
{
    VXPopUpBaseView::resizeEvent(event);
    layoutParts();
}

void VXAboutView::updateModel(const QSharedPointer<QObject> &model)
{
    VXPopUpBaseView::updateModel(model);
    // A model of another type casts to null; the event name is then empty.
    this->model = qSharedPointerObjectCast<VXAboutViewModel>(model);
    const QString eventName = this->model ? this->model->eventName() : QString();
    // The handler holds a copy of the name, so a later change in the model reaches the logo only
    // through another updateModel.
    logoBtn->setOnMouseDown([this, eventName](bool) { performEventWithName(eventName); });
}

// Strict parsing turns a malformed title into an invalid QUrl instead of correcting it.
void VXAboutView::websiteBtnChick()
{
    // The address is the button's own title, so what is shown is what opens.
    Q_EMIT websiteRequested(QUrl(websiteBtn->text(), QUrl::StrictMode));
}
