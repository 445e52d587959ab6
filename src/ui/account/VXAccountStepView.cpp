/*
 * Gives the recovery steps a common table form and turns its row events into virtual calls.
 * setupConfig creates the empty form and the error row, after which a derived class fills it
 * through setupStep, or through setupRows when it has no button or entries. Clicks then arrive at
 * back(), submit() and help(), which the derived class overrides as it needs.
 */
#include "ui/account/VXAccountStepView.h"

#include "ui/account/VXAccountForm.h"
#include "ui/kit/cells/VXPopUpBackCV.h"
#include "ui/kit/cells/VXPopUpContentCV.h"
#include "ui/kit/cells/VXPopUpFailTipsCV.h"
#include "ui/kit/cells/VXPopUpHelpCV.h"
#include "ui/kit/cells/VXPopUpOneBtnCV.h"
#include "ui/kit/cells/VXPopUpTitleCV.h"
#include "ui/kit/cells/VXSpaceCV.h"
#include "ui/kit/cells/VXSplitlineCV.h"
#include "ui/kit/table/VXTableView.h"

namespace {
// These names tie a row to its listener. A derived class that builds its own back row has to
// repeat the first one as a literal.
const QString kBackBtnEvent = QStringLiteral("kBackBtnEvent");
const QString kHelpBtnEvent = QStringLiteral("kHelpBtnEvent");
} // namespace

// A derived class must call this before setupStep or setupRows, since both use m_form and the rows
// include failCVModel.
void VXAccountStepView::setupConfig()
{
    VXPopUpBaseView::setupConfig();
    setLayerCornerRadius(8);
    m_form = VXAccountForm::makeForm(this);
    m_form->setObjectName(QStringLiteral("customView"));
    m_form->setGeometry(rect());
    failCVModel = VXPopUpFailTipsCVModel::title(QString());
}

void VXAccountStepView::setupStep(const Step &step)
{
    // A step with a help link below its button is a row taller: its gaps give up the room, so
    // the link keeps clear of the popup's bottom border.
    const bool hasHelp = !step.help.isEmpty();
    QList<QSharedPointer<QObject>> rows = {
        VXSpaceCVModel::height(24),
        VXPopUpBackCVModel::btnEvent(kBackBtnEvent),
        VXSpaceCVModel::height(hasHelp ? 14 : 20),
        VXPopUpTitleCVModel::title(step.title),
    };
    if (step.content.isEmpty())
        rows << VXSpaceCVModel::height(25);
    else
        rows << VXPopUpContentCVModel::content(step.content);
    // The wider gap goes only between entries: two entries give entry, line, 13, entry, line.
    for (qsizetype i = 0; i < step.entries.size(); ++i) {
        if (i > 0)
            rows << VXSpaceCVModel::height(13);
        rows << step.entries[i] << VXSplitlineCVModel::padding(80);
    }
    // With a help link the gaps around the error row shrink by 2 each and the one under the back
    // button by 6, which frees 10 for the link's row.
    const int gap = hasHelp ? 6 : 8;
    rows << VXSpaceCVModel::height(gap) << failCVModel << VXSpaceCVModel::height(gap) << step.button;
    if (hasHelp)
        rows << VXSpaceCVModel::height(2) << VXPopUpHelpCVModel::btnName(step.help, kHelpBtnEvent);
    setupRows(rows);
    // The button names its own event, so each step can use a different one. step.button must not
    // be null.
    VXAccountForm::listen(m_form, step.button->btnEvent(), [this] { submit(); });
    if (!step.help.isEmpty())
        VXAccountForm::listen(m_form, kHelpBtnEvent, [this] { help(); });
}

void VXAccountStepView::setupRows(const QList<QSharedPointer<QObject>> &rows)
{
    m_form->setData_Source(rows);
    m_form->reloadData();
    VXAccountForm::listen(m_form, kBackBtnEvent, [this] { back(); });
}

void VXAccountStepView::resizeEvent(QResizeEvent *event)
{
    VXPopUpBaseView::resizeEvent(event);
    m_form->setGeometry(rect());
}
