/*
 * Builds the account page as a table form with a password section and a sign-out button, and lays
 * a label with the signed-in address over the form's top. setupConfig creates the widgets, fills
 * the rows and then registers the listeners for the events those rows raise. The address is read
 * at show time, not at setup. Saving a password goes from the row's event through a local check to
 * the account controller, whose callbacks reset the button and show a toast. A changed password
 * also signs the user out.
 */
#include "ui/account/VXUserInfoView.h"

#include "ui/account/VXAccountChecks.h"
#include "ui/account/VXAccountController.h"
#include "ui/account/VXAccountForm.h"
#include "ui/kit/cells/VXPopUpOneBtnCV.h"
#include "ui/kit/cells/VXSpaceCV.h"
#include "ui/kit/cells/VXSplitlineCV.h"
#include "ui/kit/cells/VXUserHeaderCV.h"
#include "ui/kit/cells/VXUserModifyPwdCV.h"
#include "ui/kit/controls/VXLogoButton.h"
#include "ui/kit/popup/VXPopUpFunction.h"
#include "ui/kit/table/VXTableView.h"
#include "ui/kit/style/VXColor.h"
#include "ui/kit/style/VXFont.h"
#include "ui/services/VXAccountService.h"
#include "ui/services/VXScreenServices.h"
#include "util/VXPlatformTexts.h"
#include "util/VXTexts.h"

#include <QLabel>

namespace {
constexpr int kFormTop = 70;
// The e-mail line in the room above the form's first section.
constexpr int kEmailTop = kFormTop + 12;
// The label spans 82 to 112. The form starts at 70 and its first row is an empty space of 60, up
// to 130, so the label covers no control.
constexpr int kEmailHeight = 30;
}

QSharedPointer<VXUserInfoViewModel> VXUserInfoViewModel::eventName(const QString &eventName)
{
    auto m = QSharedPointer<VXUserInfoViewModel>::create();
    m->setEventName(eventName);
    return m;
}

void VXUserInfoView::setupConfig()
{
    VXPopUpBaseView::setupConfig();
    setObjectName(QStringLiteral("VXUserInfoView"));
    logoBtn = new VXLogoButton(this);
    logoBtn->setObjectName(QStringLiteral("logoBtn"));
    logoBtn->setGeometry(30, 30, 24, 24);
    customView = VXAccountForm::makeForm(this);
    customView->setObjectName(QStringLiteral("customView"));
    // Clamped at zero, since a view lower than kFormTop would give a negative height.
    customView->setGeometry(0, kFormTop, width(), qMax(0, height() - kFormTop));
    emailLabel = new QLabel(this);
    emailLabel->setObjectName(QStringLiteral("emailLabel"));
    emailLabel->setFont(VXFont::STHeitiSCLight(14));
    emailLabel->setAlignment(Qt::AlignCenter);
    // Plain text keeps Qt from reading characters of the address as markup.
    emailLabel->setTextFormat(Qt::PlainText);
    QPalette pal = emailLabel->palette();
    pal.setColor(QPalette::WindowText, VXColor::appStyle_505050());
    emailLabel->setPalette(pal);
    setTableViewDataSource();
    listenEvent();
}

void VXUserInfoView::showEvent(QShowEvent *event)
{
    VXPopUpBaseView::showEvent(event);
    // The services are those of the host it is shown in.
    const QString email = VXScreenServices::of(this).account->email();
    const QString text = email.isEmpty() ? QString() : VXText::signedInAs(email);
    // Cutting in the middle keeps both the start of the sentence and the end of the address. At a
    // width of 1000 the text gets 800, 100 being left free on each side; the tooltip and the
    // accessible name keep the full text.
    emailLabel->setText(QFontMetrics(emailLabel->font()).elidedText(text, Qt::ElideMiddle, qMax(0, width() - 200)));
    emailLabel->setToolTip(text);
    emailLabel->setAccessibleName(text);
    emailLabel->setGeometry(100, kEmailTop, qMax(0, width() - 200), kEmailHeight);
    // The label overlaps the form's area, so it must stand above the form in the stacking order.
    emailLabel->raise();
}

// Appends to m_dataSource without clearing it, so a second call would double the rows; setupConfig
// calls it once. The event names given here must match those in listenEvent.
void VXUserInfoView::setTableViewDataSource()
{
    m_dataSource << VXSpaceCVModel::height(60)
                 << VXUserHeaderCVModel::title(VXText::changePassword(), QString(), false,
                                               QStringLiteral("kModifyPwdEvent"))
                 << VXUserModifyPwdCVModel::oldPwd(QString(), QString(), QString(),
                                                   QStringLiteral("kSaveModifyPwdEvent"))
                 << VXSpaceCVModel::height(20) << VXSplitlineCVModel::padding(100) << VXSpaceCVModel::height(100)
                 << VXPopUpOneBtnCVModel::btnName(VXText::logOut(), QStringLiteral("kLoginOutEvent"), 160, true);
    customView->setData_Source(m_dataSource);
    customView->reloadData();
}

void VXUserInfoView::updateModel(const QSharedPointer<QObject> &model)
{
    VXPopUpBaseView::updateModel(model);
    this->model = qSharedPointerObjectCast<VXUserInfoViewModel>(model);
    // The model is read at the press, so the button follows a later updateModel.
    logoBtn->setOnMouseDown([this](bool) {
        if (this->model)
            performEventWithName(this->model->eventName());
    });
}

void VXUserInfoView::listenEvent()
{
    // The listener receives the row's model as a plain QObject pointer. If the cast does not fit,
    // the result is null and savePassword returns at once.
    customView->addCellViewEventListenerWithName(QStringLiteral("kSaveModifyPwdEvent"),
        [this](int, const QSharedPointer<QObject> &row, const QVariant &) {
            savePassword(qSharedPointerObjectCast<VXUserModifyPwdCVModel>(row));
        });
    VXAccountForm::listen(customView, QStringLiteral("kLoginOutEvent"), [this] { logOut(); });
}

// Checks the new entries locally, marks the visible cell as sending, then asks the controller.
// Either callback first takes the cell out of the sending state and then reports the outcome.
void VXUserInfoView::savePassword(const QSharedPointer<VXUserModifyPwdCVModel> &row)
{
    if (!row)
        return;
    // Empty text means the entries passed. Otherwise nothing is sent and the typed values stay in
    // the row.
    const QString mismatch = VXAccountChecks::changedPassword(row->nPwd(), row->reNPwd());
    if (!mismatch.isEmpty()) {
        VXPopUpFunction::show_resultView(false, mismatch);
        return;
    }
    // The service may take seconds: the save button says so at once and the page stays usable.
    // The cell on screen that shows this row (the form also keeps cells for measuring).
    QPointer<VXUserModifyPwdCV> cell;
    for (VXUserModifyPwdCV *c : customView->findChildren<VXUserModifyPwdCV *>())
        if (c->model == row && c->isVisible())
            cell = c;
    if (cell)
        cell->setSending(true);
    // Captures the guarded pointer by value: if the table destroys the cell while the request
    // runs, the pointer turns null and the reset is skipped.
    auto sent = [cell] {
        if (cell)
            cell->setSending(false);
    };
    // Both callbacks are wrapped for this view and get it back as self, so they use that argument
    // and do not capture this.
    VXAccountController::of(this)->changePassword(row->oldPwd(), row->reNPwd(),
        VXAccountForm::whileShown(this, [sent](VXUserInfoView *self) {
            sent();
            VXPopUpFunction::show_resultView(true, VXText::yourPasswordHasBeenReset());
            VXAccountController::logOut();
            if (self->model)
                self->performEventWithName(self->model->eventName());
        }),
        VXAccountForm::whileShown(this, [sent](VXUserInfoView *, int, const QString &message) {
            sent();
            VXPopUpFunction::show_resultView(false, message);
        }));
}

// Signs out first, then raises the same model event as the logo button and a successful password
// change.
void VXUserInfoView::logOut()
{
    VXAccountController::logOut();
    if (model)
        performEventWithName(model->eventName());
}

void VXUserInfoView::resizeEvent(QResizeEvent *event)
{
    VXPopUpBaseView::resizeEvent(event);
    customView->setGeometry(0, kFormTop, width(), qMax(0, height() - kFormTop));
    // The same geometry as in showEvent; change the two together.
    if (emailLabel)
        emailLabel->setGeometry(100, kEmailTop, qMax(0, width() - 200), kEmailHeight);
}
