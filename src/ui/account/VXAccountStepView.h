#pragma once
// Base of the password-recovery steps: a 400 × 330 popup with rounded corners whose one form
// fills the whole view. It is shown at the top-left corner of the view it opens over, which
// has the same size, so each step covers the one beneath.
#include "ui/kit/popup/VXPopUpBaseView.h"

class VXTableView;

class VXAccountStepView : public VXPopUpBaseView
{
    Q_OBJECT
public:
    using VXPopUpBaseView::VXPopUpBaseView;
    void setupConfig() override;
    QSizeF viewSize() const override { return QSizeF(400, 330); }

    VXTableView *customView = nullptr;

protected:
    // Hands the rows to the form and shows them.
    void setTableViewDataSource(const QList<QSharedPointer<QObject>> &rows);
    void resizeEvent(QResizeEvent *event) override;
};
