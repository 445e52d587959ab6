/*
 * Checks the short result message that appears over a window and closes by itself. Each toast is
 * created by show_resultView(), which returns a manager leading to the view and its content. Live
 * toasts are also kept in a shared list, and the display time is one setting for the whole
 * process, so tests close what they open and restore the time.
 */
#include "UiTestHelpers.h"
#include "support/TestSupport.h"

#include "ui/kit/controls/VXImageView.h"
#include "ui/kit/popup/VXPopUpContentView.h"
#include "ui/kit/popup/VXPopUpFunction.h"
#include "ui/kit/style/VXFont.h"
#include "ui/kit/popup/VXPopUpResultView.h"
#include "util/VXStringExt.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

struct ToastFixture : ::testing::Test
{
    QWidget host;
    void SetUp() override
    {
        vxuitest::showHost(&host);
        VXPopUpFunction::setResultViewDuration(0.3);
    }
    // The time outlives the fixture, and the last test reads the default of 3.0.
    void TearDown() override { VXPopUpFunction::setResultViewDuration(3.0); }
};

TEST_F(ToastFixture, SizeIsTheContentWidthPlusMarginsAndItSitsAtTheTop)
{
    // The margins add 74 to the content width: 100 gives 174.
    EXPECT_EQ(VXPopUpResultView::viewSizeForContentWidth(100), QSizeF(174, 60));

    auto mgr = VXPopUpFunction::show_resultView(&host, true, QStringLiteral("Uploaded"));
    ASSERT_TRUE(mgr);
    auto *view = qobject_cast<VXPopUpResultView *>(mgr->baseView());
    ASSERT_TRUE(view);
    const qreal content = VXStringExt::sizeWithMaxH(QStringLiteral("Uploaded"), 16, VXFont::STHeitiSCLight(14)).width();
    EXPECT_DOUBLE_EQ(view->viewSize().width(), content + 74);
    EXPECT_EQ(view->height(), 60);
    // QRect::center() rounds down to whole pixels. A 174 wide view at x 413 ends at 586 and
    // reports 499, so 0.5 is added before comparing with 500.
    EXPECT_NEAR(view->geometry().center().x() + 0.5, 500, 1.0);
    EXPECT_NEAR(view->geometry().center().y() + 0.5, 72, 1.0);
    EXPECT_EQ(view->imageV->image().name(), QStringLiteral("icon_success"));
    mgr->closeNoAnimation();
}

TEST_F(ToastFixture, NewToastReplacesTheOldAtOnceAndOnlyItsFinishRuns)
{
    std::vector<std::string> finished;
    auto first = VXPopUpFunction::show_resultView(&host, true, "first", [&] { finished.push_back("first"); });
    // A QPointer turns null when its object is deleted, so the check below accepts a content view
    // that is either deleted or hidden.
    QPointer<VXPopUpContentView> firstContent = first->contentView();
    vxtest::spin(100);
    auto second = VXPopUpFunction::show_resultView(&host, false, "second", [&] { finished.push_back("second"); });
    EXPECT_TRUE(!firstContent || !firstContent->isVisible());
    EXPECT_EQ(VXPopUpFunction::resultPopups().size(), 1);
    auto *view = qobject_cast<VXPopUpResultView *>(second->baseView());
    EXPECT_EQ(view->imageV->image().name(), QStringLiteral("icon_fail"));
    first.reset();
    QPointer<VXPopUpContentView> secondContent = second->contentView();
    second.reset();

    // The first toast would have ended 300 ms after its start, and this point is about 350 ms
    // after it, while the second runs until about 400. An empty list therefore proves that the
    // first one's finish was cancelled.
    vxtest::spin(250);
    EXPECT_TRUE(finished.empty());
    ASSERT_TRUE(vxtest::waitUntil([&] { return !finished.empty(); }));
    // The extra wait would catch a late or repeated finish.
    vxtest::spin(400);
    EXPECT_EQ(finished, (std::vector<std::string>{"second"}));
    EXPECT_TRUE(VXPopUpFunction::resultPopups().isEmpty());
    EXPECT_TRUE(!secondContent || !secondContent->parentWidget());
}

TEST_F(ToastFixture, CoverClickDoesNotCloseIt)
{
    auto mgr = VXPopUpFunction::show_resultView(&host, true, "done");
    vxuitest::click(&host, QPoint(900, 600));
    EXPECT_TRUE(VXPopUpManager::isLive(mgr.data()));
    EXPECT_EQ(VXPopUpFunction::resultPopups().size(), 1);
    mgr->closeNoAnimation();
}

// No fixture here, because it would shorten the time being checked.
TEST(Toast, DefaultsToThreeSecondsInTheKeyWindow)
{
    EXPECT_DOUBLE_EQ(VXPopUpFunction::resultViewDuration(), 3.0);
    QWidget window;
    vxuitest::showHost(&window, QSize(1000, 700));
    window.activateWindow();
    vxtest::waitUntil([&] { return QApplication::activeWindow() == &window; }, 500);
    auto mgr = VXPopUpFunction::show_resultView(true, "ok");
    ASSERT_TRUE(mgr);
    EXPECT_EQ(mgr->contentView()->parentWidget(), &window);
    mgr->closeNoAnimation();
}

} // namespace
