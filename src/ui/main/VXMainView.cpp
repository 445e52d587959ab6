/*
 * Builds the main screen's widgets, places them and turns clicks and presses into signals.
 * Construction creates the children; the setup and display methods then fill in texts, line
 * lengths and widths, and each ends in layoutViews, which recomputes the frames from the current
 * size and the stored widths. Usage numbers tie a control's spot, indicator and layout position
 * together through two lookup methods. Popup and about-page state changes only looks, not
 * geometry.
 */
#include "ui/main/VXMainView.h"

#include "model/VXActionKeys.h"
#include "ui/appchooser/VXAppChooserButton.h"
#include "ui/kit/controls/VXHalfRoundButton.h"
#include "ui/kit/controls/VXImageButton.h"
#include "ui/kit/controls/VXImageView.h"
#include "ui/kit/popup/VXNormalAnimation.h"
#include "ui/kit/style/VXColor.h"
#include "ui/kit/style/VXLayerEffect.h"
#include "ui/main/VXAgentSwitchView.h"
#include "ui/main/VXToggleSwitch.h"
#include "ui/main/VXConnectionLine.h"
#include "ui/main/VXIndicateView.h"
#include "ui/main/VXMainLayout.h"
#include "ui/main/VXMainMapping.h"
#include "ui/main/VXMouseButton.h"
#include "util/VXAccessTexts.h"
#include "util/VXTexts.h"

#include <QLabel>
#include <QPainter>

#include <cmath>
#include <iterator>

namespace {
// One row per indicator. The usage must be one that indicatorForUsage knows, since the loops over
// this table use its result without a null test. A direction of 0 runs left, anything else right.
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

constexpr double kPictureFadeDuration = 0.25;
constexpr int kLinearCurve = 3;

// Pair and connect: the title with room on both sides.
int stripWidth(VXHalfRoundButton *btn)
{
    // The 48 is 24 on each side of the text: a title 100 wide gives 148, while one 60 wide would
    // give 108 and is raised to 120.
    return qMax(120, QFontMetrics(btn->titleFont()).horizontalAdvance(btn->text()) + 48);
}
} // namespace

VXMainView::VXMainView(QWidget *parent) : QWidget(parent)
{
    // Tools that look at the window find the screen by this name.
    setObjectName(QStringLiteral("VXMainController"));
    buildViews();
}

VXMainView::~VXMainView() = default;

// Siblings created later are stacked above earlier ones, so the order here is also the drawing and
// mouse order: picture, indicators, then spots. The widgets are children of this view, which
// deletes them; the QPointer members do not own them.
void VXMainView::buildViews()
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
    auto spot = [this](const char *name, quint16 mouseType) {
        auto *b = new VXMouseButton(this);
        b->setObjectName(QString::fromLatin1(name));
        // The usage is captured by value because the connection outlives this helper call.
        connect(b, &QAbstractButton::clicked, this, [this, mouseType] { Q_EMIT controlClicked(mouseType); });
        return b;
    };
    middleBtn = spot("middleBtn", VXUsageMiddle);
    sideUpBtn = spot("sideUpBtn", VXUsageSideUp);
    sideDownBtn = spot("sideDownBtn", VXUsageSideDown);
    middleScrollWheelBtn = spot("middleScrollWheelBtn", VXUsageMiddleScrollWheel);
    sideScrollWheelBtn = spot("sideScrollWheelBtn", VXUsageSideScrollWheel);

    auto strip = [this](const char *name, void (VXMainView::*clicked)()) {
        auto *b = new VXHalfRoundButton(this);
        b->setObjectName(QString::fromLatin1(name));
        b->resize(120, VXMainLayout::kStripButtonHeight);
        b->setupConfig();
        // The slot here is itself one of this view's signals, so a click is passed straight on.
        connect(b, &QAbstractButton::clicked, this, clicked);
        return b;
    };
    restoreDefaultBtn = strip("restoreDefaultBtn", &VXMainView::restoreDefaultClicked);
    driverBtn = strip("driverBtn", &VXMainView::driverClicked);
    connectDeviceBtn = strip("connectDeviceBtn", &VXMainView::connectDeviceClicked);

    auto imageButton = [this](const char *name, void (VXMainView::*pressed)()) {
        auto *b = new VXImageButton(this);
        b->setObjectName(QString::fromLatin1(name));
        b->resize(100, VXMainLayout::kImageButtonHeight);
        // Emits on mouse down, without waiting for the release as the strip buttons do.
        b->setOnMouseDown([this, pressed](bool) { Q_EMIT(this->*pressed)(); });
        return b;
    };
    appChooserBtn = new VXAppChooserButton(this);
    appChooserBtn->setObjectName(QStringLiteral("appChooserBtn"));
    // Another application can mean a name of another width, so the chooser's frame is computed
    // again.
    connect(appChooserBtn, &VXAppChooserButton::applicationChanged, this, [this] { layoutViews(); });

    connectionLine = new VXConnectionLine(this);
    agentSwitch = new VXAgentSwitchView(this);

    aboutBtn = imageButton("aboutBtn", &VXMainView::aboutPressed);
    syncBtn = imageButton("syncBtn", &VXMainView::syncPressed);
    loginBtn = imageButton("loginBtn", &VXMainView::loginPressed);

    // Keyboard order is reading order: the top row, the spots from the top of the mouse down,
    // then the bottom row from the mapping switch on its left to the strip.
    QWidget *order[] = {appChooserBtn,       aboutBtn,      syncBtn,
                        loginBtn,            middleScrollWheelBtn, middleBtn,
                        sideScrollWheelBtn,  sideUpBtn,     sideDownBtn,
                        agentSwitch->toggle(), agentSwitch->accessLink(), restoreDefaultBtn,
                        driverBtn,           connectDeviceBtn};
    // setTabOrder links one pair at a time, so walking the array front to back chains the whole
    // order.
    for (size_t i = 1; i < std::size(order); ++i)
        QWidget::setTabOrder(order[i - 1], order[i]);
    // Starting names with the control alone; setActionNames later replaces them with ones that
    // include the function.
    for (quint16 usage : VXMainMapping::indicatorUsages())
        buttonForUsage(usage)->setAccessibleName(VXText::controlName(usage));
}

// Lengths and directions go into the indicators before the layout runs, because layoutViews asks
// each indicator for its direction. For the middle wheel this sets 140 in English or 210 in
// Chinese, running right.
void VXMainView::setupIndicateView(bool english)
{
    for (const IndicatorLayout &l : kIndicators)
        indicatorForUsage(l.usage)->setLineLength(english ? l.english : l.chinese, l.direction);
    layoutViews();
}

// Call again when the language changes. The first strip button gets a fixed width per language,
// while the other two are measured from their text in layoutViews, so the texts have to be set
// before it runs.
void VXMainView::setupBtn(bool english)
{
    restoreDefaultBtn->setText(VXText::resetToDefaultSettings());
    driverBtn->setText(VXText::pair());
    connectDeviceBtn->setText(VXText::connectDevices());
    restoreDefaultBtnW = english ? 180 : 120;

    aboutBtn->setTitle(VXText::about(), QStringLiteral("btn_about"), QStringLiteral("btn_about_s"),
                       QStringLiteral("btn_about_hl"));
    syncBtn->setTitle(VXText::sync(), QStringLiteral("btn_cloud"), QStringLiteral("btn_cloud_s"),
                      QStringLiteral("btn_cloud_hl"));
    // Measured after setTitle so the width belongs to the new title.
    aboutBtnW = aboutBtn->getWidth();
    syncBtnW = syncBtn->getWidth();
    layoutViews();
}

void VXMainView::displayLoginBtn(const QString &nickName)
{
    // The service takes nicknames of 64 characters: a long one is cut, the tooltip has it whole,
    // so the top-right buttons keep their room.
    const QString shown =
        loginBtn->titleLabel()->fontMetrics().elidedText(nickName, Qt::ElideRight, kMaxNickNameWidth);
    loginBtn->setTitle(shown, QStringLiteral("btn_my"), QStringLiteral("btn_my_s"), QStringLiteral("btn_my_hl"));
    // The tooltip appears only when the name was cut; an uncut name clears one left by an earlier,
    // longer nickname. The accessible name gets the full nickname either way.
    loginBtn->setToolTip(shown == nickName ? QString() : nickName);
    loginBtn->setAccessibleName(nickName);
    loginBtnW = loginBtn->getWidth();
    layoutViews();
}

void VXMainView::displayLogoutBtn()
{
    // Clears the tooltip a cut nickname may have left behind.
    loginBtn->setToolTip(QString());
    loginBtn->setAccessibleName(VXText::signInSignUp());
    loginBtn->setTitle(VXText::signInSignUp(), QString(), QString(), QString());
    loginBtnW = loginBtn->getWidth();
    layoutViews();
}

// The lists are matched by position. Unknown usages are skipped by the null tests, and value()
// returns an empty string past the end, so five usages with three names leave the last two
// controls with empty names.
void VXMainView::setActionNames(const QList<quint16> &usages, const QStringList &names)
{
    for (qsizetype i = 0; i < usages.size(); ++i) {
        if (VXIndicateView *v = indicatorForUsage(usages[i]))
            v->setActionName(names.value(i));
        // A screen reader names the spot after its control and what it does now.
        if (VXMouseButton *b = buttonForUsage(usages[i]))
            b->setAccessibleName(VXText::controlSpotName(usages[i], names.value(i)));
    }
}

// Covers the strip and image buttons; spots and chooser are untouched. The about button's flag is
// also written by markAboutShown, so the later call wins.
void VXMainView::forbidBtnEffect(bool forbid)
{
    for (VXHalfRoundButton *b : {restoreDefaultBtn.data(), driverBtn.data(), connectDeviceBtn.data()})
        b->setIsForbidEffect(forbid);
    for (VXImageButton *b : {aboutBtn.data(), syncBtn.data(), loginBtn.data()})
        b->setIsForbidEffect(forbid);
}

// Opening the side wheel's popup selects its spot and indicator and deselects the middle wheel's
// indicator, leaving the three button indicators as they were. Closing deselects both wheel
// indicators. Other spots are not reset here.
void VXMainView::markSettingOpen(quint16 mouseType, bool open)
{
    if (VXMouseButton *button = buttonForUsage(mouseType))
        button->setIsSelected(open);
    // Only the indicators of the popup's kind (buttons or wheels) change.
    const bool wheel = VXIsWheelUsage(mouseType);
    for (quint16 usage : VXMainMapping::indicatorUsages()) {
        if (VXIsWheelUsage(usage) == wheel)
            indicatorForUsage(usage)->setIsSelect(open && usage == mouseType);
    }
}

void VXMainView::markAboutShown(bool shown)
{
    aboutBtn->setIsForbidEffect(shown);
    aboutBtn->setIsSelected(shown);
    // The picture fades out under the about page and back when it goes.
    if (m_pictureFade && m_pictureFade->isRunning())
        m_pictureFade->stopAnimation();
    // Read after any running fade has been stopped, so a reversed fade continues from the current
    // alpha instead of jumping.
    const qreal a0 = VXLayerEffect::alphaOf(bgImageV);
    // Sign of the change: showing from alpha 1 gives 0.5 at p 0.5. Returning from 0.4 adds p,
    // reaches 1 at p 0.6 and is held there by the clamp.
    const qreal d = shown ? 1 : -1;
    // A guarded copy for the callback, which then does nothing once the picture is gone.
    QPointer<VXImageView> picture(bgImageV);
    m_pictureFade = VXNormalAnimation::animateWithDuration(
        kPictureFadeDuration, kLinearCurve,
        [picture, a0, d](float p) {
            if (picture)
                VXLayerEffect::of(picture)->setAlpha(qBound(0.0, a0 - p * d, 1.0));
        },
        nullptr, this);
}

VXAppChooserButton *VXMainView::appChooserButton() const { return appChooserBtn; }

VXAgentSwitchView *VXMainView::agentSwitchView() const { return agentSwitch; }

void VXMainView::setConnection(VXMouseConnection connection)
{
    connectionLine->setConnection(connection);
    // The line is placed by its size hint, so its frame is worked out again for the new state.
    layoutViews();
}

void VXMainView::deselectLoginBtn() { loginBtn->setIsSelected(false); }
void VXMainView::deselectSyncBtn() { syncBtn->setIsSelected(false); }

// Returns null for any other number. setActionNames tests for that because its usages come from
// outside; loops over the fixed usage lists do not, so a usage added there needs a case here and
// in buttonForUsage.
VXIndicateView *VXMainView::indicatorForUsage(quint16 usage) const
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

VXMouseButton *VXMainView::buttonForUsage(quint16 usage) const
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

// Safe to repeat, since nothing depends on the previous frames. Image button widths are 0 until
// their titles are set, so each method that changes a width calls this again.
void VXMainView::layoutViews()
{
    const QSize content = size();
    bgImageV->setGeometry(VXMainLayout::pictureRect(content));
    for (const IndicatorLayout &l : kIndicators) {
        VXIndicateView *v = indicatorForUsage(l.usage);
        // The direction comes from the indicator, not the table, so the frame follows what
        // setupIndicateView last gave it.
        v->setGeometry(VXMainLayout::indicatorRect(content, l.usage, v->direction()));
    }
    for (quint16 usage : VXMainMapping::indicatorUsages()) {
        VXMouseButton *b = buttonForUsage(usage);
        const QSize s = b->sizeHint();
        const QPointF c = VXMainLayout::controlCentre(content, usage);
        // Centres the spot on its control at its hinted size: a 40x40 hint around (500, 221)
        // starts at (480, 201). Halving with 2.0 keeps the half pixel of odd sizes until rounding.
        b->setGeometry(QRect(QPoint(qRound(c.x() - s.width() / 2.0), qRound(c.y() - s.height() / 2.0)), s));
    }
    // The 120 stands in until setupBtn has stored a width. The rectangles come back in the order
    // of the widths, which the indexes below rely on.
    const QList<QRect> strip = VXMainLayout::stripRects(
        content, {int(restoreDefaultBtnW > 0 ? restoreDefaultBtnW : 120), stripWidth(driverBtn),
                  stripWidth(connectDeviceBtn)});
    restoreDefaultBtn->setGeometry(strip[0]);
    driverBtn->setGeometry(strip[1]);
    connectDeviceBtn->setGeometry(strip[2]);
    // Rounded up so a fractional width does not cut the title: 61.2 becomes 62.
    const QList<QRect> images = VXMainLayout::imageButtonRects(
        content, {int(std::ceil(aboutBtnW)), int(std::ceil(syncBtnW)), int(std::ceil(loginBtnW))});
    aboutBtn->setGeometry(images[0]);
    syncBtn->setGeometry(images[1]);
    loginBtn->setGeometry(images[2]);
    // The chooser takes the free top-left corner up to the image buttons, never under them.
    const QRect chooser = VXMainLayout::chooserRect(content, images[0].left(), appChooserBtn);
    appChooserBtn->setGeometry(chooser);
    connectionLine->setGeometry(VXMainLayout::connectionRect(content, connectionLine->sizeHint()));
    // Needs the strip's rectangles from above: the first button's left edge is the switch's limit.
    agentSwitch->setGeometry(VXMainLayout::agentSwitchRect(content, strip[0].left(), agentSwitch->sizeHint()));
}

void VXMainView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    layoutViews();
}

void VXMainView::paintEvent(QPaintEvent *)
{
    // Qt paints a parent before its children, so this fill lies behind the picture and the
    // controls.
    QPainter p(this);
    p.fillRect(rect(), VXColor::appStyle_FFFFFF(1));
}
