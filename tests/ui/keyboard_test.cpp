// The kit used with the keyboard alone: Tab reaches its controls with the focus ring, Enter and
// Space press them, a popup keeps the keyboard until Escape closes it and gives the focus back,
// the arrows walk a list's choices, Enter in a field submits its form; and what the kit's
// controls tell a screen reader.
#include "ui/UiTestHelpers.h"
#include "ui/kit/VXModel.h"
#include "ui/kit/cells/VXCenterTitleCV.h"
#include "ui/kit/cells/VXHeadlineCV.h"
#include "ui/kit/cells/VXPopUpFailTipsCV.h"
#include "ui/kit/cells/VXPopUpOneBtnCV.h"
#include "ui/kit/cells/VXPopUpTFCV.h"
#include "ui/kit/cells/VXPopUpTwoBtnCV.h"
#include "ui/kit/controls/VXHalfRoundButton.h"
#include "ui/kit/controls/VXImageButton.h"
#include "ui/kit/controls/VXTextField.h"
#include "ui/kit/popup/VXPopUpBaseView.h"
#include "ui/kit/popup/VXPopUpContentView.h"
#include "ui/kit/popup/VXPopUpManager.h"
#include "ui/kit/style/VXFocusRing.h"
#include "ui/kit/table/VXTableRowView.h"
#include "ui/kit/table/VXTableView.h"
#include "ui/kit/views/VXTitleContentTwoBtnView.h"

#include <QAccessible>
#include <QApplication>
#include <QTest>

#include <gtest/gtest.h>

namespace keyboardtest {
// A form popup: a field and its main button, as the account forms are built.
class KeyFormViewModel : public VXModel
{
    Q_OBJECT
};
// The table is created and filled in setupConfig(), after the base class has done its part.
// Q_OBJECT lets the test find the popup's type with qobject_cast, and because the class stands in
// a .cpp file, the generated keyboard_test.moc has to be included at the end.
class KeyFormView : public VXPopUpBaseView
{
    Q_OBJECT
public:
    void setupConfig() override
    {
        VXPopUpBaseView::setupConfig();
        table = new VXTableView(this);
        table->setData_Source({VXPopUpTFCVModel::defaultValue(QString(), QStringLiteral("E-mail")),
                               VXPopUpOneBtnCVModel::btnName(QStringLiteral("Sign in"), QStringLiteral("submit"), 120, true)});
        table->setGeometry(0, 0, 400, 200);
        table->reloadData();
    }
    QSizeF viewSize() const override { return QSizeF(400, 200); }
    // The middle of a 1000 x 700 area, to which the 400 x 200 form is centred.
    QPointF popUpCenter() const override { return QPointF(500, 350); }
    VXTableView *table = nullptr;
};
} // namespace keyboardtest

namespace {

using keyboardtest::KeyFormView;
using keyboardtest::KeyFormViewModel;

// Sends the key to whatever has the focus at that moment, so a chain of calls follows the focus as
// a user's typing would. Events are processed afterwards, so the next check sees the result. A
// failed assertion leaves this helper but not the test that called it.
void key(int k, Qt::KeyboardModifiers mods = Qt::NoModifier)
{
    QWidget *focus = QApplication::focusWidget();
    ASSERT_NE(focus, nullptr) << "no focus for key " << k;
    QTest::keyClick(focus, Qt::Key(k), mods);
    QCoreApplication::processEvents();
}

// The host has to be the active window, because QApplication::focusWidget() is null without one
// and key() would have nowhere to send its keys.
struct KitKeyboard : ::testing::Test
{
    QWidget host;
    void SetUp() override
    {
        vxuitest::showHost(&host);
        host.activateWindow();
        QApplication::setActiveWindow(&host);
    }
    void TearDown() override
    {
        // A popup left open by a test that stopped early is still in the list of live managers and
        // could take the keyboard in the next test, so the leftovers are closed without animation.
        for (const auto &m : VXPopUpManager::liveManagers())
            m->closeNoAnimation();
        QCoreApplication::processEvents();
        // processEvents() called from outside an event loop does not carry out deleteLater(), so
        // the pending deletions are delivered explicitly before the host goes.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
};

// Qt's default Tab order is the order of creation, so the walk goes from the field to the pill and
// on to the image button.
TEST_F(KitKeyboard, TabReachesTheControlsWithTheRingAndEnterOrSpacePressesThem)
{
    auto *field = new VXTextField(&host);
    field->setGeometry(10, 10, 200, 30);
    auto *pill = new VXHalfRoundButton(QStringLiteral("Pair"), &host);
    pill->setGeometry(10, 60, 120, 36);
    auto *image = new VXImageButton(&host);
    image->setGeometry(10, 120, 100, 22);
    image->setTitle(QStringLiteral("About"), QStringLiteral("btn_about"), QStringLiteral("btn_about_s"),
                    QStringLiteral("btn_about_hl"));
    int pillClicks = 0, imagePresses = 0;
    QObject::connect(pill, &QAbstractButton::clicked, [&] { ++pillClicks; });
    image->setOnMouseDown([&](bool) { ++imagePresses; });
    // Children added to a window that is already visible stay hidden until shown, and a hidden
    // widget cannot take the focus.
    for (QWidget *w : {static_cast<QWidget *>(field), static_cast<QWidget *>(pill), static_cast<QWidget *>(image)})
        w->show();

    // A click puts the caret in the field: no ring for the pointer.
    vxuitest::click(field);
    ASSERT_TRUE(field->hasFocus());
    EXPECT_EQ(VXFocusRing::shown(), nullptr);

    key(Qt::Key_Tab);
    ASSERT_TRUE(pill->hasFocus());
    VXFocusRing *ring = VXFocusRing::shown();
    ASSERT_NE(ring, nullptr);
    EXPECT_EQ(ring->control(), pill);
    // The ring has to enclose the button's full geometry, so that it is drawn around the control
    // and not across it.
    EXPECT_TRUE(ring->ringRect().contains(pill->geometry()));
    key(Qt::Key_Return);
    EXPECT_EQ(pillClicks, 1);
    key(Qt::Key_Space);
    EXPECT_EQ(pillClicks, 2);

    key(Qt::Key_Tab);
    ASSERT_TRUE(image->hasFocus());
    EXPECT_EQ(VXFocusRing::shown()->control(), image);
    key(Qt::Key_Space);
    // Key_Enter with the keypad modifier is the key of the number pad. Qt reports it as a
    // different key from Key_Return, so it needs its own check.
    key(Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_EQ(imagePresses, 2);

    // Shift+Tab goes back; a press of the pointer anywhere hides the ring again.
    key(Qt::Key_Backtab, Qt::ShiftModifier);
    // Qt delivers Shift+Tab as Key_Backtab, which is why the test sends that key along with the
    // modifier.
    EXPECT_TRUE(pill->hasFocus());
    vxuitest::click(field);
    EXPECT_EQ(VXFocusRing::shown(), nullptr);

    // What a screen reader gets: buttons named by their titles.
    QAccessibleInterface *a = QAccessible::queryAccessibleInterface(image);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->role(), QAccessible::Button);
    EXPECT_EQ(a->text(QAccessible::Name), QStringLiteral("About"));
    EXPECT_TRUE(a->state().focusable);
    ASSERT_NE(a->actionInterface(), nullptr);
    // Pressing through the accessibility interface must reach the same handler as the keys: the
    // count goes from 2 to 3 without a key or a pointer event.
    a->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(imagePresses, 3);
    EXPECT_EQ(QAccessible::queryAccessibleInterface(pill)->role(), QAccessible::Button);
}

// Opens a two-button popup from a focused button by keyboard, checks that the focus stays inside
// while it is open, and then that Escape raises the cancel event once and hands the focus back to
// the opener.
TEST_F(KitKeyboard, APopupKeepsTheKeyboardEscapeCancelsItAndTheOpenerGetsTheFocusBack)
{
    auto *opener = new VXHalfRoundButton(QStringLiteral("Reset"), &host);
    opener->setGeometry(10, 600, 120, 36);
    opener->show();
    VXPopUpManager::Ptr mgr;
    int cancels = 0;
    QObject::connect(opener, &QAbstractButton::clicked, [&] {
        mgr = VXPopUpManager::showInView(&host,
                                         VXTitleContentTwoBtnViewModel::title("Reset?", "Sure?", "Cancel", "OK",
                                                                              "kCancel", "kOK"),
                                         false, VXPopUpAnimation::none());
        // QPointer turns null when the manager is destroyed, so the test before close() covers a
        // cancel event that arrives after that.
        QPointer<VXPopUpManager> weak(mgr.data());
        mgr->addEventListenerWithName(QStringLiteral("kCancel"), [&cancels, weak](const QVariant &) {
            ++cancels;
            if (weak)
                weak->close();
        });
    });
    // Focus is given with the Tab reason, as the keyboard would give it, because the test later
    // expects the ring on this button.
    opener->setFocus(Qt::TabFocusReason);
    key(Qt::Key_Return);
    ASSERT_TRUE(mgr);
    QCoreApplication::processEvents();
    VXPopUpBaseView *popup = mgr->baseView();
    ASSERT_TRUE(popup->isAncestorOf(QApplication::focusWidget()));

    // Tab and Shift+Tab go round the popup's two buttons and never reach the screen beneath.
    QSet<QWidget *> seen;
    // Five steps over two buttons go round the circle more than twice. The set then holds exactly
    // two widgets, which shows both that each button was reached and that nothing else was.
    for (int i = 0; i < 5; ++i) {
        key(Qt::Key_Tab);
        ASSERT_TRUE(popup->isAncestorOf(QApplication::focusWidget())) << i;
        seen.insert(QApplication::focusWidget());
    }
    key(Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_TRUE(popup->isAncestorOf(QApplication::focusWidget()));
    EXPECT_EQ(seen.size(), 2);

    key(Qt::Key_Escape);
    EXPECT_EQ(cancels, 1);
    EXPECT_TRUE(opener->hasFocus());
    // The ring comes back with the focus, so a keyboard user sees where they are once the popup
    // has closed.
    EXPECT_EQ(VXFocusRing::shown()->control(), opener);
    // Leaves time for the popup's content to be removed from the host, which need not have
    // happened when the focus returns.
    QTest::qWait(400);
    EXPECT_TRUE(host.findChildren<VXPopUpContentView *>().isEmpty());
}

TEST_F(KitKeyboard, EscapeWithoutACancelClosesThroughTheCoverAndEnterInAFieldSubmitsTheForm)
{
    // The view class is registered before showInView(), which is handed just the model and has to
    // find the view for it.
    VXPopUpViewRegistry::add<KeyFormView>();
    VXPopUpManager::Ptr mgr = VXPopUpManager::showInView(&host, QSharedPointer<KeyFormViewModel>::create(),
                                                         VXPopUpAnimation::none());
    QStringList events;
    mgr->addEventListenerWithName(QStringLiteral("submit"), [&](const QVariant &) { events << "submit"; });
    QCoreApplication::processEvents();
    auto *form = qobject_cast<KeyFormView *>(mgr->baseView());
    ASSERT_NE(form, nullptr);
    // The form's table sends its cells' events to the popup.
    form->table->addCellViewEventListenerWithName(QStringLiteral("submit"),
        [form](int, const QSharedPointer<QObject> &, const QVariant &) { form->performEventWithName("submit"); });
    auto *field = qobject_cast<QLineEdit *>(QApplication::focusWidget());
    ASSERT_NE(field, nullptr) << "the form starts on its field";
    QTest::keyClicks(field, QStringLiteral("someone@example.com"));
    // Return goes to the text field, not to the button, and must still produce exactly one submit.
    key(Qt::Key_Return);
    EXPECT_EQ(events, QStringList{"submit"});

    // No cancel listener was added to this popup, so Escape has to close it by the other way,
    // through the cover.
    key(Qt::Key_Escape);
    QTest::qWait(400);
    EXPECT_FALSE(VXPopUpManager::isLive(mgr.data()));
}

// The rows are 0 Full screen, 1 the headline, 2 File (chosen) and 3 Clipboard. Arrow keys move the
// focus among the choices and step over the headline; moving the focus does not choose anything
// until Space is pressed.
TEST_F(KitKeyboard, ArrowsWalkTheChoicesOfAListAndEnterChoosesOne)
{
    auto *list = new VXTableView(&host);
    list->setGeometry(10, 10, 300, 400);
    QStringList chosen;
    auto row = [](const char *title, bool selected) {
        return VXCenterTitleCVModel::isSelected(selected, QString::fromLatin1(title), QStringLiteral("pick"),
                                                QString::fromLatin1(title));
    };
    list->setData_Source({row("Full screen", false), VXHeadlineCVModel::headline(QStringLiteral("Save location:")),
                          row("File", true), row("Clipboard", false)});
    list->addCellViewEventListenerWithName(QStringLiteral("pick"),
        [&](int, const QSharedPointer<QObject> &m, const QVariant &) {
            chosen << VXModelAs<VXCenterTitleCVModel>(m)->title();
        });
    list->show();
    list->reloadData();
    QCoreApplication::processEvents();

    // One stop for Tab: the chosen row.
    QList<int> stops;
    // Collects the rows that Tab can stop at. Only the chosen row may be among them, so that Tab
    // passes a long list in one step.
    for (int i = 0; i < list->numberOfRows(); ++i)
        if (list->rowViewAt(i)->focusPolicy() & Qt::TabFocus)
            stops << i;
    EXPECT_EQ(stops, QList<int>{2});

    list->rowViewAt(2)->setFocus(Qt::TabFocusReason);
    key(Qt::Key_Up); // over the headline
    EXPECT_TRUE(list->rowViewAt(0)->hasFocus());
    key(Qt::Key_Up); // nothing above
    EXPECT_TRUE(list->rowViewAt(0)->hasFocus());
    key(Qt::Key_End);
    EXPECT_TRUE(list->rowViewAt(3)->hasFocus());
    key(Qt::Key_Home);
    EXPECT_TRUE(list->rowViewAt(0)->hasFocus());
    // The Tab stop travels with the focus: row 0 has it now, though row 2 had it at the start.
    EXPECT_TRUE(list->rowViewAt(0)->focusPolicy() & Qt::TabFocus);
    // From row 0 the first Down skips the headline and lands on row 2, and the second reaches row
    // 3, where Space picks Clipboard.
    key(Qt::Key_Down);
    key(Qt::Key_Down);
    key(Qt::Key_Space);
    EXPECT_EQ(chosen, QStringList{"Clipboard"});

    // List items with their checked state, the headline no item at all.
    QAccessibleInterface *file = QAccessible::queryAccessibleInterface(list->rowViewAt(2));
    EXPECT_EQ(file->role(), QAccessible::ListItem);
    EXPECT_EQ(file->text(QAccessible::Name), QStringLiteral("File"));
    EXPECT_TRUE(file->state().checkable);
    // File is still the checked one although Clipboard was picked, since the listener above just
    // notes the title and leaves the models alone.
    EXPECT_TRUE(file->state().checked);
    EXPECT_TRUE(file->state().focusable);
    EXPECT_FALSE(QAccessible::queryAccessibleInterface(list->rowViewAt(0))->state().checked);
    // The headline must not count as a list item, or a screen reader would announce a choice that
    // cannot be made.
    EXPECT_NE(QAccessible::queryAccessibleInterface(list->rowViewAt(1))->role(), QAccessible::ListItem);
}

// The line starts with an empty title, and the same model gets its text later, as when a form
// reports a mistake. After the second reload the cell has to give the new text as its accessible
// name, together with the alert role.
TEST_F(KitKeyboard, ErrorLinesAreAlertsNamedByTheirText)
{
    auto *list = new VXTableView(&host);
    list->setGeometry(10, 10, 300, 100);
    auto tips = VXPopUpFailTipsCVModel::title(QString());
    list->setData_Source({tips});
    list->show();
    list->reloadData();
    tips->setTitle(QStringLiteral("Wrong email address"));
    list->reloadData();
    QAccessibleInterface *line = QAccessible::queryAccessibleInterface(list->cellAt(0));
    EXPECT_EQ(line->role(), QAccessible::AlertMessage);
    EXPECT_EQ(line->text(QAccessible::Name), QStringLiteral("Wrong email address"));
}

} // namespace

#include "keyboard_test.moc"
