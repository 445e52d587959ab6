#include "ui/account/VXAccountStepView.h"

#include "ui/account/VXAccountForm.h"
#include "ui/kit/table/VXTableView.h"

void VXAccountStepView::setupConfig()
{
    VXPopUpBaseView::setupConfig();
    setLayerCornerRadius(8);
    customView = VXAccountForm::makeForm(this);
    customView->setObjectName(QStringLiteral("customView"));
    customView->setGeometry(rect());
}

void VXAccountStepView::setTableViewDataSource(const QList<QSharedPointer<QObject>> &rows)
{
    customView->setData_Source(rows);
    customView->reloadData();
}

void VXAccountStepView::resizeEvent(QResizeEvent *event)
{
    VXPopUpBaseView::resizeEvent(event);
    customView->setGeometry(rect());
}
