#pragma once
// The step form of the password recovery: a 400 × 330 popup with rounded corners whose one
// form fills the whole view: a back button, the step's title, its explanation (or a gap), its
// entries each on a line, the error row, the step's button and, for some steps, a help link.
// It is shown at the top-left corner of the view it opens over, which has the same size, so
// each step covers the one beneath. A step says what it shows and what its back button, its
// button and its help link do. The form is the table "customView".
#include "ui/kit/popup/VXPopUpBaseView.h"

class VXPopUpFailTipsCVModel;
class VXPopUpOneBtnCVModel;
class VXTableView;

class VXAccountStepView : public VXPopUpBaseView
{
    Q_OBJECT
public:
    using VXPopUpBaseView::VXPopUpBaseView;
    void setupConfig() override;
    QSizeF viewSize() const override { return QSizeF(400, 330); }

    QSharedPointer<VXPopUpFailTipsCVModel> failCVModel;

protected:
    struct Step {
        QString title;
        // Without an explanation the entries start lower.
        QString content;
        QList<QSharedPointer<QObject>> entries;
        QSharedPointer<VXPopUpOneBtnCVModel> button;
        // The help link's text; none when empty.
        QString help;
    };
    // Builds the rows of the step and listens to its back button, button and help link.
    void setupStep(const Step &step);
    // A page of other rows under the back button (whose row event is "kBackBtnEvent").
    void setupRows(const QList<QSharedPointer<QObject>> &rows);
    VXTableView *form() const { return m_form; }

    virtual void back() = 0;
    virtual void submit() {}
    virtual void help() {}

    void resizeEvent(QResizeEvent *event) override;

private:
    VXTableView *m_form = nullptr;
};
