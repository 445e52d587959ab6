/*
 * Lists the applications that can be added, filtered by a search field, and raises the model's
 * choose event with the record name of the chosen one. Each change of model or search text runs
 * filter, which rebuilds m_shown and the list rows together, so that a row's index is also the
 * index into m_shown. An event filter on the field and the list lets the keyboard drive the list
 * while the focus stays in the field. setupConfig must run before updateModel, because filter uses
 * the widgets it creates.
 */
#include "ui/appchooser/VXAppAddView.h"

#include "ui/appchooser/VXAppChooserModel.h"
#include "ui/appchooser/VXAppChooserTexts.h"
#include "ui/appchooser/VXAppRowList.h"
#include "ui/kit/style/VXColor.h"
#include "ui/kit/style/VXFont.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>

namespace {
constexpr int kMargin = 20;
constexpr int kTitleHeight = 28;
constexpr int kFieldHeight = 34;
constexpr int kGap = 12;
} // namespace

void VXAppAddView::setupConfig()
{
    VXPopUpBaseView::setupConfig();
    setObjectName(QStringLiteral("VXAppAddView"));
    setLayerCornerRadius(8);

    addAppTitle = new QLabel(this);
    addAppTitle->setObjectName(QStringLiteral("addAppTitle"));
    addAppTitle->setFont(VXFont::STHeitiSCMedium(16));
    addAppTitle->setText(VXAppChooserText::addApplicationTitle());
    QPalette titlePalette = addAppTitle->palette();
    titlePalette.setColor(QPalette::WindowText, VXColor::appStyle_030406());
    addAppTitle->setPalette(titlePalette);

    appSearchField = new QLineEdit(this);
    appSearchField->setObjectName(QStringLiteral("appSearchField"));
    appSearchField->setFont(VXFont::STHeitiSCLight(14));
    appSearchField->setPlaceholderText(VXAppChooserText::searchApplications());
    appSearchField->setAccessibleName(VXAppChooserText::searchApplications());
    appSearchField->setClearButtonEnabled(true);
    appSearchField->setStyleSheet(QStringLiteral("QLineEdit { border: 1px solid %1; border-radius: 6px; padding: 0 8px; "
                                                 "background: white; color: %2; } QLineEdit:focus { border-color: %3; }")
                                      .arg(VXColor::appStyle_D5D5D5().name(), VXColor::appStyle_030406().name(),
                                           VXColor::appStyle_00B5CB().name()));
    // The filter sees key presses before the field does, which lets it take the arrows, Return and
    // Escape away from the field.
    appSearchField->installEventFilter(this);
    // textChanged also fires for the clear button and for text set by code, so the list follows
    // those as well.
    connect(appSearchField, &QLineEdit::textChanged, this, [this] { filter(); });

    installedAppList = new VXAppRowList(this);
    installedAppList->setObjectName(QStringLiteral("installedAppList"));
    installedAppList->setAccessibleName(VXAppChooserText::appListAccessibleName());
    // The index is checked against m_shown before use, and only the record name is passed on.
    connect(installedAppList, &VXAppRowList::activated, this, [this](int index) {
        if (model && index >= 0 && index < m_shown.size())
            performEventWithName(model->chooseEvent(), m_shown[index].recordName);
    });
    installedAppList->installEventFilter(this);

    noAppLabel = new QLabel(this);
    noAppLabel->setObjectName(QStringLiteral("noAppLabel"));
    noAppLabel->setFont(VXFont::STHeitiSCLight(13));
    noAppLabel->setAlignment(Qt::AlignCenter);
    QPalette greyPalette = noAppLabel->palette();
    greyPalette.setColor(QPalette::WindowText, VXColor::appStyle_909090());
    noAppLabel->setPalette(greyPalette);
}

// The lists inside the model are plain members without a change signal. After changing them, call
// this again to refresh the rows.
void VXAppAddView::updateModel(const QSharedPointer<QObject> &m)
{
    VXPopUpBaseView::updateModel(m);
    model = qSharedPointerObjectCast<VXAppAddViewModel>(m);
    filter();
}

void VXAppAddView::filter()
{
    if (!model)
        return;
    // Replaced before the rows are set, so an index reported by the list refers to the new result.
    m_shown = VXAppChooserModel::candidates(model->installed, model->running, model->mapped, appSearchField->text());
    QList<VXAppRowItem> rows;
    for (const VXAppIdentity &app : m_shown) {
        VXAppRowItem row;
        row.key = app.recordName;
        row.title = app.displayName;
        row.icon = app.icon;
        // Only running applications get the mark; the others get an empty one.
        row.mark = model->running.contains(app.recordName) ? VXAppChooserText::running() : QString();
        rows << row;
    }
    installedAppList->setItems(rows);
    // Selecting the first row lets Return choose the best-placed match straight after typing.
    installedAppList->setCurrentIndex(0);
    // An empty list has two meanings: the applications are still being loaded, or none fits the
    // search. The label shows only while there are no rows.
    noAppLabel->setText(model->loaded() ? VXAppChooserText::noApplicationFound() : VXAppChooserText::loadingApplications());
    noAppLabel->setVisible(m_shown.isEmpty());
}

void VXAppAddView::resizeEvent(QResizeEvent *event)
{
    VXPopUpBaseView::resizeEvent(event);
    const int w = width() - 2 * kMargin;
    addAppTitle->setGeometry(kMargin, kMargin, w, kTitleHeight);
    appSearchField->setGeometry(kMargin, kMargin + kTitleHeight + kGap, w, kFieldHeight);
    // The sum is 20 + 28 + 12 + 34 + 12 = 106. In a view 480 high the list gets 480 - 106 - 20 =
    // 354.
    const int top = kMargin + kTitleHeight + kGap + kFieldHeight + kGap;
    // The list reaches 8 past the margin on both sides: in a view 440 wide it starts at 12 and is
    // 416 wide, against 400 for the field.
    installedAppList->setGeometry(kMargin - 8, top, w + 16, height() - top - kMargin);
    noAppLabel->setGeometry(kMargin, top, w, 60);
}

void VXAppAddView::showEvent(QShowEvent *event)
{
    VXPopUpBaseView::showEvent(event);
    // Puts the cursor in the search field, so typing works as soon as the popup shows.
    appSearchField->setFocus(Qt::PopupFocusReason);
}

// Returning true consumes the key; anything else goes on to the base class and from there to the
// watched widget.
bool VXAppAddView::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress)
        return VXPopUpBaseView::eventFilter(watched, event);
    auto *key = static_cast<QKeyEvent *>(event);
    // Tested before the widget, so Escape works from the field and from the list. It is consumed
    // even without a model.
    if (key->key() == Qt::Key_Escape) {
        if (model)
            performEventWithName(model->closeEvent());
        return true;
    }
    if (watched == appSearchField) {
        // The field keeps the typing; the list takes the moves and the choice.
        switch (key->key()) {
        case Qt::Key_Down: installedAppList->moveCurrent(1); return true;
        case Qt::Key_Up: installedAppList->moveCurrent(-1); return true;
        case Qt::Key_PageDown:
        case Qt::Key_PageUp:
            // The list carries this same filter, so the event comes through here a second time.
            // Then watched is the list, the block for the field is skipped, and the key reaches
            // the list without looping.
            QCoreApplication::sendEvent(installedAppList, event);
            return true;
        case Qt::Key_Return:
        case Qt::Key_Enter: installedAppList->activateCurrent(); return true;
        default: break;
        }
    }
    return VXPopUpBaseView::eventFilter(watched, event);
}
