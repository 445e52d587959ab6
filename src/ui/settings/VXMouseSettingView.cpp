/*
 * Turns one stored button entry into row models for two tables, and keeps the tables and the
 * popup's frame in step with the user's choices. updateModel fills the lists and picks the opening
 * width; from then on a click or keystroke comes back as a named event, whose handler updates the
 * row models or the frame and passes the value to the controller. Members such as openUrlModel,
 * the options in optionsArr and the details table share the same row objects, so a change made
 * through one shows in the others after a reload. controller() can return null, so its callers
 * check the result.
 */
#include "ui/settings/VXMouseSettingView.h"

#include "model/VXActionKeys.h"
#include "store/VXMouseKeyModel.h"
#include "ui/kit/cells/VXCenterTitleCV.h"
#include "ui/kit/cells/VXHeadlineCV.h"
#include "ui/kit/cells/VXOpenButtonCV.h"
#include "ui/kit/cells/VXShortcutFieldCV.h"
#include "ui/kit/cells/VXSpaceCV.h"
#include "ui/kit/cells/VXSplitlineCV.h"
#include "ui/kit/cells/VXTextFieldCV.h"
#include "ui/kit/popup/VXNormalAnimation.h"
#include "ui/kit/style/VXColor.h"
#include "ui/kit/table/VXTableRowView.h"
#include "ui/kit/table/VXTableView.h"
#include "ui/services/VXScreenServices.h"
#include "ui/settings/VXMouseSettingController.h"
#include "ui/settings/VXOpenPanel.h"
#include "ui/settings/VXOptionListEvents.h"
#include "ui/settings/VXSettingOptions.h"
#include "ui/settings/VXSettingTopView.h"
#include "util/VXTexts.h"

#include <QLabel>

namespace {
// Each name ties a row model to the listener registered for it, so both sides must use the same
// string. The listener for kMainOptionSelectedEvent is in VXOptionListEvents::listen, which spells
// the name out again: change both together.
const QString kMainOptionSelectedEvent = QStringLiteral("kMainOptionSelectedEvent");
const QString kScreenCaptureSelectedEvent = QStringLiteral("kScreenCaptureSelectedEvent");
const QString kMouseChickSelectedEvent = QStringLiteral("kMouseChickSelectedEvent");
const QString kOpenUrlEvent = QStringLiteral("kOpenUrlEvent");
const QString kOpenFileEvent = QStringLiteral("kOpenFileEvent");
const QString kOpenFileFolderEvent = QStringLiteral("kOpenFileFolderEvent");
const QString kOpenBtnEvent = QStringLiteral("kOpenBtnEvent");
const QString kKeyCombinationEvent = QStringLiteral("kKeyCombinationEvent");

// The screenshot rows of both groups send the same event, and this test tells them apart: a key
// that is not one of these three is taken as a save mode.
bool isShotModeKey(const QString &key)
{
    return key == QLatin1String(kScreenCaptureFullKey) || key == QLatin1String(kScreenCaptureWindowKey)
        || key == QLatin1String(kScreenCaptureAreaKey);
}

// Clears the selection of the centred title rows among rows [from, to) of the list.
void deselectTitleRows(const QList<QSharedPointer<QObject>> &rows, qsizetype from, qsizetype to)
{
    // The bounds are clamped, so a caller may pass rows.size() - 2 even for a shorter list: with
    // one row, from is -1 and the loop starts at 0. Spacers, lines and headlines in the range are
    // skipped by the cast.
    for (qsizetype i = qMax<qsizetype>(0, from); i < qMin(to, rows.size()); ++i) {
        if (auto row = VXModelAs<VXCenterTitleCVModel>(rows.at(i)))
            row->setIsSelected(false);
    }
}
} // namespace

// originalP is where the narrow popup stands and destinationP where the widened one does;
// transformViewSize moves between the two.
QSharedPointer<VXMouseSettingViewModel>
VXMouseSettingViewModel::keyModel(const std::shared_ptr<VXMouseKeyModel> &keyModel, quint16 mouseType,
                                  QPointF originalP, QPointF destinationP, const QString &eventName)
{
    auto m = QSharedPointer<VXMouseSettingViewModel>::create();
    m->setKeyModel(keyModel);
    m->setMouseType(mouseType);
    m->setOriginalP(originalP);
    m->setDestinationP(destinationP);
    m->setEventName(eventName);
    return m;
}

VXMouseSettingView::VXMouseSettingView(QWidget *parent) : VXPopUpBaseView(parent)
{
    setObjectName(QStringLiteral("mouseSettingView"));
}

// The controller, a child, stores what is still typed and ends a recording when it goes.
VXMouseSettingView::~VXMouseSettingView() = default;

// The top view has to exist before setFrameNow, which also sets the top view's width.
void VXMouseSettingView::setupConfig()
{
    VXPopUpBaseView::setupConfig();
    topView = VXSettingTopView::addTo(this);
    setFrameNow(0, kCollapsedWidth);
}

void VXMouseSettingView::updateModel(const QSharedPointer<QObject> &model)
{
    VXPopUpBaseView::updateModel(model);
    // A model of another class becomes null here and nothing below runs; transformViewSize and
    // sendChange test for that null.
    this->model = qSharedPointerObjectCast<VXMouseSettingViewModel>(model);
    if (!this->model)
        return;
    keyModel = this->model->keyModel();
    // Set before any sizing, because setFrameNow takes its y from here and popUpPositioning
    // reports it, even when transformViewSize finds the width already right and returns early.
    m_origin = this->model->originalP();

    // The order matters: setupOptionView reads the optionsArr that setupDataSource fills, and
    // transformViewSize below uses both tables and the split line without testing for null.
    setupDataSource();
    setupOptionView();
    setupMultipleView();
    setupSplitline();
    // The dictionary holds the same objects as optionsArr, so marking the option found by its key
    // also marks the row in the list.
    optionsDic.clear();
    for (const auto &option : std::as_const(optionsArr))
        optionsDic.insert(option->actionKey(), option);

    const QString actionKey = keyModel ? keyModel->actionKey() : QString();
    topView->showActionKey(actionKey);
    // A key without a row here (one from a downloaded scheme) selects nothing.
    const auto current = VXOptionListEvents::showCurrent(optionView, optionsDic, actionKey);
    // The details go in before the popup widens, and the widening is not animated here. An entry
    // with the address function thus goes from 310 to 580 wide in one step.
    if (current && current->hasSubOptions())
        modifyMultipleViewDataSource(current->subOptions());
    transformViewSize(current && current->hasSubOptions(), false);
}

// Builds the rows of all functions at once, not just those of the current one, so choosing another
// function later only swaps in a list that is ready. Without an entry the texts are empty and no
// click row is marked.
void VXMouseSettingView::setupDataSource()
{
    const auto e = keyModel;
    const auto shot = e ? e->screenShot() : nullptr;

    openUrlModel = VXTextFieldCVModel::defaultValue(e ? e->openUrlAdd() : QString(), VXText::enterTheWebsite(),
                                                    kOpenUrlEvent);
    openFileModel = VXTextFieldCVModel::defaultValue(e ? e->openFilePath() : QString(),
                                                     VXText::enterTheLocationForTheFile(), kOpenFileEvent);
    openFolderModel = VXTextFieldCVModel::defaultValue(e ? e->openFolderPath() : QString(),
                                                       VXText::enterTheLocationForTheFolder(), kOpenFileFolderEvent);
    const QString combinationText = VXMouseSettingController::combinationText(e);
    keyCombinationCVModel = VXShortcutFieldCVModel::storedText(combinationText, VXText::enterCustomShortcuts(),
                                                             kKeyCombinationEvent);

    // At most one click row is marked, the first whose key matches. For an entry with
    // kMouseChickRightKey the first three rows get false and the fourth true; a key outside the
    // four marks none.
    mouseChickModels.clear();
    bool clickFound = false;
    for (const char *key : {kMouseChickLeftKey, kMouseChickLeftDoubleKey, kMouseChickLeftTripleKey,
                            kMouseChickRightKey}) {
        const QString k = QString::fromLatin1(key);
        const bool selected = !clickFound && e && e->chickActionKey() == k;
        clickFound = clickFound || selected;
        mouseChickModels.append(
            VXCenterTitleCVModel::isSelected(selected, VXClickDisplayName(k), kMouseChickSelectedEvent, k));
    }

    // current is the stored value of the row's own group, the shot mode or the save mode, so one
    // row can be marked in each group. Without screenshot settings both are empty strings.
    auto titleRow = [&](const char *key, const QString &current) {
        const QString k = QString::fromLatin1(key);
        return VXCenterTitleCVModel::isSelected(current == k, VXScreenShotDisplayName(k), kScreenCaptureSelectedEvent,
                                                k);
    };
    const QString shotMode = shot ? shot->shotMode() : QString();
    const QString saveMode = shot ? shot->saveMode() : QString();
    // screenCaptureSelected relies on this order: the shot modes are rows 0 to 2 and the save
    // modes the last two, 7 and 8 of nine. A row added before the first group or after the last
    // one needs the ranges there changed too.
    const QList<QSharedPointer<QObject>> screenCapture = {
        titleRow(kScreenCaptureFullKey, shotMode),
        titleRow(kScreenCaptureWindowKey, shotMode),
        titleRow(kScreenCaptureAreaKey, shotMode),
        VXSpaceCVModel::height(7),
        VXSplitlineCVModel::padding(15),
        VXSpaceCVModel::height(8),
        VXHeadlineCVModel::headline(VXText::saveLocation()),
        titleRow(kScreenCaptureSaveFileKey, saveMode),
        titleRow(kScreenCaptureSaveShearPlateKey, saveMode),
    };

    QHash<QString, VXMouseOptionCVModel::Rows> details;
    details.insert(kActionOpenURL, {VXSpaceCVModel::height(162), openUrlModel});
    details.insert(kActionOpenFile, {VXSpaceCVModel::height(142), openFileModel,
                                     VXOpenButtonCVModel::isOpenFile(true, kOpenBtnEvent)});
    details.insert(kActionOpenFolder, {VXSpaceCVModel::height(142), openFolderModel,
                                       VXOpenButtonCVModel::isOpenFile(false, kOpenBtnEvent)});
    details.insert(kActionScreenCapture, screenCapture);
    // Copied one by one because the details table takes lists of QObject pointers, while
    // mouseChickModels is typed; the row objects themselves are shared, not duplicated.
    VXMouseOptionCVModel::Rows clicks;
    for (const auto &m : std::as_const(mouseChickModels))
        clicks.append(m);
    details.insert(kActionMouseChick, clicks);
    details.insert(kActionKeyBoardCombination, {VXSpaceCVModel::height(106),
                                                VXHeadlineCVModel::headline(VXText::createShortcuts()),
                                                keyCombinationCVModel});

    // Options start unselected, and showCurrent marks the stored one afterwards. A function
    // missing from details gets an empty list from value().
    optionsArr.clear();
    for (const QString &key : VXSettingOptions::buttonActionKeys()) {
        optionsArr.append(VXMouseOptionCVModel::isSelected(false, false, kMainOptionSelectedEvent, key,
                                                           details.value(key), VXActionDisplayName(key)));
    }
}

// The table and its listener are made on the first call only; a later updateModel just replaces
// the rows, so a click is not handled twice.
void VXMouseSettingView::setupOptionView()
{
    if (!optionView) {
        optionView = new VXTableView(this);
        optionView->setObjectName(QStringLiteral("optionView"));
        VXOptionListEvents::listen(optionView, [this](const QSharedPointer<VXMouseOptionCVModel> &option) {
            optionSelected(option);
        });
    }
    // The list keeps this width of 310 when the popup widens, which is why transformViewSize can
    // use optionView->width() as the left edge of the details panel.
    optionView->setGeometry(0, VXSettingTopView::kHeight, kCollapsedWidth, kViewHeight - VXSettingTopView::kHeight - 1);
    QList<QSharedPointer<QObject>> rows;
    for (const auto &option : std::as_const(optionsArr))
        rows.append(option);
    optionView->setData_Source(rows);
}

// Placed to the right of the narrow popup, from x 310 and 270 wide, and kept hidden until
// transformViewSize widens the frame. Its listeners are registered once, with the table.
void VXMouseSettingView::setupMultipleView()
{
    if (!multipleView) {
        multipleView = new VXTableView(this);
        multipleView->setObjectName(QStringLiteral("multipleView"));
        multipleView->setCanVerticalScroll(false);
        multipleView->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        multipleView->hide();
        listenToMultipleView();
    }
    multipleView->setGeometry(kCollapsedWidth, VXSettingTopView::kHeight, kExpandedWidth - kCollapsedWidth,
                              kViewHeight - VXSettingTopView::kHeight - 1);
}

void VXMouseSettingView::setupSplitline()
{
    if (!splitline) {
        splitline = new VXFlippedView(this);
        splitline->setObjectName(QStringLiteral("splitline"));
        splitline->setLayerBackgroundColor(VXColor::appStyle_D5D5D5());
        splitline->hide();
    }
    // At x 309 the line covers the last pixel column of the option list; being created after the
    // list, it is stacked above it.
    splitline->setGeometry(kCollapsedWidth - 1, VXSettingTopView::kHeight, 1, 389);
}

void VXMouseSettingView::modifyMultipleViewDataSource(const QList<QSharedPointer<QObject>> &rows)
{
    multipleView->setData_Source(rows);
    // Another panel's selection must not keep a row of this one from being chosen.
    multipleView->clearSelection();
    multipleView->reloadData();
}

// Listeners belong to the table and go by event name, so they stay valid while
// modifyMultipleViewDataSource swaps the rows of one function for those of another.
void VXMouseSettingView::listenToMultipleView()
{
    multipleView->addCellViewEventListenerWithName(kScreenCaptureSelectedEvent,
        [this](int, const QSharedPointer<QObject> &m, const QVariant &) {
            if (auto row = VXModelAs<VXCenterTitleCVModel>(m))
                screenCaptureSelected(row);
        });
    multipleView->addCellViewEventListenerWithName(kMouseChickSelectedEvent,
        [this](int, const QSharedPointer<QObject> &m, const QVariant &) {
            if (auto row = VXModelAs<VXCenterTitleCVModel>(m))
                mouseChickSelected(row);
        });
    // The field shows every text at once; the controller stores it when typing pauses.
    using Field = VXMouseSettingController::Field;
    // Takes a pointer to the member, not the row model itself: setupDataSource makes new models on
    // each updateModel, while this listener is registered once. A captured model would be the old
    // one, and typed text would no longer reach the row on show.
    auto editText = [this](QSharedPointer<VXTextFieldCVModel> VXMouseSettingView::*model, Field field) {
        return [this, model, field](int, const QSharedPointer<QObject> &, const QVariant &msg) {
            const QString text = msg.toString();
            // Kept in the row model too, so that a reload, or a return to this function, shows the
            // typed text and not the one the popup opened with.
            if (const auto &m = this->*model)
                m->setDefaultValue(text);
            if (VXMouseSettingController *c = controller())
                c->editText(field, text);
        };
    };
    multipleView->addCellViewEventListenerWithName(kOpenUrlEvent, editText(&VXMouseSettingView::openUrlModel, Field::Url));
    multipleView->addCellViewEventListenerWithName(kOpenFileEvent,
                                                   editText(&VXMouseSettingView::openFileModel, Field::File));
    multipleView->addCellViewEventListenerWithName(kOpenFileFolderEvent,
                                                   editText(&VXMouseSettingView::openFolderModel, Field::Folder));
    multipleView->addCellViewEventListenerWithName(kOpenBtnEvent,
        [this](int, const QSharedPointer<QObject> &m, const QVariant &) {
            if (auto button = VXModelAs<VXOpenButtonCVModel>(m))
                openButtonChosen(button->isOpenFile());
        });
    multipleView->addCellViewEventListenerWithName(kKeyCombinationEvent,
        [this](int, const QSharedPointer<QObject> &, const QVariant &msg) {
            VXMouseSettingController *c = controller();
            if (!c)
                return;
            // The shortcut field sends one event for both wishes: kCancel ends the recording, and
            // any other message starts one.
            if (msg.toString() == VXShortcutFieldCV::kCancel)
                c->stopRecording();
            else
                c->startRecording();
        });
}

// Marks the row and renames the header before the choice is stored, then fits the details. Going
// from the address to the file function swaps only the rows, since transformViewSize returns when
// the width is already 580.
void VXMouseSettingView::optionSelected(const QSharedPointer<VXMouseOptionCVModel> &option)
{
    VXOptionListEvents::select(optionView, optionsArr, option);
    topView->showActionKey(option->actionKey());
    if (VXMouseSettingController *c = controller())
        c->chooseAction(option->actionKey());
    if (option->hasSubOptions())
        modifyMultipleViewDataSource(option->subOptions());
    transformViewSize(option->hasSubOptions(), true);
}

void VXMouseSettingView::screenCaptureSelected(const QSharedPointer<VXCenterTitleCVModel> &row)
{
    VXMouseSettingController *c = controller();
    // Leaves before any mark changes, so without a controller the rows go on showing the earlier
    // choice.
    if (!c)
        return;
    auto &rows = multipleView->data_Source();
    if (isShotModeKey(row->actionKey())) {
        c->chooseShotMode(row->actionKey());
        deselectTitleRows(rows, 0, 3);
    } else {
        c->chooseSaveMode(row->actionKey());
        // Only the chosen row's own group is cleared, so the other group keeps its mark. With nine
        // rows this is the range from 7 up to, but not including, 9.
        deselectTitleRows(rows, rows.size() - 2, rows.size());
    }
    // Comes after the clearing, which covers this row as well and would otherwise take its mark
    // away.
    row->setIsSelected(true);
    multipleView->reloadData();
}

void VXMouseSettingView::mouseChickSelected(const QSharedPointer<VXCenterTitleCVModel> &row)
{
    auto &rows = multipleView->data_Source();
    // The click panel holds a single group, so the whole list can be cleared, unlike in the
    // screenshot panel.
    deselectTitleRows(rows, 0, rows.size());
    row->setIsSelected(true);
    multipleView->reloadData();
    if (VXMouseSettingController *c = controller())
        c->chooseClick(row->actionKey());
}

void VXMouseSettingView::openButtonChosen(bool isOpenFile)
{
    // beginSheet returns at once and the path arrives later, when the popup may already be
    // deleted; the QPointer is null then and the answer is dropped.
    QPointer<VXMouseSettingView> self(this);
    VXOpenPanel::beginSheet(window(), isOpenFile, [self, isOpenFile](const QString &path) {
        if (!self)
            return;
        // Looked up when the answer comes, so the path goes into the row model in use at that
        // moment.
        const auto &field = isOpenFile ? self->openFileModel : self->openFolderModel;
        if (VXMouseSettingController *c = self->controller())
            c->choosePath(isOpenFile, path);
        if (field)
            field->setDefaultValue(path);
        self->multipleView->reloadData();
    });
}

void VXMouseSettingView::combinationRecorded(const QString &text)
{
    // The model belongs to the shortcut function's rows, so the text is kept even if another
    // function's details are on show when it arrives.
    if (keyCombinationCVModel)
        keyCombinationCVModel->setDefaultValue(text);
    multipleView->reloadData();
}

// Passes the controller's actionChanged on under the event name that came with the view model.
void VXMouseSettingView::sendChange()
{
    if (model)
        performEventWithName(model->eventName());
}

void VXMouseSettingView::transformViewSize(bool expanded, bool animation)
{
    if (!model)
        return;
    // Nothing to do when the frame already has the wanted width. Partway through a change, say at
    // 445, neither test holds and a new change starts from there.
    if ((!expanded && m_width == kCollapsedWidth) || (expanded && m_width == kExpandedWidth))
        return;
    const QPointF target = expanded ? model->destinationP() : model->originalP();
    const qreal targetWidth = expanded ? kExpandedWidth : kCollapsedWidth;
    multipleView->setVisible(expanded);
    splitline->setVisible(expanded);
    splitline->move(optionView->width() - 1, splitline->y());
    // The panel gets its final width at once, 580 - 310 = 270 when widening and 0 when narrowing,
    // and only the popup's frame moves step by step.
    multipleView->setGeometry(optionView->width(), multipleView->y(), int(targetWidth) - optionView->width(),
                              multipleView->height());
    // Two running animations would both set the frame, so the old one is stopped before the start
    // values are read; the new one then continues from where the popup stands.
    if (lastAnim && lastAnim->isRunning())
        lastAnim->stopAnimation();
    const qreal startWidth = m_width;
    const qreal startX = m_origin.x();
    const qreal y = target.y();
    // p runs from 0 to 1. From x 500 to 365 while widening, p = 0.5 gives 0.5 * 135 + 365 = 432.5
    // and a width of 310 + 0.5 * 270 = 445. The y takes its target value at the first step. Values
    // are captured by copy because the steps run after this function has returned.
    auto step = [this, startWidth, startX, targetWidth, target, y](float p) {
        m_origin = QPointF((1 - p) * (startX - target.x()) + target.x(), y);
        setFrameNow(m_origin.x(), startWidth + p * (targetWidth - startWidth));
    };
    if (!animation) {
        step(1);
        return;
    }
    lastAnim = VXNormalAnimation::animateWithDuration(kTransformDuration, 0, step, nullptr, this);
}

// Takes y from m_origin, so callers set that first. m_width keeps the exact fraction, while the
// widget gets whole pixels.
void VXMouseSettingView::setFrameNow(qreal x, qreal width)
{
    m_width = width;
    const QRect frame = QRectF(QPointF(x, m_origin.y()), QSizeF(width, kViewHeight)).toRect();
    setGeometry(frame);
    if (topView)
        topView->setGeometry(0, 0, frame.width(), VXSettingTopView::kHeight);
}

// Returns null until there is an entry, a view model and a parent widget; later calls return the
// same controller, which the popup owns as its child.
VXMouseSettingController *VXMouseSettingView::controller()
{
    // Made once the popup is in its host, whose services it uses.
    if (!m_controller && keyModel && model && parentWidget()) {
        m_controller = new VXMouseSettingController(keyModel, model->mouseType(), VXScreenServices::of(this), this);
        connect(m_controller, &VXMouseSettingController::actionChanged, this, &VXMouseSettingView::sendChange);
        connect(m_controller, &VXMouseSettingController::combinationRecorded, this,
                &VXMouseSettingView::combinationRecorded);
        connect(m_controller, &VXMouseSettingController::recordingChanged, this, [this](bool recording) {
            if (!keyCombinationCVModel || !m_controller)
                return;
            // State and notice go into the row model first, as the reload draws the field from it.
            keyCombinationCVModel->setRecording(recording);
            keyCombinationCVModel->setNotice(m_controller->recordingNotice());
            multipleView->reloadData();
        });
    }
    return m_controller;
}

// Gives the first row when no option is selected, as with a stored key that has no row, and null
// before the list exists.
QWidget *VXMouseSettingView::initialFocus() const
{
    if (!optionView)
        return nullptr;
    for (int i = 0; i < int(optionsArr.size()); ++i)
        if (optionsArr.at(i)->isSelected())
            return optionView->rowViewAt(optionView->rowOfModel(optionsArr.at(i)));
    return optionView->rowViewAt(0);
}

// lastAnim is a QPointer, so an animation that has been deleted counts as not running.
bool VXMouseSettingView::isTransforming() const
{
    return lastAnim && lastAnim->isRunning();
}

void VXMouseSettingView::showEvent(QShowEvent *event)
{
    VXPopUpBaseView::showEvent(event);
    // Called for its effect: the controller exists from the first showing on, not just after the
    // first choice.
    controller();
    // Before the popup is in its window the list has no size to scroll in.
    if (optionView)
        VXOptionListEvents::scrollToSelected(optionView);
}

// Uses the member and not controller(), so hiding a popup that has no controller does not create
// one.
void VXMouseSettingView::hideEvent(QHideEvent *event)
{
    // A popup on its way out keeps nothing typed waiting.
    if (m_controller)
        m_controller->storePendingText();
    VXPopUpBaseView::hideEvent(event);
}
