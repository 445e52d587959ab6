/*
 * Shows the chooser's popup: a list of applications, a separator line, and the buttons for adding
 * and removing. setupConfig() builds the widgets once, updateModel() fills them, and viewSize()
 * and resizeEvent() share listHeight() so that the popup's size and its layout agree. Clicks and
 * keys only raise the events named in the model; the listeners on the popup's manager act on them.
 */
#include "ui/appchooser/VXAppListView.h"

#include "ui/appchooser/VXAppChooserTexts.h"
#include "ui/appchooser/VXAppRowList.h"
#include "ui/kit/style/VXColor.h"

#include <QKeyEvent>

namespace {
constexpr int kSeparator = 9;
constexpr int kInset = 4;
} // namespace

void VXAppListView::setupConfig()
{
    VXPopUpBaseView::setupConfig();
    setObjectName(QStringLiteral("VXAppListView"));
    setLayerCornerRadius(8);
    setLayerBorderWidth(1);
    setLayerBorderColor(VXColor::appStyle_D5D5D5());
    appList = new VXAppRowList(this);
    appList->setObjectName(QStringLiteral("appList"));
    appList->setAccessibleName(VXAppChooserText::appListAccessibleName());
    connect(appList, &VXAppRowList::activated, this, [this](int index) {
        // The index is checked against the model's present rows, as it comes from the list widget.
        if (model && index >= 0 && index < model->rows.size())
            performEventWithName(model->chooseEvent(), model->rows[index].key);
    });
    auto action = [this](const char *name, const QString &title) {
        auto *b = new VXAppRowButton(this);
        b->setItem(VXAppRowItem{QString::fromLatin1(name), title, QString(), QString(), false, false});
        b->setObjectName(QString::fromLatin1(name));
        b->setFocusPolicy(Qt::StrongFocus);
        return b;
    };
    // The line between the applications and the actions.
    appListSeparator = new QWidget(this);
    appListSeparator->setObjectName(QStringLiteral("appListSeparator"));
    appListSeparator->setAutoFillBackground(true);
    QPalette pal = appListSeparator->palette();
    pal.setColor(QPalette::Window, VXColor::appStyle_D8D8D8());
    appListSeparator->setPalette(pal);
    addAppBtn = action("addAppBtn", VXAppChooserText::addAnApplication());
    removeAppBtn = action("removeAppBtn", VXAppChooserText::removeThisApplicationsMapping());
    connect(addAppBtn, &QAbstractButton::clicked, this, [this] {
        if (model)
            performEventWithName(model->addEvent());
    });
    connect(removeAppBtn, &QAbstractButton::clicked, this, [this] {
        if (model)
            performEventWithName(model->removeEvent());
    });
}

void VXAppListView::updateModel(const QSharedPointer<QObject> &m)
{
    VXPopUpBaseView::updateModel(m);
    // Null when the object is of another type; the handlers check model before they use it.
    model = qSharedPointerObjectCast<VXAppListViewModel>(m);
    if (!model)
        return;
    appList->setItems(model->rows);
    for (int i = 0; i < model->rows.size(); ++i)
        if (model->rows[i].selected)
            appList->setCurrentIndex(i);
    removeAppBtn->setVisible(model->canRemove());
    // The number of rows and the remove button both change viewSize(), so the popup has to be laid
    // out again.
    setNeedsPopUpLayout();
}

int VXAppListView::listHeight() const
{
    const int rows = model ? int(model->rows.size()) : 1;
    // Beyond kMaxRows the height stops growing. Before a model arrives one row is assumed.
    return qMin(rows, kMaxRows) * VXAppRowButton::kHeight;
}

QSizeF VXAppListView::viewSize() const
{
    const int actions = (model && model->canRemove()) ? 2 : 1;
    // Must add up to the same parts that resizeEvent() places. With three visible rows of height H
    // and the remove button shown: 4 + 3H + 9 + 2H + 4 = 5H + 17.
    return QSizeF(kWidth, kInset + listHeight() + kSeparator + actions * VXAppRowButton::kHeight + kInset);
}

QPointF VXAppListView::popUpPositioning() const
{
    return model ? model->positioning() : QPointF(30, 64);
}

void VXAppListView::resizeEvent(QResizeEvent *event)
{
    VXPopUpBaseView::resizeEvent(event);
    // One point is left free at each side for the border.
    appList->setGeometry(1, kInset, width() - 2, listHeight());
    int y = kInset + listHeight() + kSeparator;
    addAppBtn->setGeometry(1, y, width() - 2, VXAppRowButton::kHeight);
    y += VXAppRowButton::kHeight;
    removeAppBtn->setGeometry(1, y, width() - 2, VXAppRowButton::kHeight);
    // Integer division gives 9 / 2 = 4, so the line has four points above it and four below.
    appListSeparator->setGeometry(12, kInset + listHeight() + kSeparator / 2, width() - 24, 1);
}

void VXAppListView::showEvent(QShowEvent *event)
{
    VXPopUpBaseView::showEvent(event);
    // Gives the list the keyboard from the start, without a click.
    appList->setFocus(Qt::PopupFocusReason);
}

void VXAppListView::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape && model) {
        performEventWithName(model->closeEvent());
        event->accept();
        return;
    }
    // Return and Enter press the action that has the focus.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && focusWidget()
        && (focusWidget() == addAppBtn || focusWidget() == removeAppBtn)) {
        // The cast holds because the condition admits just the two buttons; click() takes the same
        // path as the mouse.
        static_cast<QAbstractButton *>(focusWidget())->click();
        event->accept();
        return;
    }
    VXPopUpBaseView::keyPressEvent(event);
}
