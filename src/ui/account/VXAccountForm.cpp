/*
 * Keeps the rows of an account form in step with their models. showError() and the button helpers
 * change the model first, then reloadRow() hands it to its cell. sendRequest() calls
 * setButtonSending() before and after a request, and isShown() decides whether the answer still
 * counts.
 */
#include "ui/account/VXAccountForm.h"

#include "ui/kit/cells/VXPopUpFailTipsCV.h"
#include "ui/kit/cells/VXPopUpOneBtnCV.h"
#include "ui/kit/table/VXTableCellView.h"
#include "ui/kit/table/VXTableView.h"
#include "util/VXPlatformTexts.h"

namespace VXAccountForm {

VXTableView *makeForm(QWidget *view)
{
    auto *form = new VXTableView(view);
    form->setCanVerticalScroll(false);
    return form;
}

void reloadRow(VXTableView *form, const QSharedPointer<QObject> &rowModel)
{
    // Callers may pass on a QPointer whose table is gone, which arrives here as null.
    if (!form)
        return;
    const int row = form->rowOfModel(rowModel);
    if (row == VXTableView::kNotFound)
        return;
    if (VXTableCellView *cell = form->cellAt(row))
        cell->setViewModel(rowModel);
}

void showError(VXTableView *form, const QSharedPointer<VXPopUpFailTipsCVModel> &fail, const QString &text)
{
    if (!fail)
        return;
    fail->setTitle(text);
    reloadRow(form, fail);
}

void setButtonEnabled(VXTableView *form, const QSharedPointer<VXPopUpOneBtnCVModel> &button, bool enabled)
{
    if (!button)
        return;
    button->setEnabled(enabled);
    reloadRow(form, button);
}

void setButtonSending(VXTableView *form, const QSharedPointer<VXPopUpOneBtnCVModel> &button, bool sending)
{
    if (!button)
        return;
    // The button's own title is kept on the model while it says "Sending…".
    const char *kTitle = "_vx_title";
    if (sending) {
        // Only the first call saves the title; a repeated one would otherwise save "Sending…" as
        // the button's own.
        if (!button->property(kTitle).isValid())
            button->setProperty(kTitle, button->btnName());
        button->setBtnName(VXText::sending());
    } else if (button->property(kTitle).isValid()) {
        button->setBtnName(button->property(kTitle).toString());
        // An invalid value removes the dynamic property, so the next send saves the title afresh.
        button->setProperty(kTitle, QVariant());
    }
    // Its redraw also shows the new title, so this must follow setBtnName().
    setButtonEnabled(form, button, !sending);
}

VXPopUpManager::StatusBlock disableWhileOpen(VXTableView *form, const QSharedPointer<VXPopUpOneBtnCVModel> &button)
{
    // The callback may outlive the table, so it holds it by QPointer; the shared pointer keeps the
    // button model alive.
    return [table = QPointer<VXTableView>(form), button](bool shown) {
        if (table)
            setButtonEnabled(table, button, !shown);
    };
}

void listen(VXTableView *form, const QString &eventName, std::function<void()> handler)
{
    // Unlike the row helpers, this needs a non-null form.
    form->addCellViewEventListenerWithName(eventName,
        [handler = std::move(handler)](int, const QSharedPointer<QObject> &, const QVariant &) { handler(); });
}

bool isShown(const VXPopUpBaseView *view)
{
    return view && VXPopUpManager::isLive(view->mgr());
}

} // namespace VXAccountForm
