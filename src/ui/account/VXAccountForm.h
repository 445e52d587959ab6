#pragma once
// What the account forms share: the form table, the error row and the sending button row,
// the status callback that disables an opener's button while a later step is open, and the
// guard that drops request answers arriving after the popup closed.
#include "ui/kit/popup/VXPopUpBaseView.h"
#include "ui/kit/popup/VXPopUpManager.h"
#include "ui/kit/table/VXTableView.h"

#include <QPointer>
#include <QSharedPointer>

#include <functional>
#include <utility>

class VXPopUpFailTipsCVModel;
class VXPopUpOneBtnCVModel;

namespace VXAccountForm {

// A form table without vertical scrolling, as a child of the view.
VXTableView *makeForm(QWidget *view);
// Redraws the row of that model only; nothing when the model is not one of the rows.
void reloadRow(VXTableView *form, const QSharedPointer<QObject> &rowModel);
// Sets the error row's text and redraws it.
void showError(VXTableView *form, const QSharedPointer<VXPopUpFailTipsCVModel> &fail, const QString &text);
// Enables or disables the button row and redraws it.
void setButtonEnabled(VXTableView *form, const QSharedPointer<VXPopUpOneBtnCVModel> &button, bool enabled);
// While sending: the button disabled with "Sending…" as its title; after: its own title back.
void setButtonSending(VXTableView *form, const QSharedPointer<VXPopUpOneBtnCVModel> &button, bool sending);
// The status callback an opener hands to the step it opens: its button row is disabled while
// that step is shown and enabled again when it closes.
VXPopUpManager::StatusBlock disableWhileOpen(VXTableView *form, const QSharedPointer<VXPopUpOneBtnCVModel> &button);
// Registers a listener for a cell event of the form that ignores the event's arguments.
void listen(VXTableView *form, const QString &eventName, std::function<void()> handler);

// Whether the popup of the view is still shown (its manager is live).
bool isShown(const VXPopUpBaseView *view);

// Wraps a request callback so that it runs, with the view first, only while the view's popup
// is still shown; an answer that arrives after the popup closed does nothing.
template <typename View, typename F>
auto whileShown(View *view, F handler)
{
    return [self = QPointer<View>(view), handler = std::move(handler)](auto &&...args) {
        if (self && isShown(self.data()))
            handler(self.data(), std::forward<decltype(args)>(args)...);
    };
}

// Sends one request of a form whose entries passed their checks. The button row is disabled
// while it runs, titled "Sending…", and enabled again after either outcome. Success clears the error row, then
// calls done with the view and the request's result; failure shows the message in the error
// row. request receives the success and failure callbacks to hand to the web API.
template <typename View, typename Request, typename Done>
void sendRequest(View *view, VXTableView *form, const QSharedPointer<VXPopUpOneBtnCVModel> &button,
                 const QSharedPointer<VXPopUpFailTipsCVModel> &fail, Request request, Done done)
{
    // The button says at once that the request is on its way (a service may take seconds).
    setButtonSending(form, button, true);
    const QPointer<VXTableView> table(form);
    request(whileShown(view, [table, button, fail, done = std::move(done)](View *self, const auto &...result) {
                setButtonSending(table, button, false);
                showError(table, fail, QString());
                done(self, result...);
            }),
            whileShown(view, [table, button, fail](View *, int, const QString &message) {
                setButtonSending(table, button, false);
                showError(table, fail, message);
            }));
}

} // namespace VXAccountForm
