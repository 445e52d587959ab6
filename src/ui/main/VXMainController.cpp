#include "ui/main/VXMainController.h"

#include "model/VXActionKeys.h"
#include "store/VXStoreFollower.h"
#include "store/VXUserInfoTool.h"
#include "ui/kit/controls/VXHalfRoundButton.h"
#include "ui/kit/controls/VXImageButton.h"
#include "ui/kit/controls/VXImageView.h"
#include "ui/kit/style/VXColor.h"
#include "ui/kit/style/VXFont.h"
#include "ui/main/VXIndicateView.h"
#include "ui/main/VXMainLayout.h"
#include "ui/main/VXMainMapping.h"
#include "ui/main/VXMouseButton.h"
#include "ui/services/VXScreenServices.h"
#include "util/TKTimerTool.h"
#include "util/VXNotificationCenter.h"
#include "util/VXTexts.h"

#include <QPainter>

#include <cmath>

namespace {
struct IndicatorLayout {
    quint16 usage;
    double english;
    double chinese;
    int direction;
};
// Line lengths per language (Chinese names need the longer lines) and directions.
constexpr IndicatorLayout kIndicators[] = {
    {VXUsageMiddleScrollWheel, 140, 210, 1}, {VXUsageMiddle, 155, 225, 1}, {VXUsageSideDown, 126, 188, 0},
    {VXUsageSideUp, 105, 167, 0},            {VXUsageSideScrollWheel, 170, 232, 0},
};

// Pair and connect: the title with room on both sides.
int stripWidth(VXHalfRoundButton *btn)
{
    return qMax(120, QFontMetrics(btn->titleFont()).horizontalAdvance(btn->text()) + 48);
}
} // namespace

VXMainController::VXMainController(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("VXMainController"));
    buildViews();
    viewDidLoad();
}

VXMainController::~VXMainController() = default;

void VXMainController::buildViews()
{
    bgImageV = new VXImageView(this);
    bgImageV->setObjectName(QStringLiteral("bgImageV"));
    bgImageV->setImageName(QStringLiteral("bg_mouse"));

    auto indicator = [this](const char *name) {
        auto *v = new VXIndicateView(this);
        v->setObjectName(QString::fromLatin1(name));
        return v;
    };
    mswIndicateView = indicator("mswIndicateView");
    middleIndicateView = indicator("middleIndicateView");
    sideDownIndicateView = indicator("sideDownIndicateView");
    sideUpIndicateView = indicator("sideUpIndicateView");
    sswIndicateView = indicator("sswIndicateView");

    // Above the indicators, whose lines start under the spots.
    auto spot = [this](const char *name, void (VXMainController::*handler)(VXMouseButton *)) {
        auto *b = new VXMouseButton(this);
        b->setObjectName(QString::fromLatin1(name));
        connect(b, &QAbstractButton::clicked, this, [this, b, handler] { (this->*handler)(b); });
        return b;
    };
    middleBtn = spot("middleBtn", &VXMainController::middleBtnChick);
    sideUpBtn = spot("sideUpBtn", &VXMainController::sideUpChick);
    sideDownBtn = spot("sideDownBtn", &VXMainController::sideDownChick);
    middleScrollWheelBtn = spot("middleScrollWheelBtn", &VXMainController::middleScrollWheel);
    sideScrollWheelBtn = spot("sideScrollWheelBtn", &VXMainController::sideScrollWheelChick);

    auto strip = [this](const char *name, void (VXMainController::*handler)()) {
        auto *b = new VXHalfRoundButton(this);
        b->setObjectName(QString::fromLatin1(name));
        b->resize(120, VXMainLayout::kStripButtonHeight);
        b->setupConfig();
        connect(b, &QAbstractButton::clicked, this, handler);
        return b;
    };
    restoreDefaultBtn = strip("restoreDefaultBtn", &VXMainController::restoreDefaultBtnChick);
    driverBtn = strip("driverBtn", &VXMainController::driverBtnChick);
    connectDeviceBtn = strip("connectDeviceBtn", &VXMainController::connectDeviceBtnChick);

    auto imageButton = [this](const char *name) {
        auto *b = new VXImageButton(this);
        b->setObjectName(QString::fromLatin1(name));
        b->resize(100, VXMainLayout::kImageButtonHeight);
        return b;
    };
    aboutBtn = imageButton("aboutBtn");
    syncBtn = imageButton("syncBtn");
    loginBtn = imageButton("loginBtn");
}

void VXMainController::viewDidLoad()
{
    showWeclomeView();
    setupIndicateView();
    setupBtn();
    TKTimerTool::dealyNoCover(this, kIndicatorDelay, [this] { actionKeyChanged(); });
    // The agent, the command line or another window may change the mapping while this is open.
    connect(VXScreenServices::of(this).storeFollower, &VXStoreFollower::changedElsewhere, this,
            &VXMainController::actionKeyChanged);
    VXNotificationCenter::defaultCenter()->addObserver(this, QString::fromLatin1(VXLogoutNotification), [this] {
        VXUserInfoTool::cleanUserInfo();
        displayLogoutBtn();
    });
}

void VXMainController::setupIndicateView()
{
    const bool english = VXIsEnglish();
    for (const IndicatorLayout &l : kIndicators)
        indicatorForUsage(l.usage)->setLineLength(english ? l.english : l.chinese, l.direction);
    layoutViews();
}

void VXMainController::setupBtn()
{
    restoreDefaultBtn->setText(VXText::resetToDefaultSettings());
    driverBtn->setText(VXText::pair());
    connectDeviceBtn->setText(VXText::connectDevices());
    restoreDefaultBtnW = VXIsEnglish() ? 180 : 120;

    aboutBtn->setTitle(VXText::about(), QStringLiteral("btn_about"), QStringLiteral("btn_about_s"),
                       QStringLiteral("btn_about_hl"));
    syncBtn->setTitle(VXText::sync(), QStringLiteral("btn_cloud"), QStringLiteral("btn_cloud_s"),
                      QStringLiteral("btn_cloud_hl"));
    if (VXUserInfoTool::isLogin())
        displayLoginBtn();
    else
        displayLogoutBtn();
    // Just after start the token may still be on its way from the credential store.
    if (!VXUserInfoTool::isTokenKnown()) {
        QPointer<VXMainController> self(this);
        VXUserInfoTool::whenTokenKnown([self] {
            if (!self)
                return;
            if (VXUserInfoTool::isLogin())
                self->displayLoginBtn();
            else
                self->displayLogoutBtn();
        });
    }
    aboutBtnW = aboutBtn->getWidth();
    syncBtnW = syncBtn->getWidth();

    loginBtn->setOnMouseDown([this](bool) { loginBtnChick(); });
    syncBtn->setOnMouseDown([this](bool) { syncBtnChick(); });
    aboutBtn->setOnMouseDown([this](bool) { aboutBtnChick(); });
    layoutViews();
}

void VXMainController::displayLoginBtn()
{
    loginBtn->setTitle(VXUserInfoTool::nickName(), QStringLiteral("btn_my"), QStringLiteral("btn_my_s"),
                       QStringLiteral("btn_my_hl"));
    loginBtnW = loginBtn->getWidth();
    layoutViews();
}

void VXMainController::displayLogoutBtn()
{
    loginBtn->setTitle(VXText::signInSignUp(), QString(), QString(), QString());
    loginBtnW = loginBtn->getWidth();
    layoutViews();
}

void VXMainController::actionKeyChanged()
{
    const QStringList names = VXMainMapping::indicatorNames();
    const QList<quint16> &usages = VXMainMapping::indicatorUsages();
    for (qsizetype i = 0; i < usages.size(); ++i)
        indicatorForUsage(usages[i])->setActionName(names.value(i));
}

void VXMainController::forbidBtnEffect(bool forbid)
{
    for (VXHalfRoundButton *b : {restoreDefaultBtn.data(), driverBtn.data(), connectDeviceBtn.data()})
        b->setIsForbidEffect(forbid);
    for (VXImageButton *b : {aboutBtn.data(), syncBtn.data(), loginBtn.data()})
        b->setIsForbidEffect(forbid);
}

VXIndicateView *VXMainController::indicatorForUsage(quint16 usage) const
{
    switch (usage) {
    case VXUsageMiddleScrollWheel:
        return mswIndicateView;
    case VXUsageMiddle:
        return middleIndicateView;
    case VXUsageSideDown:
        return sideDownIndicateView;
    case VXUsageSideUp:
        return sideUpIndicateView;
    case VXUsageSideScrollWheel:
        return sswIndicateView;
    default:
        return nullptr;
    }
}

VXMouseButton *VXMainController::buttonForUsage(quint16 usage) const
{
    switch (usage) {
    case VXUsageMiddle:
        return middleBtn;
    case VXUsageSideUp:
        return sideUpBtn;
    case VXUsageSideDown:
        return sideDownBtn;
    case VXUsageMiddleScrollWheel:
        return middleScrollWheelBtn;
    case VXUsageSideScrollWheel:
        return sideScrollWheelBtn;
    default:
        return nullptr;
    }
}

void VXMainController::layoutViews()
{
    const QSize content = size();
    bgImageV->setGeometry(VXMainLayout::pictureRect(content));
    for (const IndicatorLayout &l : kIndicators) {
        VXIndicateView *v = indicatorForUsage(l.usage);
        v->setGeometry(VXMainLayout::indicatorRect(content, l.usage, v->direction()));
    }
    for (quint16 usage : VXMainMapping::indicatorUsages()) {
        VXMouseButton *b = buttonForUsage(usage);
        const QSize s = b->sizeHint();
        const QPointF c = VXMainLayout::controlCentre(content, usage);
        b->setGeometry(QRect(QPoint(qRound(c.x() - s.width() / 2.0), qRound(c.y() - s.height() / 2.0)), s));
    }
    const QList<QRect> strip = VXMainLayout::stripRects(
        content, {int(restoreDefaultBtnW > 0 ? restoreDefaultBtnW : 120), stripWidth(driverBtn),
                  stripWidth(connectDeviceBtn)});
    restoreDefaultBtn->setGeometry(strip[0]);
    driverBtn->setGeometry(strip[1]);
    connectDeviceBtn->setGeometry(strip[2]);
    const QList<QRect> images = VXMainLayout::imageButtonRects(
        content, {int(std::ceil(aboutBtnW)), int(std::ceil(syncBtnW)), int(std::ceil(loginBtnW))});
    aboutBtn->setGeometry(images[0]);
    syncBtn->setGeometry(images[1]);
    loginBtn->setGeometry(images[2]);
}

void VXMainController::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    layoutViews();
}

void VXMainController::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), VXColor::appStyle_FFFFFF(1));
}
