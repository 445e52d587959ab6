/*
 * Follows a view that reports pointer activity as status numbers: 0 on entering, 1 on leaving, 2
 * on pressing and 3 on releasing. The fixture records the statuses, and also their order relative
 * to the press callback.
 */
#include "UiTestHelpers.h"

#include "ui/kit/controls/VXTrackView.h"

#include <gtest/gtest.h>

#include <QTest>

namespace {

struct TrackFixture : ::testing::Test
{
    QWidget host;
    VXTrackView *view = nullptr;
    std::vector<unsigned> statuses;
    std::vector<std::string> order;

    void SetUp() override
    {
        view = new VXTrackView(&host);
        view->setGeometry(100, 100, 80, 40);
        view->viewStatusChanged([this](unsigned s) {
            statuses.push_back(s);
            order.push_back("status" + std::to_string(s));
        });
        vxuitest::showHost(&host, QSize(400, 300));
        // The pointer is moved out before the records are cleared, so events caused by showing the
        // window don't count.
        vxuitest::moveOutOf(view);
        statuses.clear();
        order.clear();
    }
};

TEST_F(TrackFixture, EnterShowsHandAndLeaveReports)
{
    vxuitest::moveInto(view);
    EXPECT_EQ(view->cursor().shape(), Qt::PointingHandCursor);
    vxuitest::moveOutOf(view);
    EXPECT_EQ(view->cursor().shape(), Qt::ArrowCursor);
    EXPECT_EQ(statuses, (std::vector<unsigned>{0, 1}));
}

TEST_F(TrackFixture, ForbiddenEffectKeepsArrowAndReportsOnlyLeaving)
{
    view->setIsForbidEffect(true);
    vxuitest::moveInto(view);
    EXPECT_EQ(view->cursor().shape(), Qt::ArrowCursor);
    // Entering is silent when the effect is forbidden, but leaving still reports 1.
    EXPECT_TRUE(statuses.empty());
    vxuitest::moveOutOf(view);
    EXPECT_EQ(statuses, (std::vector<unsigned>{1}));
}

TEST_F(TrackFixture, PressRunsCallbackWithSelectionBeforeReportingThenReleaseReports)
{
    bool seen = false;
    view->setIsSelected(true);
    view->setOnMouseDown([&](bool selected) {
        seen = selected;
        order.push_back("down");
    });
    vxuitest::click(view);
    EXPECT_TRUE(seen);
    // The click first moves the pointer in, which gives status0. The callback runs before status2
    // is reported.
    EXPECT_EQ(order, (std::vector<std::string>{"status0", "down", "status2", "status3"}));
    EXPECT_EQ(view->cursor().shape(), Qt::ArrowCursor);
}

TEST_F(TrackFixture, MouseInViewFollowsPointerAndVisibility)
{
    vxuitest::moveInto(view);
    EXPECT_TRUE(view->mouseInView());
    // The view disappears under a pointer that doesn't move.
    view->hide();
    EXPECT_FALSE(view->mouseInView());
}

} // namespace
