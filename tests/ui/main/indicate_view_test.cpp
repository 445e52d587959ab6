// The mouse picture's indicators and spots: where line, dot and name go for both directions,
// the fades, and the selected looks.
#include "ui/MainScreenSupport.h"
#include "ui/UiTestHelpers.h"
#include "support/TestSupport.h"

#include "ui/kit/controls/VXFlippedView.h"
#include "ui/kit/controls/VXImageView.h"
#include "ui/kit/style/VXColor.h"
#include "ui/main/VXIndicateView.h"
#include "ui/main/VXMouseButton.h"

#include <QLabel>

#include <gtest/gtest.h>

namespace {

using namespace vxmaintest;

// Tests one indicator of 400 by 56 on a bare host, in its own coordinates. The usual order is to
// set the line length, which lays out line, dot and label, then to set a name, which starts a fade
// when visibility has to change, and then to wait until the animation ends before reading the
// final alpha. The host is the view's Qt parent and deletes it, so the raw pointer needs no
// cleanup.
struct IndicateViewTest : ::testing::Test
{
    QWidget host;
    VXIndicateView *view = nullptr;
    void SetUp() override
    {
        useLanguage("en");
        vxuitest::showHost(&host, QSize(600, 200));
        view = new VXIndicateView(&host);
        view->setGeometry(50, 50, 400, 56);
        view->show();
    }
    bool settled() const { return !view->isAnimating(); }
};

TEST_F(IndicateViewTest, LineDotAndLabelForBothDirections)
{
    struct Case {
        int direction;
        QRect line, dot;
        int labelLeft, labelRight;
        Qt::Alignment align;
    };
    // The label edges follow from the dot and from QRect::right() being inclusive. Running right,
    // the dot covers 100 to 109, so the name starts at 110 + 5 = 115 and ends at 399 in a view 400
    // wide. Running left, the dot starts at 290, so the last label column is 290 - 6 - 1 = 283.
    const Case cases[] = {
        // Right from the left edge; the name starts 5 points after the dot.
        {1, QRect(0, 28, 100, 1), QRect(100, 23, 10, 10), 115, 399, Qt::AlignLeft},
        // Left from the right edge; the name ends 6 points before the dot.
        {0, QRect(300, 28, 100, 1), QRect(290, 23, 10, 10), 0, 283, Qt::AlignRight},
    };
    for (const Case &c : cases) {
        // Both cases use the same view, so the second one also proves that a changed direction
        // replaces the earlier layout.
        view->setLineLength(100, c.direction);
        EXPECT_EQ(view->alpha(), 0.0);
        EXPECT_EQ(view->indicateLine()->geometry(), c.line) << c.direction;
        EXPECT_EQ(view->pointView()->geometry(), c.dot) << c.direction;
        EXPECT_EQ(view->actionNameLabel()->geometry().left(), c.labelLeft) << c.direction;
        EXPECT_EQ(view->actionNameLabel()->geometry().right(), c.labelRight) << c.direction;
        // Alignment is a set of flags; the mask tests the horizontal part and leaves the vertical
        // part open.
        EXPECT_TRUE(view->actionNameLabel()->alignment() & c.align);
        EXPECT_EQ(view->actionNameLabel()->geometry().center().y(), c.dot.center().y());
    }
}

TEST_F(IndicateViewTest, NameFadesInNoneFadesOutAndAnotherNameOnlyReplacesTheText)
{
    view->setLineLength(120, 1);
    view->setActionName("Show desktop");
    EXPECT_EQ(view->actionNameLabel()->text(), "Show desktop");
    EXPECT_TRUE(view->isAnimating());
    // About half of the 250 ms fade, which keeps alpha strictly between its two ends.
    vxtest::spin(120);
    EXPECT_GT(view->alpha(), 0.0);
    EXPECT_LT(view->alpha(), 1.0) << "a fade of 0.25 s";
    ASSERT_TRUE(vxtest::waitUntil([&] { return settled(); }, 1000));
    EXPECT_EQ(view->alpha(), 1.0);

    // The view is already fully visible, so a fade here would be a needless flicker.
    view->setActionName("Mute");
    EXPECT_FALSE(view->isAnimating());
    EXPECT_EQ(view->actionNameLabel()->text(), "Mute");
    EXPECT_EQ(view->alpha(), 1.0);

    view->setActionName("None");
    EXPECT_TRUE(view->isAnimating());
    ASSERT_TRUE(vxtest::waitUntil([&] { return settled(); }, 1000));
    EXPECT_EQ(view->alpha(), 0.0);
    EXPECT_EQ(view->actionName(), "None");

    view->setActionName("None");
    EXPECT_FALSE(view->isAnimating()) << "already hidden";
    EXPECT_EQ(view->alpha(), 0.0);
}

TEST_F(IndicateViewTest, ANameDuringAFadeOutEndsVisible)
{
    view->setLineLength(120, 0);
    view->setActionName("Mute");
    ASSERT_TRUE(vxtest::waitUntil([&] { return settled(); }, 1000));
    view->setActionName("None");
    // Interrupts the fade-out at about a quarter of its length. If the old fade still ran to its
    // end, the new name would be left at alpha 0.
    vxtest::spin(60);
    view->setActionName("Search");
    ASSERT_TRUE(vxtest::waitUntil([&] { return settled(); }, 1000));
    EXPECT_EQ(view->alpha(), 1.0);
    EXPECT_EQ(view->actionNameLabel()->text(), "Search");
}

TEST_F(IndicateViewTest, ChineseNoneHidesTheEnglishWordDoesNot)
{
    // The language changes after the view was built, so the word that hides the indicator has to
    // be looked up later than in the constructor.
    useLanguage("cn");
    view->setLineLength(120, 1);
    view->setActionName("None");
    ASSERT_TRUE(vxtest::waitUntil([&] { return settled(); }, 1000));
    EXPECT_EQ(view->alpha(), 1.0) << "\"None\" is a name like any other in Chinese";
    view->setActionName(QString::fromUtf8("无"));
    ASSERT_TRUE(vxtest::waitUntil([&] { return settled(); }, 1000));
    EXPECT_EQ(view->alpha(), 0.0);
}

TEST_F(IndicateViewTest, SelectedLooks)
{
    view->setLineLength(120, 1);
    view->setIsSelect(true);
    EXPECT_EQ(view->pointView()->image().name(), "icon_point2");
    EXPECT_EQ(view->indicateLine()->layerBackgroundColor(), VXColor::appStyle_3E33D3());
    EXPECT_EQ(view->actionNameLabel()->palette().color(QPalette::WindowText), VXColor::appStyle_4034D0());
    // Deselecting must bring back all three normal looks: dot image, line colour and text colour.
    view->setIsSelect(false);
    EXPECT_EQ(view->pointView()->image().name(), "icon_point");
    EXPECT_EQ(view->indicateLine()->layerBackgroundColor(), VXColor::appStyle_505050());
    EXPECT_EQ(view->actionNameLabel()->palette().color(QPalette::WindowText), VXColor::appStyle_030406());
}

TEST_F(IndicateViewTest, MouseButtonClicksOncePerPressAndShowsItsSelection)
{
    auto *spot = new VXMouseButton(&host);
    spot->setGeometry(10, 10, 28, 28);
    spot->show();
    int clicks = 0;
    QObject::connect(spot, &QAbstractButton::clicked, [&] { ++clicks; });
    QWidget *top = spot->window();
    // The events go to the native window, so the centre of the 28 by 28 spot is mapped to window
    // coordinates first.
    const QPoint p = spot->mapTo(top, QPoint(14, 14));
    // Sends two presses and two releases. A plain QAbstractButton handles the double-click event
    // as another press and would count 2.
    QTest::mouseDClick(top->windowHandle(), Qt::LeftButton, Qt::NoModifier, p);
    QCoreApplication::processEvents();
    EXPECT_EQ(clicks, 1) << "the second press of a double click is no second click";

    EXPECT_EQ(spot->imageName(), "btn_focus");
    spot->setIsSelected(true);
    EXPECT_EQ(spot->imageName(), "btn_focus_hl");
}

} // namespace
