/*
 * Shows popups in a host window and checks how they are found, placed, animated, closed and sent
 * events. showInView picks the view from the model's class name and returns the manager, through
 * which the tests reach the view and its surrounding content view. The status callback gets true
 * on showing and false on closing. Closing ends the manager's liveness at once, but the content
 * view leaves the host later, so the tests check liveness directly and wait for the widgets. The
 * name and animation tests at either end need no window.
 */
#include "UiTestHelpers.h"
#include "support/TestSupport.h"

#include "ui/kit/VXClassFactory.h"
#include "ui/kit/popup/VXNormalAnimation.h"
#include "ui/kit/popup/VXPopUpBaseView.h"
#include "ui/kit/popup/VXPopUpContentView.h"
#include "ui/kit/popup/VXPopUpManager.h"
#include "ui/kit/style/VXLayerEffect.h"
#include "ui/kit/views/VXTitleContentTwoBtnView.h"

#include <gtest/gtest.h>

namespace popuptest {
// A screen of its own, found by the name of its model.
class VXAboutViewModel : public VXModel
{
    Q_OBJECT
};
// The view must be named like its model without the Model ending, since that is how it is looked
// up. Both classes need Q_OBJECT: without it Qt would report the base class's name. As they are
// declared in a source file, the generated moc file is included at the end.
class VXAboutView : public VXPopUpBaseView
{
    Q_OBJECT
public:
    QSizeF viewSize() const override { return QSizeF(200, 100); }
    QPointF popUpPositioning() const override { return QPointF(10, 20); }
};
} // namespace popuptest

namespace {

using Ptr = VXPopUpManager::Ptr;

// Returned as a plain QObject pointer, so the view can be chosen only by the object's runtime
// class. The two event names are what the buttons send, and listeners must use the same strings.
QSharedPointer<QObject> confirmModel()
{
    return VXTitleContentTwoBtnViewModel::title("Title", "Content", "Cancel", "OK", "kLeftBtnChickEvent",
                                                "kRightBtnChickEvent");
}

struct PopupFixture : ::testing::Test
{
    QWidget host;
    std::vector<bool> statuses;

    void SetUp() override { vxuitest::showHost(&host); }
    // The callback writes into this fixture, so it must not run after the test has ended. A popup
    // shown and closed once leaves exactly true, false.
    VXPopUpManager::StatusBlock recorder()
    {
        return [this](bool shown) { statuses.push_back(shown); };
    }
    // Looks only below the host, so a content view that has been taken out of it counts as gone
    // even if it is not deleted yet.
    bool contentGone() const { return host.findChildren<VXPopUpContentView *>().isEmpty(); }
};

TEST(PopUpNames, ViewAndCellNamesDropEveryModel)
{
    // The last row covers two rules at once: the surrounding spaces go, and so do both occurrences
    // of Model, which leaves VX and Thing.
    const std::pair<const char *, const char *> cases[] = {
        {"VXLoginViewModel", "VXLoginView"},
        {"VXSyncMenuModel", "VXSyncMenu"},
        {"VXPopUpTwoBtnCVModel", "VXPopUpTwoBtnCV"},
        {" VXModelThingModel ", "VXThing"},
    };
    for (const auto &[model, view] : cases)
        EXPECT_EQ(VXClassNameWithoutModel(model), QString::fromLatin1(view)) << model;
}

TEST_F(PopupFixture, ViewIsFoundFromTheModelClassName)
{
    // Has to come before showInView, which can only find views that are already registered.
    VXPopUpViewRegistry::add<popuptest::VXAboutView>();
    Ptr mgr = VXPopUpManager::showInView(&host, QSharedPointer<popuptest::VXAboutViewModel>::create(),
                                         VXPopUpAnimation::none());
    ASSERT_TRUE(mgr);
    EXPECT_TRUE(qobject_cast<popuptest::VXAboutView *>(mgr->baseView()));
    // No centre: the popup sits at its positioning.
    EXPECT_EQ(mgr->baseView()->geometry(), QRect(10, 20, 200, 100));
    EXPECT_EQ(mgr->baseView()->mgr(), mgr.data());
    mgr->closeNoAnimation();
}

TEST_F(PopupFixture, UnregisteredModelGetsAPlainPopupAndNullModelNone)
{
    Ptr mgr = VXPopUpManager::showInView(&host, QSharedPointer<QObject>::create(), VXPopUpAnimation::none());
    ASSERT_TRUE(mgr);
    EXPECT_TRUE(mgr->baseView());
    mgr->closeNoAnimation();
    // Without a model there is nothing to show, and callers get a null pointer they have to check
    // for.
    EXPECT_FALSE(VXPopUpManager::showInView(&host, QSharedPointer<QObject>(), VXPopUpAnimation::none()));
}

TEST_F(PopupFixture, CentredPopupGetsOriginFromItsCentre)
{
    Ptr mgr = VXPopUpManager::showInView(&host, confirmModel(), VXPopUpAnimation::fade());
    ASSERT_TRUE(mgr);
    EXPECT_TRUE(qobject_cast<VXTitleContentTwoBtnView *>(mgr->baseView()));
    // The 400 by 232 popup is centred in the 1000 by 700 host: (1000 - 400) / 2 = 300 and (700 -
    // 232) / 2 = 234.
    EXPECT_EQ(mgr->baseView()->geometry(), QRect(300, 234, 400, 232));
    EXPECT_EQ(mgr->contentView()->geometry(), host.rect());
    EXPECT_TRUE(VXPopUpManager::isLive(mgr.data()));
    mgr->closeNoAnimation();
    EXPECT_FALSE(VXPopUpManager::isLive(mgr.data()));
}

TEST_F(PopupFixture, CoverClickClosesOnlyWhenAskedAndPopupClickNever)
{
    Ptr closing = VXPopUpManager::showInView(&host, confirmModel(), true, VXPopUpAnimation::none(), recorder());
    // The popup starts at x 300, y 234, so this point lies on the cover around it.
    vxuitest::click(&host, QPoint(20, 20));
    EXPECT_EQ(statuses, (std::vector<bool>{true, false}));
    EXPECT_FALSE(VXPopUpManager::isLive(closing.data()));
    // Without this wait the first popup's content could still be in the host, and the later check
    // that the second one's content stays would pass because of it.
    ASSERT_TRUE(vxtest::waitUntil([&] { return contentGone(); }));

    statuses.clear();
    Ptr staying = VXPopUpManager::showInView(&host, confirmModel(), false, VXPopUpAnimation::none(), recorder());
    vxuitest::click(&host, QPoint(20, 20));
    // Relative to the popup, so it lands inside it, near its top left corner.
    vxuitest::click(staying->baseView(), QPoint(5, 5));
    vxtest::spin(50);
    EXPECT_EQ(statuses, (std::vector<bool>{true}));
    EXPECT_TRUE(VXPopUpManager::isLive(staying.data()));
    EXPECT_FALSE(contentGone());
    staying->closeNoAnimation();
}

TEST_F(PopupFixture, ClickOnAClosingPopupsViewDoesNotCloseIt)
{
    // Here a cover click would close the popup, so this shows that a click on the popup is not
    // taken for one. The test above clicks a popup only with that option off.
    Ptr mgr = VXPopUpManager::showInView(&host, confirmModel(), true, VXPopUpAnimation::none(), recorder());
    vxuitest::click(mgr->baseView(), QPoint(3, 3));
    EXPECT_EQ(statuses, (std::vector<bool>{true}));
    EXPECT_TRUE(VXPopUpManager::isLive(mgr.data()));
    mgr->closeNoAnimation();
}

TEST_F(PopupFixture, FadeCloseReportsFalseFirstAndLeavesTheHostWhenTheFadeEnds)
{
    Ptr mgr = VXPopUpManager::showInView(&host, confirmModel(), VXPopUpAnimation::fade(), recorder());
    EXPECT_EQ(statuses, (std::vector<bool>{true}));
    // The fade-in starts from transparent.
    EXPECT_DOUBLE_EQ(VXLayerEffect::alphaOf(mgr->baseView()), 0.0);
    ASSERT_TRUE(vxtest::waitUntil([&] { return VXLayerEffect::alphaOf(mgr->baseView()) == 1.0; }));

    // Guarded, because the content view may be deleted once it has left the host. The wait below
    // accepts either outcome.
    QPointer<VXPopUpContentView> content = mgr->contentView();
    QElapsedTimer t;
    t.start();
    mgr->close();
    EXPECT_EQ(statuses, (std::vector<bool>{true, false}));
    EXPECT_FALSE(VXPopUpManager::isLive(mgr.data()));
    EXPECT_EQ(content->parentWidget(), &host);
    ASSERT_TRUE(vxtest::waitUntil([&] { return !content || content->parentWidget() != &host; }));
    // Only a lower bound: it proves that the content stayed for the fade, and a slow machine can
    // only make the time longer.
    EXPECT_GE(t.elapsed(), 200);
    // A second close does not report again.
    mgr->close();
    EXPECT_EQ(statuses.size(), 2u);
}

TEST_F(PopupFixture, NonePresetShowsAtOnceAndStillFadesOut)
{
    Ptr mgr = VXPopUpManager::showInView(&host, confirmModel(), VXPopUpAnimation::none());
    EXPECT_DOUBLE_EQ(mgr->contentView()->contentAlpha(), 1.0);
    EXPECT_DOUBLE_EQ(VXLayerEffect::alphaOf(mgr->baseView()), 1.0);
    QPointer<VXPopUpContentView> content = mgr->contentView();
    mgr->close();
    // Catches the fade under way. Content that vanished at once would never be seen below full
    // opacity, and the wait would fail.
    ASSERT_TRUE(vxtest::waitUntil([&] { return content && content->contentAlpha() < 1.0; }));
    ASSERT_TRUE(vxtest::waitUntil([&] { return !content || !content->parentWidget(); }));
}

TEST_F(PopupFixture, SideLeftAndFallDownStartFromTheirStartStates)
{
    Ptr side = VXPopUpManager::showInView(&host, confirmModel(), VXPopUpAnimation::sideLeft());
    // Shifted by the host's full width, 1000, the view starts beyond the right edge. This is read
    // before the event loop can move it.
    EXPECT_DOUBLE_EQ(VXLayerEffect::translationXOf(side->baseView()), host.width());
    ASSERT_TRUE(vxtest::waitUntil([&] { return VXLayerEffect::translationXOf(side->baseView()) == 0.0; }));
    EXPECT_DOUBLE_EQ(side->contentView()->contentAlpha(), 1.0);
    side->closeNoAnimation();

    Ptr fall = VXPopUpManager::showInView(&host, confirmModel(), VXPopUpAnimation::fallDown());
    EXPECT_DOUBLE_EQ(VXLayerEffect::scaleYOf(fall->baseView()), 0.0);
    ASSERT_TRUE(vxtest::waitUntil([&] { return VXLayerEffect::scaleYOf(fall->baseView()) == 1.0; }));
    fall->closeNoAnimation();
}

TEST_F(PopupFixture, EventsReachTheLatestListenerAndUnlistenedOnesAreDropped)
{
    Ptr mgr = VXPopUpManager::showInView(&host, confirmModel(), VXPopUpAnimation::none());
    QVariant first, second;
    mgr->addEventListenerWithName("kRightBtnChickEvent", [&](const QVariant &m) { first = m; });
    mgr->addEventListenerWithName("kRightBtnChickEvent", [&](const QVariant &m) { second = m; });
    // Sent from the view although the listeners were added to the manager, so this also covers the
    // way from one to the other.
    mgr->baseView()->performEventWithName("kRightBtnChickEvent", 7);
    EXPECT_FALSE(first.isValid());
    EXPECT_EQ(second.toInt(), 7);
    mgr->baseView()->performEventWithName("kNobodyListens", 1);
    mgr->closeNoAnimation();
}

TEST_F(PopupFixture, ConfirmationButtonsSendTheModelsEvents)
{
    Ptr mgr = VXPopUpManager::showInView(&host, confirmModel(), VXPopUpAnimation::none());
    std::vector<std::string> events;
    // The manager keeps the listener, so a listener holding a strong pointer would keep its own
    // manager alive. The weak one avoids that cycle.
    QPointer<VXPopUpManager> weak = mgr.data();
    mgr->addEventListenerWithName("kLeftBtnChickEvent", [&](const QVariant &) { events.push_back("left"); });
    mgr->addEventListenerWithName("kRightBtnChickEvent", [&, weak](const QVariant &) {
        events.push_back("right");
        if (weak)
            weak->close();
    });
    auto *view = qobject_cast<VXTitleContentTwoBtnView *>(mgr->baseView());
    ASSERT_TRUE(view);
    QList<QAbstractButton *> buttons;
    for (auto *b : view->findChildren<QAbstractButton *>())
        if (b->isVisible())
            buttons << b;
    ASSERT_EQ(buttons.size(), 2);
    // findChildren does not promise the order on screen, so the buttons are sorted by their global
    // x to make index 0 the left one.
    std::sort(buttons.begin(), buttons.end(), [](auto *a, auto *b) { return a->mapToGlobal(QPoint()).x() < b->mapToGlobal(QPoint()).x(); });
    vxuitest::click(buttons[0]);
    // Works only because the left button's listener leaves the popup open. The right one's
    // listener closes it.
    vxuitest::click(buttons[1]);
    EXPECT_EQ(events, (std::vector<std::string>{"left", "right"}));
    EXPECT_FALSE(VXPopUpManager::isLive(mgr.data()));
}

TEST(NormalAnimation, LastProgressComesBeforeTheCompletion)
{
    std::vector<float> steps;
    bool done = false;
    // Stays -1 if the completion comes without any progress before it, so that case cannot pass
    // for a final step of 1.
    float lastAtCompletion = -1;
    VXNormalAnimation::animateWithDuration(0.05, 3, [&](float p) { steps.push_back(p); }, [&] {
        done = true;
        lastAtCompletion = steps.empty() ? -1 : steps.back();
    });
    ASSERT_TRUE(vxtest::waitUntil([&] { return done; }));
    EXPECT_FLOAT_EQ(lastAtCompletion, 1.0f);
    // Equal neighbours are allowed. Only a step backwards fails.
    EXPECT_TRUE(std::is_sorted(steps.begin(), steps.end()));
}

} // namespace

#include "popup_test.moc"
