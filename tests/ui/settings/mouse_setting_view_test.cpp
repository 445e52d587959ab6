// The button settings popup over a real store, driven with real pointer and key events.
#include "SettingsFixture.h"

#include "engine/VXKeyBoardCombination.h"
#include "model/VXKeyFlags.h"
#include "store/VXMouseKeyWriter.h"
#include "ui/kit/cells/VXCenterTitleCV.h"
#include "ui/kit/cells/VXOpenButtonCV.h"
#include "ui/kit/cells/VXShortcutFieldCV.h"
#include "ui/kit/cells/VXTextFieldCV.h"
#include "ui/kit/controls/VXFlippedView.h"
#include "ui/kit/controls/VXImageView.h"
#include "ui/kit/controls/VXOpenButton.h"
#include "ui/kit/controls/VXTextField.h"
#include "ui/kit/popup/VXNormalAnimation.h"
#include "ui/kit/style/VXColor.h"
#include "ui/settings/VXMouseSettingController.h"
#include "ui/settings/VXMouseSettingView.h"
#include "ui/settings/VXSettingOptions.h"
#include "ui/settings/VXSettingsPopUpFunction.h"
#include "util/VXAccessTexts.h"
#include "util/VXTexts.h"

#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSettings>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <linux/input-event-codes.h>

using namespace settingstest;

namespace {

// Drives the button settings popup with real clicks and keys, then compares what it shows, what
// the model entry holds and what the store commits. A test may first write a starting entry with
// change(), then opens the popup with show(), picks a function with choose() and works on the
// details panel beside the list. show() has to run before the other helpers, because they read the
// view it sets. Reports from the popup are counted in changes, while commits are counted by a
// CommitCounter that a test creates once its setup is written. To prove that something was stored,
// a test calls reopen() and fetches the entry again instead of trusting the one it holds.
class MouseSettingViewTest : public SettingsTest
{
protected:
    // The view is looked up under the host and not taken from the popup manager, so a test that
    // opens several popups should get rid of the old view first. The result is null when no view
    // is found, which is why tests wrap the call in ASSERT_TRUE.
    VXMouseSettingView *show(quint16 type = VXUsageSideUp)
    {
        mgrPopup = VXPopUpFunction::show_mouseSettingView(&host, entry(type), type, nullptr,
                                                          [this](const QVariant &msg) {
                                                              // Counts the reports from the popup and checks that
                                                              // each one carries an empty message. The lambda
                                                              // captures the fixture, and the popup is closed in
                                                              // TearDown at the latest, while the fixture still
                                                              // exists.
                                                              ++changes;
                                                              EXPECT_FALSE(msg.isValid());
                                                          });
        view = host.findChild<VXMouseSettingView *>();
        return view;
    }
    // Chooses a function and lets the popup settle at its new width: a click beside a popup
    // that is still widening would land on the cover and close it.
    void choose(const char *key)
    {
        const int row = rowOfKey(optionView(), QString::fromLatin1(key));
        // rowOfKey gives -1 for a key without a row. A failed ASSERT leaves only this helper, so
        // the calling test still goes on with its next line.
        ASSERT_GE(row, 0) << key;
        clickRow(optionView(), row);
        // qWait runs the event loop, which lets the animation advance. The limit is 400 rounds of
        // 5 ms, about two seconds; running out of rounds does not fail here, so a test that
        // depends on the final width checks it itself.
        for (int i = 0; i < 400 && view->isTransforming(); ++i)
            QTest::qWait(5);
    }
    // The panel's centred title row with that key.
    int panelRow(const char *key)
    {
        // The panel can mix title rows with other kinds of rows. Those give a null model here and
        // are skipped, but they still count, so the index returned is the table row that clickRow
        // expects.
        const auto &rows = multipleView()->data_Source();
        for (int i = 0; i < rows.size(); ++i) {
            auto row = VXModelAs<VXCenterTitleCVModel>(rows.at(i));
            if (row && row->actionKey() == QLatin1String(key))
                return i;
        }
        return -1;
    }
    QStringList selectedPanelKeys()
    {
        // Keys are collected in row order, so comparing with a list checks the order of the
        // selected rows as well as their number.
        QStringList keys;
        for (const auto &m : multipleView()->data_Source()) {
            auto row = VXModelAs<VXCenterTitleCVModel>(m);
            if (row && row->isSelected())
                keys << row->actionKey();
        }
        return keys;
    }
    // Finds the first text field cell of the panel, or null when the current function has none.
    // Asking again after a change of function avoids holding a cell of the previous panel.
    VXTextFieldCV *panelField()
    {
        for (int i = 0; i < multipleView()->numberOfRows(); ++i) {
            if (auto *cell = qobject_cast<VXTextFieldCV *>(multipleView()->cellAt(i)))
                return cell;
        }
        return nullptr;
    }
    void clickField(VXTextFieldCV *cell)
    {
        // A widget has the keyboard focus only while its window is active, so the host is
        // activated before the click. Without the focus, the keys typed afterwards would prove
        // nothing.
        host.activateWindow();
        vxuitest::click(cell->inputTf);
        ASSERT_TRUE(cell->inputTf->hasFocus());
    }

    // The parts are looked up by object name on each call, so they follow the view that show() set
    // last. They are null when there is no view or the name does not match.
    VXTableView *optionView() const { return part<VXTableView>(view, "optionView"); }
    VXTableView *multipleView() const { return part<VXTableView>(view, "multipleView"); }
    VXFlippedView *splitline() const { return part<VXFlippedView>(view, "splitline"); }
    QLabel *topViewActionName() const { return part<QLabel>(view, "topViewActionName"); }

    VXPopUpManager::Ptr mgrPopup;
    // Not cleared when the popup closes. Once the view has been deleted, this pointer must not be
    // used until show() has set it again.
    VXMouseSettingView *view = nullptr;
    int changes = 0;
};

TEST_F(MouseSettingViewTest, OpensWidenedAtOnceForAStoredFolder)
{
    const auto e = entry(VXUsageSideUp);
    change([&] {
        e->setActionKey(kActionOpenFolder);
        e->setOpenFolderPath(QStringLiteral("/home/someone/Music"));
    });
    ASSERT_TRUE(show());

    // The full width is the 310 of the option list plus the 270 of the details panel. Nothing
    // waits between show() and this check, so a popup that still had to widen would fail.
    EXPECT_EQ(view->width(), 580) << "no animation when opening";
    EXPECT_EQ(view->pos(), QPoint(356, 150));
    EXPECT_TRUE(multipleView()->isVisible());
    // The panel starts where the list ends, at x 310. From top 74 with a height of the view's less
    // 75, it stops one pixel above the bottom edge.
    EXPECT_EQ(multipleView()->geometry(), QRect(310, 74, 270, view->height() - 75));
    EXPECT_TRUE(splitline()->isVisible());
    // The line takes the last pixel column before the panel: x 309 with width 1, so it ends
    // exactly where the panel begins.
    EXPECT_EQ(splitline()->geometry(), QRect(309, 74, 1, 389));
    EXPECT_EQ(selectedKeys(optionView()), QStringList{kActionOpenFolder});
    EXPECT_EQ(topViewActionName()->text(), VXText::openFolders());
    ASSERT_NE(panelField(), nullptr);
    EXPECT_EQ(panelField()->inputTf->text(), QStringLiteral("/home/someone/Music"));
    // The selected row is scrolled into view (it is the 14th of 19).
    VXTableRowView *row = optionView()->rowViewAt(rowOfKey(optionView(), kActionOpenFolder));
    // The row's rectangle is mapped into viewport coordinates, so contains() is true only if the
    // whole row is in sight and not just a part of it.
    const QRect visible = optionView()->viewport()->rect();
    EXPECT_TRUE(visible.contains(QRect(row->mapTo(optionView()->viewport(), QPoint()), row->size())));
    // Showing a stored function is not a choice, so opening must not report a change.
    EXPECT_EQ(changes, 0);
}

TEST_F(MouseSettingViewTest, ChoosingAFunctionWithoutDetailsNarrowsOverTimeAndKeepsThePath)
{
    const auto e = entry(VXUsageSideUp);
    change([&] {
        e->setActionKey(kActionOpenFolder);
        e->setOpenFolderPath(QStringLiteral("/srv/share"));
    });
    ASSERT_TRUE(show());
    // Created after the starting entry is written and the popup is open, so it counts only what
    // the click below causes.
    CommitCounter commits;
    ASSERT_TRUE(commits.attached());

    // clickRow is used here and not choose(), because choose() waits until the popup has settled
    // and the widths in between would be missed.
    clickRow(optionView(), rowOfKey(optionView(), kActionShowDesktop));
    EXPECT_EQ(e->actionKey(), QLatin1String(kActionShowDesktop));
    EXPECT_EQ(commits.commits, 1);
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(topViewActionName()->text(), VXText::showDesktop());
    EXPECT_EQ(selectedKeys(optionView()), QStringList{kActionShowDesktop});

    // The width passes through values in between on its way to 310.
    QSet<int> widths;
    // Samples the width every 5 ms for up to 200 rounds. A set is enough, since only the presence
    // of other widths matters and not their order.
    for (int i = 0; i < 200 && view->width() != 310; ++i) {
        widths.insert(view->width());
        QTest::qWait(5);
    }
    EXPECT_EQ(view->width(), 310);
    EXPECT_EQ(view->x(), 356);
    // With both end values taken out, anything left was seen on the way. For example, samples of
    // 580, 450 and 310 leave 450, while a jump leaves nothing.
    widths.remove(580);
    widths.remove(310);
    EXPECT_FALSE(widths.isEmpty()) << "narrowed in one step";
    EXPECT_FALSE(multipleView()->isVisible());
    EXPECT_FALSE(splitline()->isVisible());

    reopen();
    // Read through a manager fetched after the reopen, so the values come from the store. The
    // folder path has to survive even though the chosen function does not use it.
    const auto stored = VXMouseStoreMgr::mouseForApp(kAppNameAllKey)->getMouseKeyModel(VXUsageSideUp);
    EXPECT_EQ(stored->actionKey(), QLatin1String(kActionShowDesktop));
    EXPECT_EQ(stored->openFolderPath(), QStringLiteral("/srv/share"));
}

TEST_F(MouseSettingViewTest, StartPointPerButtonType)
{
    // Each row pairs a button type with the popup's top left corner in the host. The types differ
    // only in x; y is 150 throughout.
    const struct {
        quint16 type;
        QPoint point;
    } cases[] = {
        {VXUsageMiddle, {396, 150}},
        {VXUsageSideUp, {356, 150}},
        {VXUsageSideDown, {378, 150}},
        {VXUsageMiddleScrollWheel, {0, 150}},
        {VXUsageRight, {0, 150}},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(VXSettingOptions::buttonPopUpPoint(c.type), QPointF(c.point)) << c.type;
        // For this type only the computed point is checked; no popup is opened.
        if (c.type == VXUsageRight)
            continue;
        ASSERT_TRUE(show(c.type));
        EXPECT_EQ(view->pos(), c.point) << c.type;
        mgrPopup->closeNoAnimation();
        // The view is detached and deleted at once, so that the lookup in show() cannot find it
        // again in the next round.
        view->setParent(nullptr);
        delete view;
    }
}

TEST_F(MouseSettingViewTest, ScreenshotRowsKeepOneSelectionPerGroup)
{
    ASSERT_TRUE(show());
    const auto e = entry(VXUsageSideUp);
    choose(kActionScreenCapture);
    // The nine rows hold two independent groups, what to capture and where to save it. Choosing
    // the function already shows one selected row in each.
    EXPECT_EQ(multipleView()->numberOfRows(), 9);
    EXPECT_EQ(selectedPanelKeys(), (QStringList{kScreenCaptureFullKey, kScreenCaptureSaveFileKey}));
    // The clicks below need the widened panel, so the test stops here if the popup has not reached
    // its full width.
    ASSERT_EQ(view->width(), 580);

    // A click moves the selection only within its own group: the window mode replaces the full
    // screen mode while saving to a file stays selected.
    clickRow(multipleView(), panelRow(kScreenCaptureWindowKey));
    EXPECT_EQ(e->screenShot()->shotMode(), QLatin1String(kScreenCaptureWindowKey));
    EXPECT_EQ(selectedPanelKeys(), (QStringList{kScreenCaptureWindowKey, kScreenCaptureSaveFileKey}));

    clickRow(multipleView(), panelRow(kScreenCaptureSaveShearPlateKey));
    EXPECT_EQ(e->screenShot()->saveMode(), QLatin1String(kScreenCaptureSaveShearPlateKey));
    EXPECT_EQ(selectedPanelKeys(), (QStringList{kScreenCaptureWindowKey, kScreenCaptureSaveShearPlateKey}));

    // Goes back to the first group after a change in the second, to show that the save mode chosen
    // in between is kept.
    clickRow(multipleView(), panelRow(kScreenCaptureAreaKey));
    EXPECT_EQ(selectedPanelKeys(), (QStringList{kScreenCaptureAreaKey, kScreenCaptureSaveShearPlateKey}));
    // The one report comes from choose(). The three clicks on panel rows change the entry without
    // calling the popup's callback, unlike the rows of the mouse click function.
    EXPECT_EQ(changes, 1) << "only the choice of the function is reported";

    reopen();
    const auto stored = VXMouseStoreMgr::mouseForApp(kAppNameAllKey)->getMouseKeyModel(VXUsageSideUp);
    EXPECT_EQ(stored->screenShot()->shotMode(), QLatin1String(kScreenCaptureAreaKey));
    EXPECT_EQ(stored->screenShot()->saveMode(), QLatin1String(kScreenCaptureSaveShearPlateKey));
}

TEST_F(MouseSettingViewTest, ClickRowsReportTheFunctionAndTheClick)
{
    ASSERT_TRUE(show());
    const auto e = entry(VXUsageSideUp);
    // A row chosen in another panel must not keep the row at its place here from being chosen.
    choose(kActionScreenCapture);
    clickRow(multipleView(), panelRow(kScreenCaptureAreaKey));
    // The row just clicked has index 2, the same index as the triple click row used below. The
    // test relies on this match, so a new row above either of them would break its setup.
    ASSERT_EQ(panelRow(kScreenCaptureAreaKey), 2);

    choose(kActionMouseChick);
    // Two calls of choose() give two reports; the screenshot row clicked between them adds none.
    EXPECT_EQ(changes, 2);
    EXPECT_EQ(e->actionKey(), QLatin1String(kActionMouseChick));
    // A left click is selected before any row of this panel has been clicked.
    EXPECT_EQ(selectedPanelKeys(), QStringList{kMouseChickLeftKey});
    ASSERT_EQ(panelRow(kMouseChickLeftTripleKey), 2);
    // Selects index 2 again, now in another panel. If the selected index were carried over from
    // the screenshot panel, this click would look like one on the current row and be ignored.
    clickRow(multipleView(), 2);
    EXPECT_EQ(e->chickActionKey(), QLatin1String(kMouseChickLeftTripleKey));
    // Here a panel row is reported too, because the chosen click is part of the function's
    // displayed name: two reports become three, and the next click makes four.
    EXPECT_EQ(changes, 3);

    clickRow(multipleView(), panelRow(kMouseChickRightKey));
    EXPECT_EQ(e->chickActionKey(), QLatin1String(kMouseChickRightKey));
    EXPECT_EQ(selectedPanelKeys(), QStringList{kMouseChickRightKey});
    EXPECT_EQ(changes, 4);
    EXPECT_EQ(VXControlFunctionName(e->actionKey(), e->chickActionKey()), VXText::clickTheRightButton());
}

TEST_F(MouseSettingViewTest, OptionListScrollsWithAThinBarWithoutArrows)
{
    ASSERT_TRUE(show());
    QScrollBar *bar = optionView()->verticalScrollBar();
    // Polishing applies the style first, so the size hint is the styled one and not a default.
    bar->ensurePolished();
    EXPECT_EQ(bar->sizeHint().width(), VXTableView::kScrollBarWidth);
    // The option is filled by hand because QScrollBar::initStyleOption is protected. The range,
    // position and page step are copied from the bar so that the style lays out the same bar the
    // user sees.
    QStyleOptionSlider option;
    option.initFrom(bar);
    option.orientation = Qt::Vertical;
    option.minimum = bar->minimum();
    option.maximum = bar->maximum();
    option.sliderPosition = bar->sliderPosition();
    option.pageStep = bar->pageStep();
    // Asks the style for the rectangles of both arrow buttons. A height of zero or less means that
    // no space is kept for them.
    for (QStyle::SubControl arrow : {QStyle::SC_ScrollBarAddLine, QStyle::SC_ScrollBarSubLine})
        EXPECT_LE(bar->style()->subControlRect(QStyle::CC_ScrollBar, &option, arrow, bar).height(), 0);
}

TEST_F(MouseSettingViewTest, FileAndFolderPlaceholdersAreReadableWhole)
{
    // The expected texts below are English literals, so the language is set before a popup is
    // built, and the cached language is dropped so that the setting takes effect.
    QSettings().setValue(QStringLiteral("AppleLanguages"), QStringList{QStringLiteral("en-US")});
    VXResetLanguageCacheForTesting();
    for (const char *key : {kActionOpenFile, kActionOpenFolder}) {
        ASSERT_TRUE(show());
        choose(key);
        VXTextFieldCV *cell = panelField();
        ASSERT_NE(cell, nullptr) << key;
        const QString text = QString::fromLatin1(key) == QLatin1String(kActionOpenFile)
            ? QStringLiteral("Enter the location for the file")
            : QStringLiteral("Enter the location for the folder");
        // A placeholder shows only while the field is empty, so text left in the field would make
        // the checks below meaningless.
        ASSERT_TRUE(cell->inputTf->text().isEmpty());
        // Either the field's own placeholder fits, or the label shows it whole on two lines
        // inside the field.
        const QFontMetrics fm(cell->inputTf->font());
        if (cell->inputTf->placeholderText() == text) {
            // The text has to fit in the field's width less 8 pixels. If the field has a different
            // placeholder or none, the branch below expects a label to carry the text.
            EXPECT_LE(fm.horizontalAdvance(text), cell->inputTf->width() - 8) << key;
        } else {
            QLabel *label = cell->findChild<QLabel *>(QStringLiteral("placeholderLabel"));
            ASSERT_TRUE(label && label->isVisible()) << key;
            EXPECT_EQ(label->text(), text);
            EXPECT_TRUE(cell->contentView->rect().contains(label->geometry())) << key;
            EXPECT_GE(label->x(), cell->inputTf->x());
            // heightForWidth gives the height the wrapped text needs at the label's width. If that
            // were more than the label's height, the last line would be cut off.
            EXPECT_LE(label->heightForWidth(label->width()), label->height()) << key;
            // Typing hides it; emptying the field brings it back.
            QTest::keyClicks(cell->inputTf, QStringLiteral("/x"));
            EXPECT_FALSE(label->isVisible());
            cell->inputTf->clear();
            EXPECT_TRUE(label->isVisible());
        }
        mgrPopup->closeNoAnimation();
        QCoreApplication::processEvents();
    }
}

TEST_F(MouseSettingViewTest, AddressFieldStoresItsTextOnceWhenTypingPauses)
{
    ASSERT_TRUE(show());
    const auto e = entry(VXUsageSideUp);
    choose(kActionOpenURL);
    VXTextFieldCV *cell = panelField();
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->inputTf->placeholderText(), VXText::enterTheWebsite());
    clickField(cell);

    // Starts counting after choose(), because choosing the function is a write of its own.
    CommitCounter commits;
    QSignalSpy stored(view->controller(), &VXMouseSettingController::detailTextStored);
    // Builds 500 characters, and the backspace then leaves 499. The long burst would show a write
    // per key, and the final backspace shows that the last state is stored and not the longest
    // one.
    const QString typed = QStringLiteral("v.io/").repeated(100);
    QTest::keyClicks(cell->inputTf, typed);
    QTest::keyClick(cell->inputTf, Qt::Key_Backspace);
    // The field keeps every text at once; the store gets the last one after the pause.
    EXPECT_EQ(view->openUrlModel->defaultValue(), typed.chopped(1));
    // Checked before the event loop gets time to run out the pause, so a commit seen here would
    // mean that a key had been written at once.
    EXPECT_EQ(commits.commits, 0);
    // Waits up to two seconds for the signal that the delayed write is done, which also lets the
    // event loop run the delay.
    ASSERT_TRUE(stored.wait(2000));
    EXPECT_EQ(stored.takeFirst().value(0).toString(), typed.chopped(1));
    EXPECT_EQ(e->openUrlAdd(), typed.chopped(1));
    EXPECT_EQ(commits.commits, 1) << "a burst of keys is one write";
    reopen();
    EXPECT_EQ(VXMouseStoreMgr::mouseForApp(kAppNameAllKey)->getMouseKeyModel(VXUsageSideUp)->openUrlAdd(),
              typed.chopped(1));
}

TEST_F(MouseSettingViewTest, TypedTextIsStoredWithoutAPauseWhenItsFieldOrThePopupGoesOrTheProgramQuits)
{
    // Each ending must store pending text by itself. Closing the popup also flushes deferred
    // deletes, since these otherwise wait for the event loop. The quit case calls the aboutToQuit
    // signal by name, so the handlers connected to it run while the test program goes on.
    const struct {
        const char *ending;
        std::function<void()> end;
    } cases[] = {
        {"popup closed",
         [this] {
             mgrPopup->closeNoAnimation();
             QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
         }},
        {"another function", [this] { choose(kActionShowDesktop); }},
        {"quit", [] { QMetaObject::invokeMethod(qApp, "aboutToQuit"); }},
    };
    for (const auto &c : cases) {
        ASSERT_TRUE(show()) << c.ending;
        const auto e = entry(VXUsageSideUp);
        choose(kActionOpenURL);
        VXTextFieldCV *cell = panelField();
        ASSERT_NE(cell, nullptr) << c.ending;
        clickField(cell);
        // The text differs in each round, so a value stored by an earlier round cannot satisfy the
        // check for this one.
        const QString typed = QStringLiteral("https://vexlo.io/%1").arg(QString::fromLatin1(c.ending));
        // The entry keeps its address between rounds, so the field may open with the previous
        // text. Selecting it lets the typing replace it.
        cell->inputTf->selectAll();
        QTest::keyClicks(cell->inputTf, typed);
        c.end();
        EXPECT_EQ(e->openUrlAdd(), typed) << c.ending;
        // Two of the endings leave the popup open. Whatever is still live is closed and deleted
        // here, so that the next show() starts with a new view.
        for (const auto &m : VXPopUpManager::liveManagers())
            m->closeNoAnimation();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

TEST_F(MouseSettingViewTest, ShortcutFieldRecordsThroughTheRecorder)
{
    ASSERT_TRUE(show());
    const auto e = entry(VXUsageSideUp);
    choose(kActionKeyBoardCombination);
    VXTextFieldCV *cell = panelField();
    ASSERT_NE(cell, nullptr);
    clickField(cell);
    ASSERT_TRUE(listener.isListening());

    // Command-Shift-4.
    EXPECT_TRUE(VXFakeKeyCapture::press(KEY_4, 0x120000));
    // An accepted shortcut ends the recording without any further key or click.
    EXPECT_FALSE(listener.isListening());
    // The key is pressed by its Linux input code, but the model holds 21 for it. The code is
    // translated on the way, so the two must not be compared directly.
    EXPECT_EQ(e->combination()->keyCode(), 21);
    // The mask looks only at the two modifier bits, so further bits in the stored flags do not
    // matter here.
    EXPECT_EQ(e->combination()->flags() & 0x120000, 0x120000);
    const QString text = panelField()->inputTf->text();
    for (const char *name : {"SUPER", "SHIFT", "4"})
        EXPECT_TRUE(text.contains(QLatin1String(name))) << text.toStdString();
    // The field must show the same text that the stored flags and key code produce, so what is
    // displayed cannot drift from what is saved.
    EXPECT_EQ(text, VXKeyBoardCombination::combinationWithFlags(e->combination()->flags(), 21));

    // Choosing another function ends a recording that is under way.
    clickField(panelField());
    // Starts the listener directly with the callback it already holds, so it is surely recording
    // when the next function is chosen. The check that follows guards this precondition.
    listener.startKeyBoardListenerCallBack(listener.callBack(), nullptr);
    ASSERT_TRUE(listener.isListening());
    choose(kActionBack);
    EXPECT_FALSE(listener.isListening());

    // So does closing the popup.
    choose(kActionKeyBoardCombination);
    listener.startKeyBoardListenerCallBack(listener.callBack(), nullptr);
    ASSERT_TRUE(listener.isListening());
    mgrPopup->closeNoAnimation();
    QTest::qWait(50);
    // Runs the pending deletion of the view, so that the lookup below proves the view is gone and
    // not merely hidden.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(host.findChild<VXMouseSettingView *>(), nullptr);
    EXPECT_FALSE(listener.isListening());
}

// The shortcut field's states, key sequence by key sequence. Each row starts from a stored
// Ctrl+C with the field shown (not recording) and the focus elsewhere.
TEST_F(MouseSettingViewTest, ShortcutFieldStatesFollowTheKeys)
{
    // Steps whose names begin with Capture go through the fake key capture, as the recorder
    // receives keys. The others act on the line edit itself through Qt. Escape exists in both
    // forms because it can arrive either way.
    enum Step { Click, TabIn, Enter, Space, FieldEscape, CaptureEscape, CaptureCmdShift4, CaptureModifierOnly,
                CaptureUnknownKey, CaptureShiftEscape, TypeLetter };
    struct Case {
        const char *name;
        std::vector<Step> steps;
        bool recording;      // listening at the end
        bool notice;         // the "cannot be recorded" notice shown
        // Serves as a key into the expected map at the end of the loop, so a new name here needs
        // an entry there.
        const char *stored;  // the shortcut stored at the end: "ctrl-c", "cmd-shift-4", "shift-esc"
    };
    // Steps run from left to right and only the final state is checked. In the row with an unknown
    // key followed by Command-Shift-4, the first key stores nothing and leaves the recorder
    // listening, so the second can still be stored as key code 21.
    const Case cases[] = {
        {"a click records", {Click}, true, false, "ctrl-c"},
        {"Tab only passes by", {TabIn}, false, false, "ctrl-c"},
        {"Enter after Tab records", {TabIn, Enter}, true, false, "ctrl-c"},
        {"Space after Tab records", {TabIn, Space}, true, false, "ctrl-c"},
        {"a shortcut is stored and shown", {Click, CaptureCmdShift4}, false, false, "cmd-shift-4"},
        {"Escape cancels and keeps the stored one", {Click, CaptureEscape}, false, false, "ctrl-c"},
        {"Escape reaching the field cancels too", {Click, FieldEscape}, false, false, "ctrl-c"},
        {"Shift+Escape is a shortcut like any", {Click, CaptureShiftEscape}, false, false, "shift-esc"},
        {"a modifier alone waits for its key", {Click, CaptureModifierOnly}, true, false, "ctrl-c"},
        {"an unrecordable key says so and waits", {Click, CaptureUnknownKey}, true, true, "ctrl-c"},
        {"then a shortcut still records", {Click, CaptureUnknownKey, CaptureCmdShift4}, false, false, "cmd-shift-4"},
        {"a click on the field while it has the focus records again",
         {Click, CaptureEscape, Click}, true, false, "ctrl-c"},
        {"Enter after a cancel records again", {Click, CaptureEscape, Enter}, true, false, "ctrl-c"},
        {"typing never reaches the field", {TabIn, TypeLetter}, false, false, "ctrl-c"},
    };
    const QString ctrlC = VXKeyBoardCombination::combinationWithFlags(VXFlagControl, 8);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const auto e = entry(VXUsageSideUp);
        // The entry is shared by all the rows, and some of them leave another shortcut behind.
        // Writing the function and Ctrl+C again gives each row the same start.
        VXMouseKeyWriter::setActionKey(e, QString::fromLatin1(kActionKeyBoardCombination));
        VXMouseKeyWriter::setCombination(e, VXFlagControl, 8);
        ASSERT_TRUE(show());
        // Looks the cell up afresh at each use, so that no step works on a pointer taken before
        // the previous step.
        auto field = [this] { return qobject_cast<VXShortcutFieldCV *>(panelField()); };
        ASSERT_NE(field(), nullptr);
        EXPECT_EQ(field()->inputTf->text(), ctrlC);
        // Moves the focus to a row of the list, so that TabIn really brings it into the field and
        // a row without a click does not begin with a focused field.
        optionView()->rowViewAt(0)->setFocus(Qt::OtherFocusReason);
        for (Step step : c.steps) {
            QLineEdit *tf = field()->inputTf;
            switch (step) {
            case Click:
                host.activateWindow();
                vxuitest::click(tf);
                break;
            case TabIn:
                // Passes the reason that a real Tab key would give. Arriving this way must not
                // start a recording, while a click must.
                tf->setFocus(Qt::TabFocusReason);
                break;
            case Enter:
                QTest::keyClick(tf, Qt::Key_Return);
                break;
            case Space:
                QTest::keyClick(tf, Qt::Key_Space);
                break;
            case FieldEscape:
                QTest::keyClick(tf, Qt::Key_Escape);
                break;
            case CaptureEscape:
                VXFakeKeyCapture::press(KEY_ESC, 0);
                break;
            case CaptureShiftEscape:
                VXFakeKeyCapture::press(KEY_ESC, VXFlagShift);
                break;
            case CaptureCmdShift4:
                VXFakeKeyCapture::press(KEY_4, VXFlagCommand | VXFlagShift);
                break;
            case CaptureModifierOnly:
                // Only a modifier goes down here. The recorder has to keep listening, since the
                // key that completes the shortcut may still follow.
                VXFakeKeyCapture::press(KEY_LEFTCTRL, VXFlagControl);
                break;
            case CaptureUnknownKey:
                VXFakeKeyCapture::press(KEY_PROG1, 0);
                break;
            case TypeLetter:
                QTest::keyClicks(tf, QStringLiteral("Ya"));
                break;
            }
            QCoreApplication::processEvents();
        }
        // The listener and the cell keep their own idea of whether a recording is running, so both
        // are compared with the expected state.
        EXPECT_EQ(listener.isListening(), c.recording);
        VXShortcutFieldCV *cell = field();
        ASSERT_NE(cell, nullptr);
        EXPECT_EQ(cell->isRecording(), c.recording);
        // Recording: an empty field asking for the keys in the accent colour; otherwise exactly
        // what is stored.
        const auto combination = e->combination();
        ASSERT_TRUE(combination);
        const QString stored = VXKeyBoardCombination::combinationWithFlags(quint64(combination->flags()),
                                                                           quint16(combination->keyCode()));
        if (c.recording) {
            // While recording, the old shortcut is hidden but still stored. For a single click the
            // field is empty, yet the checks below still find Ctrl+C in the entry.
            EXPECT_EQ(cell->inputTf->text(), QString());
            EXPECT_EQ(cell->inputTf->placeholderText(), c.notice ? VXText::keyCannotBeRecorded() : VXText::pressTheKeys());
            EXPECT_EQ(cell->inputTf->palette().color(QPalette::PlaceholderText), VXColor::appStyle_00B5CB());
        } else {
            EXPECT_EQ(cell->inputTf->text(), stored);
            EXPECT_EQ(cell->inputTf->placeholderText(), VXText::enterCustomShortcuts());
        }
        // Modifiers and key codes in the form the model holds them, such as 53 for Escape, and not
        // the Linux input codes that the steps press.
        const std::map<std::string, std::pair<quint64, int>> expected{
            {"ctrl-c", {VXFlagControl, 8}}, {"cmd-shift-4", {VXFlagCommand | VXFlagShift, 21}},
            {"shift-esc", {VXFlagShift, 53}}};
        const auto want = expected.at(c.stored);
        EXPECT_EQ(combination->keyCode(), want.second);
        // Reduces the flags to the three modifiers the table uses, then compares exactly: a stored
        // Control bit would fail the row for Shift+Escape.
        EXPECT_EQ(quint64(combination->flags()) & (VXFlagCommand | VXFlagShift | VXFlagControl), want.first);

        // Rows that end while recording leave the listener on, so it is stopped before the popup
        // goes and cannot carry over into the next row.
        listener.pauseKeyBoardListener();
        mgrPopup->closeNoAnimation();
        QCoreApplication::processEvents();
        // Deletes the closed view now, because show() in the next round looks for a view under the
        // same host.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

class MouseSettingViewNoCaptureTest : public MouseSettingViewTest
{
protected:
    void SetUp() override
    {
        // Has to come before the base SetUp, which passes the flag to the factory of the fake key
        // capture.
        refuseCapture = true;
        MouseSettingViewTest::SetUp();
    }
};

TEST_F(MouseSettingViewNoCaptureTest, NoKeyboardCaptureRelaunchesForThisButton)
{
    ASSERT_TRUE(show(VXUsageSideDown));
    choose(kActionKeyBoardCombination);
    clickField(panelField());
    // Expects exactly one request with the type of the button whose popup is open. The relauncher
    // of the fixture only records it, so the test program is not restarted.
    EXPECT_EQ(relauncher.relaunched, QList<quint16>{VXUsageSideDown});
}

TEST_F(MouseSettingViewTest, AKeyWithoutARowShowsItsNameAndNoSelection)
{
    // This function has a display name but no row in the option list. The popup must still open,
    // at the narrow width and without a details panel.
    change([&] { entry(VXUsageSideUp)->setActionKey(kActionSearchWindow); });
    ASSERT_TRUE(show());
    EXPECT_EQ(topViewActionName()->text(), VXText::search());
    EXPECT_TRUE(selectedKeys(optionView()).isEmpty());
    EXPECT_EQ(view->width(), 310);
    EXPECT_FALSE(multipleView()->isVisible());
}

TEST_F(MouseSettingViewTest, TheCurrentRowSendsNothingAndHoverShowsTheMark)
{
    change([&] { entry(VXUsageSideUp)->setActionKey(kActionSoundMute); });
    ASSERT_TRUE(show());
    CommitCounter commits;
    // Clicks the row that is already selected. Neither a report nor a commit may follow, so an
    // idle click costs no write.
    choose(kActionSoundMute);
    EXPECT_EQ(changes, 0);
    EXPECT_EQ(commits.commits, 0);

    const int row = rowOfKey(optionView(), kActionSoundUp);
    auto *cell = qobject_cast<VXMouseOptionCV *>(optionView()->cellAt(row));
    ASSERT_NE(cell, nullptr);
    // isVisibleTo asks whether the mark would show within its cell, whatever the state of the
    // widgets around it. That keeps the answer independent of scrolling and of the popup itself.
    EXPECT_FALSE(vxuitest::part<VXImageView>(cell, "optionSelectMark")->isVisibleTo(cell));
    // Scrolls the row into view first, since the pointer can only enter a row that is on screen.
    optionView()->ensureWidgetVisible(optionView()->rowViewAt(row), 0, 0);
    vxuitest::moveInto(optionView()->rowViewAt(row));
    EXPECT_TRUE(vxuitest::part<VXImageView>(cell, "optionSelectMark")->isVisibleTo(cell));
    EXPECT_EQ(vxuitest::part<VXImageView>(cell, "optionSelectMark")->image().name(), QStringLiteral("btn_select"));
    EXPECT_EQ(vxuitest::part<QLabel>(cell, "optionTitle")->palette().color(QPalette::WindowText),
              VXColor::appStyle_00B5CB());
    // Leaves the whole list and not just the row, so no other row is hovered. Both the mark and
    // the title colour have to return to normal.
    vxuitest::moveOutOf(optionView());
    EXPECT_FALSE(vxuitest::part<VXImageView>(cell, "optionSelectMark")->isVisibleTo(cell));
    EXPECT_EQ(vxuitest::part<QLabel>(cell, "optionTitle")->palette().color(QPalette::WindowText),
              VXColor::appStyle_020305());

    auto *selected = qobject_cast<VXMouseOptionCV *>(optionView()->cellAt(rowOfKey(optionView(), kActionSoundMute)));
    // The selected row has its own image, different from the one that hovering shows on other
    // rows.
    EXPECT_EQ(vxuitest::part<VXImageView>(selected, "optionSelectMark")->image().name(),
              QStringLiteral("btn_select_s"));
    EXPECT_FALSE(vxuitest::part<VXImageView>(selected, "optionMore")->isVisibleTo(selected)) << "no details, no arrow";
    auto *withDetails = qobject_cast<VXMouseOptionCV *>(optionView()->cellAt(rowOfKey(optionView(), kActionOpenURL)));
    EXPECT_TRUE(vxuitest::part<VXImageView>(withDetails, "optionMore")->isVisibleTo(withDetails));
    EXPECT_EQ(vxuitest::part<VXImageView>(withDetails, "optionMore")->image().name(), QStringLiteral("icon_more"));
}

// The open panel: the real file dialog, a real file and folder with an awkward name.
class OpenPanelTest : public MouseSettingViewTest
{
protected:
    void SetUp() override
    {
        // Makes Qt use its own file dialog, whose child widgets the tests can find and click; a
        // native dialog offers no such widgets.
        QCoreApplication::setAttribute(Qt::AA_DontUseNativeDialogs);
        // Saved before the first ASSERT, because TearDown runs even if SetUp fails and then puts
        // this value back.
        savedHome = qgetenv("HOME");
        ASSERT_TRUE(home.isValid());
        // The panel is expected to open on the Desktop folder, so HOME points to a temporary
        // directory that holds one. The user's real files stay out of the test.
        qputenv("HOME", home.path().toUtf8());
        ASSERT_TRUE(QDir(home.path()).mkpath(QStringLiteral("Desktop/") + kAwkward));
        QFile file(home.path() + QStringLiteral("/Desktop/") + kAwkward + QStringLiteral("/") + kAwkward + ".txt");
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        MouseSettingViewTest::SetUp();
    }
    void TearDown() override
    {
        // The base class closes the popups first, while HOME still points to the temporary
        // directory; only then is the old value restored.
        MouseSettingViewTest::TearDown();
        qputenv("HOME", savedHome);
    }
    QFileDialog *openPanel()
    {
        VXOpenButtonCV *button = nullptr;
        // Stops at the first open button. Functions without one give null, and so does a click
        // that brings up no dialog.
        for (int i = 0; i < multipleView()->numberOfRows() && !button; ++i)
            button = qobject_cast<VXOpenButtonCV *>(multipleView()->cellAt(i));
        if (!button)
            return nullptr;
        vxuitest::click(button->btn);
        auto *panel = host.findChild<QFileDialog *>();
        if (panel)
            (void)QTest::qWaitForWindowExposed(panel);
        return panel;
    }
    // Types the name into the panel's name field and presses its accept button.
    static void choosePath(QFileDialog *panel, const QString &path)
    {
        // The object names are those of the widgets inside Qt's own dialog, so the lookup works
        // only with native dialogs turned off.
        auto *name = panel->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
        ASSERT_NE(name, nullptr);
        name->setFocus();
        // Typed as a user's input method commits it (key clicks cannot carry the CJK letters).
        name->clear();
        name->insert(path);
        auto *box = panel->findChild<QDialogButtonBox *>(QStringLiteral("buttonBox"));
        ASSERT_NE(box, nullptr);
        QPushButton *ok = box->button(QDialogButtonBox::Open);
        ASSERT_NE(ok, nullptr);
        // A click on a disabled button does nothing, so without this check a rejected path would
        // only show up later as a missing value.
        ASSERT_TRUE(ok->isEnabled());
        QTest::mouseClick(ok, Qt::LeftButton);
        QCoreApplication::processEvents();
    }

    // Holds spaces, a quote, letters outside ASCII and the sequence %20. If the path were handled
    // as a URL somewhere, decoding would turn %20 into a space and the stored path would no longer
    // match.
    static inline const QString kAwkward = QStringLiteral("a b%20c'd 文件");
    QByteArray savedHome;
    QTemporaryDir home;
};

TEST_F(OpenPanelTest, StoresTheChosenFolderAndFileExactly)
{
    const QString desktop = home.path() + QStringLiteral("/Desktop");
    const QString folder = desktop + QStringLiteral("/") + kAwkward;
    const QString file = folder + QStringLiteral("/") + kAwkward + QStringLiteral(".txt");
    const auto e = entry(VXUsageSideUp);
    const struct {
        const char *actionKey;
        QString path;
        // A pointer to the getter lets the same loop check the folder path and the file path.
        QString (VXMouseKeyModel::*stored)() const;
        QFileDialog::FileMode mode;
    } cases[] = {
        {kActionOpenFolder, folder, &VXMouseKeyModel::openFolderPath, QFileDialog::Directory},
        {kActionOpenFile, file, &VXMouseKeyModel::openFilePath, QFileDialog::ExistingFile},
    };
    ASSERT_TRUE(show());
    for (const auto &c : cases) {
        SCOPED_TRACE(c.actionKey);
        choose(c.actionKey);
        QFileDialog *panel = openPanel();
        ASSERT_NE(panel, nullptr);
        EXPECT_EQ(panel->windowModality(), Qt::WindowModal);
        EXPECT_EQ(panel->fileMode(), c.mode);
        // Canonical paths are compared, because the temporary directory may be reached through a
        // symbolic link and then have two spellings.
        EXPECT_EQ(QDir(panel->directory()).canonicalPath(), QDir(desktop).canonicalPath());
        choosePath(panel, c.path);
        // Dereferences the shared pointer and calls the getter chosen by the case. The path has to
        // match character by character, just as it was entered.
        EXPECT_EQ((*e.*c.stored)(), c.path);
        EXPECT_EQ(panelField()->inputTf->text(), c.path);
        QTest::qWait(20);
    }
    reopen();
    const auto stored = VXMouseStoreMgr::mouseForApp(kAppNameAllKey)->getMouseKeyModel(VXUsageSideUp);
    // Both values are checked after the reopen, so choosing the file must not have cleared the
    // folder stored in the round before.
    EXPECT_EQ(stored->openFolderPath(), folder);
    EXPECT_EQ(stored->openFilePath(), file);
}

TEST_F(OpenPanelTest, CancelChangesNothing)
{
    const auto e = entry(VXUsageSideUp);
    change([&] {
        e->setActionKey(kActionOpenFolder);
        e->setOpenFolderPath(QStringLiteral("/kept"));
    });
    ASSERT_TRUE(show());
    // Counts from here on, so the write that set up the kept path is left out and any commit would
    // come from the cancelled panel.
    CommitCounter commits;
    QFileDialog *panel = openPanel();
    ASSERT_NE(panel, nullptr);
    auto *box = panel->findChild<QDialogButtonBox *>(QStringLiteral("buttonBox"));
    QTest::mouseClick(box->button(QDialogButtonBox::Cancel), Qt::LeftButton);
    QCoreApplication::processEvents();
    // The entry and the field are both checked: cancelling must neither clear the path nor put the
    // panel's starting folder in its place.
    EXPECT_EQ(e->openFolderPath(), QStringLiteral("/kept"));
    EXPECT_EQ(panelField()->inputTf->text(), QStringLiteral("/kept"));
    EXPECT_EQ(commits.commits, 0);
}

} // namespace
