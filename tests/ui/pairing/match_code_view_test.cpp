// The pairing wizard on its own: texts, pictures and looks in both languages, the step
// switches, closing it, and clicks that must not reach the window behind it. The pairing
// itself runs against a simulated receiver in match_code_wizard_umockdev_test.
#include "MatchCodeWizardSupport.h"

#include "ui/kit/controls/VXHalfRoundButton.h"
#include "ui/kit/controls/VXImageView.h"
#include "ui/kit/controls/VXLogoButton.h"
#include "ui/kit/style/VXColor.h"
#include "ui/pairing/VXMatchCodeViewModel.h"

#include <QLabel>
#include <QPushButton>

#include <gtest/gtest.h>

#include <vector>

using namespace vxpairingtest;

namespace {

// One row of the language test. The test reads entries 0 to 4 of lines and compares entry i with
// the label numbered i + 1, so a row must list exactly five texts in label order.
struct LanguageCase {
    const char *name;
    const char *language;
    const char *picture;
    std::vector<const char *> lines; // label1 .. label5
    const char *button;
};

// GoogleTest finds this through the argument's namespace and prints the case's name in its reports
// instead of the raw bytes of the struct.
void PrintTo(const LanguageCase &c, std::ostream *os) { *os << c.name; }

class MatchCodeViewLanguageTest : public ::testing::TestWithParam<LanguageCase>
{
};

TEST_P(MatchCodeViewLanguageTest, OpensOnStepOneWithItsTextsPictureAndButtonLooks)
{
    const LanguageCase &c = GetParam();
    WizardFixture f;
    // The fixture's constructor has already chosen en-US, so the case's language must be set after
    // it and before open() builds the wizard. The fixture's destructor removes the setting again,
    // which keeps one case from leaking into the next.
    useLanguage(c.language);
    ASSERT_TRUE(f.open());
    VXMatchCodeView *w = f.wizard;

    std::vector<const QLabel *> labels;
    for (const char *name : {"label1", "label2", "label3", "label4", "label5"}) {
        labels.push_back(vxuitest::part<QLabel>(w, name));
        // Asserted rather than expected, because the loops below dereference each of these labels.
        ASSERT_TRUE(labels.back()) << name;
    }
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(labels[size_t(i)]->text(), QString::fromUtf8(c.lines[size_t(i)])) << "label" << i + 1;
    EXPECT_EQ(vxuitest::part<VXHalfRoundButton>(w, "pairBtn")->text(), QString::fromUtf8(c.button));
    EXPECT_EQ(vxuitest::part<VXImageView>(w, "readyImageV")->image().name(), QString::fromLatin1(c.picture));
    EXPECT_EQ(vxuitest::part<VXImageView>(w, "pairImageV")->image().name(), QStringLiteral("bg_pair_step2"));
    // The texts of both steps could be read above because step 2's parts exist from the start.
    // What tells the steps apart is opacity: label4 is there, but at 0.
    EXPECT_TRUE(f.onStep1());
    EXPECT_TRUE(vxuitest::part<VXHalfRoundButton>(w, "pairBtn")->isEnabled());
    EXPECT_FALSE(vxuitest::part<QLabel>(w, "accessHintLabel")->isVisible());

    // The whole window, on the wizard's own grey.
    EXPECT_EQ(w->geometry(), QRect(0, 0, 1000, 700));
    EXPECT_EQ(w->layerBackgroundColor(), VXColor::appStyle_F9F9F9());

    // Every line fits its label in this language.
    for (const QLabel *l : labels)
        EXPECT_LE(l->fontMetrics().horizontalAdvance(l->text()), l->width()) << l->objectName().toStdString();
}

// The last argument turns the case name into the test's suffix. GoogleTest accepts only letters,
// digits and underscores there, so a tag such as zh-Hans-CN could not be used.
INSTANTIATE_TEST_SUITE_P(
    Languages, MatchCodeViewLanguageTest,
    ::testing::Values(
        LanguageCase{"English", "en-US", "bg_pair",
                     {"Connect the receiver to your computer.", "Turn off the mouse", "Click the Pair button",
                      "Turn on the mouse", "Press the left, middle and right button at the same time."},
                     "Ready to pair"},
        LanguageCase{"Chinese", "zh-Hans-CN", "bg_pair_cn",
                     {"将接收器插在电脑上", "关闭鼠标电源开关", "点击\"配对\"按钮", "打开鼠标电源开关",
                      "请同时按下左、中、右三键"},
                     "准备配对"}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(MatchCodeView, PairButtonIsBlueOutlineAndFilledWhenPressed)
{
    WizardFixture f;
    ASSERT_TRUE(f.open());
    const VXHalfRoundButton *b = vxuitest::part<VXHalfRoundButton>(f.wizard, "pairBtn");
    const QColor blue = VXColor::appStyle_237DF6();
    for (const VXHalfRoundColor &look : {b->nColor(), b->eColor()}) {
        EXPECT_EQ(look.textColor, blue);
        EXPECT_EQ(look.borderColor, blue);
        // Only the alpha is compared: at 0 nothing of the background is drawn, whatever its red,
        // green and blue hold.
        EXPECT_EQ(look.bgColor.alpha(), 0);
    }
    EXPECT_EQ(b->hColor().textColor, VXColor::appStyle_FFFFFF(1));
    EXPECT_EQ(b->hColor().borderColor, blue);
    EXPECT_EQ(b->hColor().bgColor, blue);
}

TEST(MatchCodeView, StepSwitchesCrossFadeAndTheHiddenButtonLosesItsEffects)
{
    WizardFixture f;
    ASSERT_TRUE(f.open());
    VXMatchCodeView *w = f.wizard;

    // Static so that the lambda below can count without capturing. Only a lambda without captures
    // converts to the plain function pointer that qInstallMessageHandler takes.
    static int painterWarnings = 0;
    const QtMessageHandler previous = qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &m) {
        if (m.contains(QLatin1String("QPainter")) || m.contains(QLatin1String("Painter not active")))
            ++painterWarnings;
    });
    w->step2Display();
    vxtest::spin(int(VXMatchCodeView::kStepDuration * 1000 / 2));
    // Views with their own opacity inside the popup paint (Qt cannot nest drawn effects).
    (void)f.host->grab();
    // grab() paints before it returns, so the warnings it causes are counted by now. The earlier
    // handler goes back before the checks, since the counting one swallows all other messages.
    qInstallMessageHandler(previous);
    EXPECT_EQ(painterWarnings, 0);
    // Half-way both steps are partly there, and their opacities add up to one.
    EXPECT_GT(alpha(vxuitest::part<QLabel>(w, "label4")), 0);
    EXPECT_LT(alpha(vxuitest::part<QLabel>(w, "label4")), 1);
    // No event loop runs between the two reads, so both belong to the same animation step: with
    // label4 at 0.4, label1 has to be at 0.6.
    EXPECT_NEAR(alpha(vxuitest::part<QLabel>(w, "label1")) + alpha(vxuitest::part<QLabel>(w, "label4")), 1.0, 1e-6);
    EXPECT_FALSE(vxuitest::part<VXHalfRoundButton>(w, "pairBtn")->isForbidEffect());
    // The flag is still false half-way and turns true when the switch ends, so waiting for it also
    // means the exact 0 and 1 opacities that onStep2() compares have been reached.
    ASSERT_TRUE(vxtest::waitUntil([&] { return vxuitest::part<VXHalfRoundButton>(w, "pairBtn")->isForbidEffect(); }));
    EXPECT_TRUE(f.onStep2());

    // Back to step 1 before the switch has ended: the first one finishes at once.
    w->step1Display();
    w->step2Display();
    w->step1Display();
    ASSERT_TRUE(vxtest::waitUntil([&] { return f.onStep1(); }));
    // Waits longer than a whole switch, so that a late ending of the overtaken step 2 switch would
    // show up as a wrong step or as a button without its effects.
    vxtest::spin(int(VXMatchCodeView::kStepDuration * 1000) + 100);
    EXPECT_TRUE(f.onStep1());
    EXPECT_FALSE(vxuitest::part<VXHalfRoundButton>(w, "pairBtn")->isForbidEffect());
}

TEST(MatchCodeView, LogoButtonClosesTheWizard)
{
    WizardFixture f;
    ASSERT_TRUE(f.open());
    auto model = qSharedPointerObjectCast<VXMatchCodeViewModel>(f.wizard->viewModel());
    ASSERT_TRUE(model);
    EXPECT_EQ(model->eventName(), QStringLiteral("VXMatchCodeViewModelEvent"));

    vxuitest::click(vxuitest::part<VXLogoButton>(f.wizard, "logoBtn"));
    // The manager stops being live, and reports false, while the click is handled. The widget
    // itself outlasts that by its fade, hence the wait at the end.
    EXPECT_FALSE(VXPopUpManager::isLive(f.mgr.data()));
    EXPECT_EQ(f.statuses, (std::vector<bool>{true, false}));
    ASSERT_TRUE(vxtest::waitUntil([&] { return f.wizardGone(); }));
}

TEST(MatchCodeView, ItsOwnEventClosesItAndOtherNamesDoNothing)
{
    WizardFixture f;
    ASSERT_TRUE(f.open());
    // Differs from the real name only by the missing ending, which shows that a matching beginning
    // is not enough.
    f.mgr->performEventWithName(QStringLiteral("VXMatchCodeViewModel"));
    EXPECT_TRUE(VXPopUpManager::isLive(f.mgr.data()));
    f.mgr->performEventWithName(QStringLiteral("VXMatchCodeViewModelEvent"));
    EXPECT_FALSE(VXPopUpManager::isLive(f.mgr.data()));
    // Fading out over 0.25 s, then gone from the window.
    EXPECT_TRUE(f.wizard);
    ASSERT_TRUE(vxtest::waitUntil([&] { return f.wizardGone(); }));
}

TEST(MatchCodeView, ClicksOnItsEmptyAreaReachNothingBehindIt)
{
    WizardFixture f;
    // Added before the wizard opens, so the wizard is stacked above it. The host is already on
    // screen, and a child added then stays hidden until show().
    auto *behind = new QPushButton(QStringLiteral("behind"), f.host.get());
    behind->setGeometry(850, 600, 100, 40);
    behind->show();
    int clicks = 0;
    QObject::connect(behind, &QPushButton::clicked, [&] { ++clicks; });
    ASSERT_TRUE(f.open());

    // The first point lies inside the button, which covers x 850 to 949 and y 600 to 639. The
    // second hits a bare corner of the window.
    vxuitest::click(f.host.get(), QPoint(900, 620));
    vxuitest::click(f.host.get(), QPoint(20, 680));
    EXPECT_EQ(clicks, 0);
    EXPECT_TRUE(VXPopUpManager::isLive(f.mgr.data()));
    EXPECT_TRUE(f.onStep1());
}

} // namespace
