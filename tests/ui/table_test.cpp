/*
 * Drives a table view whose rows are built from a list of model objects, where a model's class
 * name decides which cell class shows it. The tests hand models to load(), then check row heights,
 * geometry and the cell that each model got. Others click, hover or type and watch what comes
 * back, either through listeners registered by event name or as text written into the model. Cells
 * belong to the table and are replaced by a reload, so cell pointers are fetched after load().
 */
#include "UiTestHelpers.h"
#include "support/TestSupport.h"

#include "ui/kit/cells/VXCenterTitleCV.h"
#include "ui/kit/cells/VXHeadlineCV.h"
#include "ui/kit/cells/VXOpenButtonCV.h"
#include "ui/kit/cells/VXPopUpBackCV.h"
#include "ui/kit/cells/VXPopUpContentCV.h"
#include "ui/kit/cells/VXPopUpDetailCV.h"
#include "ui/kit/cells/VXPopUpFailTipsCV.h"
#include "ui/kit/cells/VXPopUpHelpCV.h"
#include "ui/kit/cells/VXPopUpOneBtnCV.h"
#include "ui/kit/cells/VXPopUpSecureTFCV.h"
#include "ui/kit/cells/VXPopUpTFCV.h"
#include "ui/kit/cells/VXPopUpTitleCV.h"
#include "ui/kit/cells/VXPopUpTwoBtnCV.h"
#include "ui/kit/cells/VXSpaceCV.h"
#include "ui/kit/cells/VXSplitlineCV.h"
#include "ui/kit/cells/VXTextFieldCV.h"
#include "ui/kit/cells/VXUserHeaderCV.h"
#include "ui/kit/cells/VXUserModifyPwdCV.h"
#include "ui/kit/controls/VXOpenButton.h"
#include "ui/kit/controls/VXHalfRoundButton.h"
#include "ui/kit/controls/VXTextField.h"
#include "ui/kit/style/VXColor.h"
#include "ui/kit/style/VXFont.h"
#include "ui/kit/table/VXTableRowView.h"
#include "ui/kit/table/VXTableView.h"
#include "util/VXStringExt.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using Models = QList<QSharedPointer<QObject>>;

// The table is a child of host, which deletes it, so the fixture keeps only a plain pointer.
struct TableFixture : ::testing::Test
{
    QWidget host;
    VXTableView *table = nullptr;

    void SetUp() override
    {
        table = new VXTableView(&host);
        table->setGeometry(0, 0, 400, 300);
        vxuitest::showHost(&host, QSize(400, 300));
    }
    // Setting the models and rebuilding the rows are two calls, in this order. Events are
    // processed afterwards so that posted layout work is done before a test reads geometry or
    // clicks.
    void load(const Models &rows)
    {
        table->setData_Source(rows);
        table->reloadData();
        QCoreApplication::processEvents();
    }
};

TEST_F(TableFixture, EmptyListShowsNoRowsAndGivesABareCell)
{
    load({});
    EXPECT_EQ(table->numberOfRows(), 0);
    // With no model to choose a cell class, the table still returns a cell instead of null. The
    // test owns this one and frees it.
    std::unique_ptr<VXTableCellView> cell(table->setupCellConfigWithTableView(0, 0));
    ASSERT_TRUE(cell);
    EXPECT_STREQ(cell->metaObject()->className(), "VXTableCellView");
}

TEST_F(TableFixture, RowsUseTheCellNamedAfterTheModelAndItsHeight)
{
    load({VXSpaceCVModel::height(40), VXPopUpTitleCVModel::title("Title"), VXSpaceCVModel::height(12)});
    ASSERT_EQ(table->numberOfRows(), 3);
    // The cell name is the model's class name without its "Model" ending: VXPopUpTitleCVModel
    // gives VXPopUpTitleCV.
    EXPECT_EQ(table->getCellNameWithId(table->data_Source().at(1).data()), QStringLiteral("VXPopUpTitleCV"));
    EXPECT_STREQ(table->cellAt(1)->metaObject()->className(), "VXPopUpTitleCV");
    EXPECT_EQ(table->rowHeight(0), 40);
    EXPECT_EQ(table->rowHeight(1), 20);
    EXPECT_EQ(table->rowHeight(2), 12);
    // Rows are stacked without gaps, so row 2 starts at 40 + 20 = 60 and spans the full viewport
    // width.
    EXPECT_EQ(table->rowViewAt(2)->geometry(), QRect(0, 60, table->viewport()->width(), 12));
    // Each row shows its own model, even after the measuring pass saw the others.
    EXPECT_EQ(table->cellAt(0)->viewModel(), table->data_Source().at(0));
    EXPECT_EQ(table->cellAt(2)->viewModel(), table->data_Source().at(2));
}

TEST_F(TableFixture, EveryCellKindIsFoundByNameAndHasItsRowHeight)
{
    // Each pair is a model and its expected row height. A height of -1 marks a row with no fixed
    // number, for which the loop only asks for more than 20. A new cell kind needs an entry here
    // to be covered.
    const std::pair<QSharedPointer<QObject>, qreal> rows[] = {
        {VXSpaceCVModel::height(25), 25},
        {VXSplitlineCVModel::padding(30), 1},
        {VXHeadlineCVModel::headline("Headline"), 36},
        {VXCenterTitleCVModel::isSelected(true, "Option", "kOpt", "showDesktop"), 40},
        {VXTextFieldCVModel::defaultValue("", "Website", "kUrl"), 42},
        {VXOpenButtonCVModel::isOpenFile(true, "kOpen"), 40},
        {VXPopUpTitleCVModel::title("Title"), 20},
        {VXPopUpContentCVModel::content("Content"), 82},
        {VXPopUpOneBtnCVModel::btnName("OK", "kOne", 160, true), 40},
        {VXPopUpTwoBtnCVModel::lBtnName("Cancel", "OK", "kL", "kR"), 40},
        {VXPopUpTFCVModel::defaultValue("", "E-mail"), 36},
        {VXPopUpSecureTFCVModel::defaultValue("", "Password"), 36},
        {VXPopUpFailTipsCVModel::title("Wrong"), 16},
        {VXPopUpDetailCVModel::padding(20, QString(), 14, VXColor::appStyle_909090()), 20},
        {VXUserHeaderCVModel::title("Account", "a@b.c", false, "kHead"), 30},
        {VXUserModifyPwdCVModel::oldPwd("", "", "", "kPwd"), 131},
        // These two are as high as the frame they are built with.
        {VXPopUpHelpCVModel::btnName("Help", "kHelp"), -1},
        {VXPopUpBackCVModel::btnEvent("kBack"), -1},
    };
    Models models;
    for (const auto &row : rows)
        models << row.first;
    load(models);
    ASSERT_EQ(table->numberOfRows(), int(std::size(rows)));
    for (int i = 0; i < table->numberOfRows(); ++i) {
        const QString modelClass = QString::fromLatin1(models.at(i)->metaObject()->className());
        VXTableCellView *cell = table->cellAt(i);
        ASSERT_TRUE(cell) << modelClass.toStdString();
        // This checks the naming rule from the other side: the class of the cell that was built,
        // plus "Model", must be the class of the model. A cell of the bare fallback class would
        // fail here.
        EXPECT_EQ(QString::fromLatin1(cell->metaObject()->className()) + "Model", modelClass);
        EXPECT_EQ(cell->viewModel(), models.at(i));
        if (rows[i].second >= 0)
            EXPECT_EQ(table->rowHeight(i), rows[i].second) << modelClass.toStdString();
        else
            EXPECT_GT(table->rowHeight(i), 20) << modelClass.toStdString();
    }
}

TEST_F(TableFixture, ButtonCellsSendTheirModelsEventsAndDisabledOnesNothing)
{
    // Seven rows are clicked with pointer events, so the table is made taller than the fixture's
    // 300 pixels to give them room. Five of them alone take 4 * 40 + 30 = 190, and the help and
    // back rows come on top.
    host.resize(400, 420);
    table->setGeometry(0, 0, 400, 420);
    load({VXPopUpOneBtnCVModel::btnName("OK", "kOne", 160, true),
          VXPopUpOneBtnCVModel::btnName("Off", "kOff", 160, false),
          VXPopUpTwoBtnCVModel::lBtnName("Cancel", "OK", "kL", "kR"),
          VXOpenButtonCVModel::isOpenFile(false, "kOpen"),
          VXPopUpHelpCVModel::btnName("Help", "kHelp"),
          VXPopUpBackCVModel::btnEvent("kBack"),
          VXUserHeaderCVModel::title("Account", "a@b.c", false, "kHead")});
    QStringList sent;
    // The disabled button's kOff is listened to as well. Without that listener an event from it
    // would be dropped and the test could not notice it.
    for (const char *name : {"kOne", "kOff", "kL", "kR", "kOpen", "kHelp", "kBack", "kHead"})
        table->addCellViewEventListenerWithName(name, [&sent, name](int row, const QSharedPointer<QObject> &, const QVariant &msg) {
            // An entry reads as name, row and a mark for a payload, such as "kL@2" for the left
            // button in row 2. The expected list has no "+msg", so it also proves that these
            // events carry no payload.
            sent << QStringLiteral("%1@%2%3").arg(name).arg(row).arg(msg.isValid() ? "+msg" : "");
        });
    auto cell = [&](int row) { return table->cellAt(row); };
    vxuitest::click(qobject_cast<VXPopUpOneBtnCV *>(cell(0))->btn);
    vxuitest::click(qobject_cast<VXPopUpOneBtnCV *>(cell(1))->btn);
    vxuitest::click(qobject_cast<VXPopUpTwoBtnCV *>(cell(2))->leftBtn);
    vxuitest::click(qobject_cast<VXPopUpTwoBtnCV *>(cell(2))->rightBtn);
    vxuitest::click(qobject_cast<VXOpenButtonCV *>(cell(3))->btn);
    vxuitest::click(qobject_cast<VXPopUpHelpCV *>(cell(4))->helpBtn);
    vxuitest::click(qobject_cast<VXPopUpBackCV *>(cell(5))->backBtn);
    // The header row is clicked on the cell itself, near its corner, and not on a button inside
    // it.
    vxuitest::click(cell(6), QPoint(5, 5));
    EXPECT_EQ(sent, (QStringList{"kOne@0", "kL@2", "kR@2", "kOpen@3", "kHelp@4", "kBack@5", "kHead@6"}));
}

TEST_F(TableFixture, DetailRowIsTwentyHighWhenEmptyAndOtherwiseAsHighAsItsWrappedText)
{
    const QString text = QStringLiteral("A long paragraph that has to wrap over more than one line in a narrow form, "
                                        "so that the row grows with it.");
    load({VXPopUpDetailCVModel::padding(20, QString(), 14, VXColor::appStyle_909090()),
          VXPopUpDetailCVModel::padding(20, text, 14, VXColor::appStyle_909090())});
    EXPECT_EQ(table->rowHeight(0), 20);
    // The padding of 20 applies on both sides, so the text wraps in the viewport width less 40.
    const qreal width = table->viewport()->width() - 40;
    // A measured text height can be fractional and is rounded up, so 33.2 would give a row of 34.
    // Rounding down could cut off the last line.
    const qreal expected = std::ceil(VXStringExt::sizeWithMaxW(text, width, VXFont::STHeitiSCLight(14)).height());
    EXPECT_EQ(table->rowHeight(1), expected);
    EXPECT_GT(table->rowHeight(1), 20);
}

TEST_F(TableFixture, RowHoverPerformsRowEventsWithTheRowIndex)
{
    load({VXSpaceCVModel::height(50), VXSpaceCVModel::height(50)});
    // The two rows cover y 0 to 99. The pointer is parked below them before the listeners are
    // added, so its starting position can't add an event.
    vxuitest::moveTo(&host, QPoint(399, 299));
    std::vector<std::pair<unsigned, int>> events;
    table->addRowViewEventListenerWithName(0, [&](int row, const QSharedPointer<QObject> &) { events.push_back({0, row}); });
    table->addRowViewEventListenerWithName(1, [&](int row, const QSharedPointer<QObject> &) { events.push_back({1, row}); });
    vxuitest::moveTo(table->rowViewAt(1), QPoint(10, 25));
    vxuitest::moveTo(table->rowViewAt(0), QPoint(10, 25));
    // Event 0 is entering and event 1 is leaving. Moving to row 1 gives {0, 1}; going on to row 0
    // first leaves row 1, {1, 1}, and then enters row 0, {0, 0}.
    const std::vector<std::pair<unsigned, int>> expected{{0, 1}, {1, 1}, {0, 0}};
    EXPECT_EQ(events, expected);
}

TEST_F(TableFixture, SelectingACenterTitleRowSendsItsEventOtherRowsNothing)
{
    auto option = VXCenterTitleCVModel::isSelected(false, "Option", "kOptionEvent", "showDesktop");
    load({VXSpaceCVModel::height(40), option});
    // The start value -2 is no row index, so a 1 can only have come from the listener.
    int calls = 0, row = -2;
    QSharedPointer<QObject> seen;
    table->addCellViewEventListenerWithName("kOptionEvent", [&](int r, const QSharedPointer<QObject> &m, const QVariant &) {
        ++calls;
        row = r;
        seen = m;
    });
    vxuitest::click(table->rowViewAt(0));
    EXPECT_EQ(calls, 0);
    vxuitest::click(table->rowViewAt(1));
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(row, 1);
    EXPECT_EQ(seen, option);
}

TEST_F(TableFixture, CellEventsGoToTheLastListenerAndUnlistenedOnesAreDropped)
{
    auto field = VXTextFieldCVModel::defaultValue("", "Website", "kUrlEvent");
    load({field});
    QStringList first, second;
    table->addCellViewEventListenerWithName("kUrlEvent", [&](int, const QSharedPointer<QObject> &, const QVariant &m) { first << m.toString(); });
    // A name has one listener at a time, so this registration replaces the one above, and first
    // must stay empty.
    table->addCellViewEventListenerWithName("kUrlEvent", [&](int, const QSharedPointer<QObject> &, const QVariant &m) { second << m.toString(); });
    auto *cell = qobject_cast<VXTextFieldCV *>(table->cellAt(0));
    ASSERT_TRUE(cell);
    cell->inputTf->setText("a");
    EXPECT_TRUE(first.isEmpty());
    EXPECT_EQ(second, QStringList{"a"});
    // Nobody listens to this name; the event has to vanish without reaching the kUrlEvent
    // listener.
    cell->performCellViewEventWithName("kNobody", 1);
    table->removeAllCellViewEvent();
    // The text changes again, but the listeners are gone, so second keeps its single entry "a".
    cell->inputTf->setText("ab");
    EXPECT_EQ(second.size(), 1);
}

TEST_F(TableFixture, RemovedModelGivesTheNotFoundRow)
{
    auto field = VXTextFieldCVModel::defaultValue("", "", "kEvent");
    load({field});
    int row = 0;
    table->addCellViewEventListenerWithName("kEvent", [&](int r, const QSharedPointer<QObject> &, const QVariant &) { row = r; });
    auto *cell = table->cellAt(0);
    // The list is emptied without a reload, so the cell is still there while its model is no
    // longer in the list. The row index is looked up when the event is sent, which is why it can't
    // be found now.
    table->data_Source().clear();
    cell->performCellViewEventWithName("kEvent");
    EXPECT_EQ(row, VXTableView::kNotFound);
}

TEST_F(TableFixture, FieldRowsWriteTheirTextBackIntoTheModel)
{
    auto plain = VXPopUpTFCVModel::defaultValue("me@example.com", "E-mail");
    auto secret = VXPopUpSecureTFCVModel::defaultValue("", "Password");
    load({plain, secret});
    auto *plainCell = qobject_cast<VXPopUpTFCV *>(table->cellAt(0));
    auto *secretCell = qobject_cast<VXPopUpSecureTFCV *>(table->cellAt(1));
    ASSERT_TRUE(plainCell && secretCell);
    EXPECT_EQ(plainCell->inputTf->text(), QStringLiteral("me@example.com"));
    // The typed characters go in at the cursor, which is at the end of the preset text, so the
    // model ends with "comx". No save step is needed: typing alone updates the model.
    QTest::keyClicks(plainCell->inputTf, "x");
    QTest::keyClicks(secretCell->inputTf, "pw");
    EXPECT_EQ(plain->defaultValue(), QStringLiteral("me@example.comx"));
    EXPECT_EQ(secret->defaultValue(), QStringLiteral("pw"));
}

TEST_F(TableFixture, PasswordChangeSaveIsEnabledOnlyWithAllThreeFieldsFilled)
{
    auto model = VXUserModifyPwdCVModel::oldPwd("", "", "", "kModifyPwdEvent");
    load({model});
    auto *cell = qobject_cast<VXUserModifyPwdCV *>(table->cellAt(0));
    ASSERT_TRUE(cell);
    EXPECT_EQ(table->rowHeight(0), 131);
    int saves = 0;
    table->addCellViewEventListenerWithName("kModifyPwdEvent", [&](int, const QSharedPointer<QObject> &, const QVariant &) { ++saves; });

    EXPECT_FALSE(cell->saveBtn->isEnabled());
    QTest::keyClicks(cell->oldPwdTF, "old");
    QTest::keyClicks(cell->nPwdTF, "new");
    EXPECT_FALSE(cell->saveBtn->isEnabled());
    // The repeated password "n" differs from "new" on purpose. The button depends only on the
    // three fields being filled; whether the two passwords match plays no part in it.
    QTest::keyClicks(cell->reNPwdTF, "n");
    EXPECT_TRUE(cell->saveBtn->isEnabled());
    // Emptying any one field has to disable the button again, and the click that follows must not
    // be counted as a save.
    cell->nPwdTF->clear();
    EXPECT_FALSE(cell->saveBtn->isEnabled());
    vxuitest::click(cell->saveBtn);
    EXPECT_EQ(saves, 0);

    QTest::keyClicks(cell->nPwdTF, "new");
    vxuitest::click(cell->saveBtn);
    EXPECT_EQ(saves, 1);
    EXPECT_EQ(model->oldPwd(), QStringLiteral("old"));
    EXPECT_EQ(model->nPwd(), QStringLiteral("new"));
    EXPECT_EQ(model->reNPwd(), QStringLiteral("n"));
}

TEST_F(TableFixture, ReloadInsideACellEventKeepsTheTableWhole)
{
    auto option = VXCenterTitleCVModel::isSelected(false, "Option", "kOptionEvent", "");
    load({option});
    // The listener reloads the table while the click that caused the event is still being handled,
    // so the clicked row is replaced in the middle of its own event. Code that runs in the row or
    // cell after sending an event must allow for this.
    table->addCellViewEventListenerWithName("kOptionEvent", [&](int, const QSharedPointer<QObject> &, const QVariant &) {
        option->setIsSelected(true);
        load({VXSpaceCVModel::height(10), option});
    });
    vxuitest::click(table->rowViewAt(0));
    // Spinning the event loop lets deferred work, such as delayed deletion of the old row, run
    // before the table is read.
    vxtest::spin(20);
    ASSERT_EQ(table->numberOfRows(), 2);
    // The same option object moved from row 0 to row 1, and its new cell shows the selected state
    // as its background colour.
    EXPECT_EQ(table->cellAt(1)->layerBackgroundColor(), VXColor::appStyle_F3F3F3());
}

} // namespace
