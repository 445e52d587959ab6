/*
 * Lays both steps of the wizard over each other and shows one of them by opacity. The button
 * starts a pairing on the session; a good ready result fades to step 2, a bad one stays on step 1.
 * The pair result then either closes the wizard after its toast or fades back to step 1. Closing
 * goes through the event named by the model, so it needs updateModel() to have run. The callbacks
 * hold QPointers, as the view may be gone when a result arrives.
 */
#include "ui/pairing/VXMatchCodeView.h"

#include "ui/kit/cells/VXCellParts.h"
#include "ui/kit/controls/VXHalfRoundButton.h"
#include "ui/kit/controls/VXImageView.h"
#include "ui/kit/controls/VXLogoButton.h"
#include "ui/kit/popup/VXNormalAnimation.h"
#include "ui/kit/popup/VXPopUpFunction.h"
#include "ui/kit/style/VXColor.h"
#include "ui/kit/style/VXFont.h"
#include "ui/kit/style/VXLayerEffect.h"
#include "ui/pairing/VXMatchCodeSession.h"
#include "ui/pairing/VXMatchCodeViewModel.h"
#include "ui/services/VXScreenServices.h"
#include "util/VXTexts.h"

#include <QLabel>

namespace {
constexpr int kEaseInOut = 0;

// One picture, the instruction lines under it and the button, centred in 1000 x 700.
const QRect kImageFrame(320, 110, 360, 200);
// Rows start at 340, 380 and 420; the last ends at 420 + 28 = 448, above the button at 480.
constexpr int kLineTop = 340;
constexpr int kLineStep = 40;
const QRect kPairBtnFrame(410, 480, 180, 40);
const QRect kAccessHintFrame(150, 550, 700, 60);

// Makes one centred line: x 100 and width 800 leave equal margins in the 1000 wide view. Both
// steps count their rows from 0, so their lines share places and rely on setStepAlphas() to show
// one set.
QLabel *instructionLine(QWidget *parent, const char *name, const QString &text, int row)
{
    QLabel *l = VXCellParts::label(parent, VXFont::STHeitiSCLight(16), VXColor::appStyle_030406(), Qt::AlignCenter);
    l->setObjectName(QLatin1String(name));
    l->setText(text);
    l->setGeometry(100, kLineTop + row * kLineStep, 800, 28);
    return l;
}
} // namespace

void VXMatchCodeView::setupConfig()
{
    VXPopUpBaseView::setupConfig();
    setLayerBackgroundColor(VXColor::appStyle_F9F9F9());

    logoBtn = new VXLogoButton(this);
    logoBtn->setObjectName(QStringLiteral("logoBtn"));
    logoBtn->setGeometry(30, 30, 24, 24);

    readyImageV = new VXImageView(this);
    readyImageV->setObjectName(QStringLiteral("readyImageV"));
    readyImageV->setImageName(VXIsEnglish() ? QStringLiteral("bg_pair") : QStringLiteral("bg_pair_cn"));
    readyImageV->setGeometry(kImageFrame);
    pairImageV = new VXImageView(this);
    pairImageV->setObjectName(QStringLiteral("pairImageV"));
    pairImageV->setImageName(QStringLiteral("bg_pair_step2"));
    pairImageV->setGeometry(kImageFrame);

    label1 = instructionLine(this, "label1", VXText::connectTheReceiverToYourComputer(), 0);
    label2 = instructionLine(this, "label2", VXText::turnOffTheMouse(), 1);
    label3 = instructionLine(this, "label3", VXText::clickThePairButton(), 2);
    label4 = instructionLine(this, "label4", VXText::turnOnTheMouse(), 0);
    label5 = instructionLine(this, "label5", VXText::pressTheLeftMiddleAndRight(), 1);

    pairBtn = new VXHalfRoundButton(VXText::readyToPair(), this);
    pairBtn->setObjectName(QStringLiteral("pairBtn"));
    pairBtn->setGeometry(kPairBtnFrame);
    const QColor blue = VXColor::appStyle_237DF6();
    pairBtn->setNColor(VXHalfRoundColor::textColorBorderColorBgColor(blue, blue, VXColor::clear()));
    pairBtn->setEColor(VXHalfRoundColor::textColorBorderColorBgColor(blue, blue, VXColor::clear()));
    pairBtn->setHColor(VXHalfRoundColor::textColorBorderColorBgColor(VXColor::appStyle_FFFFFF(1), blue, blue));
    connect(pairBtn, &QAbstractButton::clicked, this, [this] { pairBtnChick(); });

    accessHintLabel = VXCellParts::label(this, VXFont::STHeitiSCLight(12), VXColor::appStyle_F46A56(), Qt::AlignCenter);
    accessHintLabel->setObjectName(QStringLiteral("accessHintLabel"));
    accessHintLabel->setWordWrap(true);
    // The command is there to be copied into a terminal.
    accessHintLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // The text is set once; afterwards the label is only shown or hidden, by readyResult() and
    // pairBtnChick().
    accessHintLabel->setText(VXText::receiverAccessHint());
    accessHintLabel->setGeometry(kAccessHintFrame);
    accessHintLabel->hide();

    // The wizard opens on step 1.
    setStepAlphas(1, 0);
}

void VXMatchCodeView::updateModel(const QSharedPointer<QObject> &model)
{
    VXPopUpBaseView::updateModel(model);
    // The parameter hides the member of the same name, hence this->. A model of another class
    // casts to null, and then closeWizard() and pairResult() raise no event.
    this->model = qSharedPointerObjectCast<VXMatchCodeViewModel>(model);
    logoBtn->setOnMouseDown([this](bool) { closeWizard(); });
}

// The tool is looked up once, through this view's place in the window, so a call before the view
// is in its host could fix the wrong services for good. The view is the session's parent, so
// destroying the view also runs the session's destructor, which ends the pairing.
VXMatchCodeSession *VXMatchCodeView::session()
{
    if (!m_session)
        m_session = new VXMatchCodeSession(VXScreenServices::of(this).matchCodeTool, this);
    return m_session;
}

void VXMatchCodeView::showEvent(QShowEvent *event)
{
    VXPopUpBaseView::showEvent(event);
    // Shown means placed in its host: the services of that host are known now, and the
    // session is there to give the receiver back however the wizard goes.
    session();
}

// Raises the closing event first, which may destroy the view; self tells whether session() can
// still be used. If the view lives on, for example while it fades out, the pairing stops now and
// does not wait for the destructor.
void VXMatchCodeView::closeWizard()
{
    QPointer<VXMatchCodeView> self(this);
    if (model)
        performEventWithName(model->eventName());
    if (self)
        session()->end();
}

void VXMatchCodeView::pairBtnChick()
{
    // Stays disabled while a pairing runs, so that a second click cannot start another; either
    // failed result enables it again.
    pairBtn->setEnabled(false);
    accessHintLabel->hide();
    QPointer<VXMatchCodeView> self(this);
    session()->begin(
        [self](bool ok) {
            if (self)
                self->readyResult(ok);
        },
        [self](bool ok) {
            if (self)
                self->pairResult(ok);
        });
}

// On success the button stays disabled, because step 2 only makes it transparent and it would
// otherwise still take clicks. On failure the wizard remains on step 1, ready for another try.
void VXMatchCodeView::readyResult(bool ok)
{
    if (ok) {
        step2Display();
        return;
    }
    pairBtn->setEnabled(true);
    VXPopUpFunction::show_resultView(toastHost(), false, VXText::pairingFailedPleaseTryAgainAs());
    // The toast goes away, while this hint stays until the next click on the button, leaving time
    // to copy the command.
    if (session()->accessDenied())
        accessHintLabel->show();
}

// Success leaves the wizard up until the toast calls back, and only then raises the closing event.
// The user may have closed the wizard in the meantime, so both the view and its model are checked
// at that point. Failure makes the button usable again and returns to step 1.
void VXMatchCodeView::pairResult(bool ok)
{
    if (ok) {
        QPointer<VXMatchCodeView> self(this);
        VXPopUpFunction::show_resultView(toastHost(), true, VXText::pairingCompleted(), [self] {
            if (self && self->model)
                self->performEventWithName(self->model->eventName());
        });
        return;
    }
    pairBtn->setEnabled(true);
    VXPopUpFunction::show_resultView(toastHost(), false, VXText::pairingFailedPleaseTryAgainAs());
    step1Display();
}

void VXMatchCodeView::step1Display()
{
    switchSteps(false);
}

void VXMatchCodeView::step2Display()
{
    switchSteps(true);
}

void VXMatchCodeView::switchSteps(bool toStep2)
{
    // A switch still running ends first, so the two never fight over the opacities.
    if (m_stepAnimation)
        m_stepAnimation->stopAnimation();
    // The two opacities always add up to 1: at p = 0.25 on the way to step 2, step 1 has 0.75 and
    // step 2 has 0.25. The animation is held in a QPointer, so one that has been deleted reads as
    // null at the next switch.
    m_stepAnimation = VXNormalAnimation::animateWithDuration(
        kStepDuration, kEaseInOut,
        [this, toStep2](float p) { toStep2 ? setStepAlphas(1 - p, p) : setStepAlphas(p, 1 - p); },
        [this, toStep2] {
            // Hidden, the button shows no hover or press looks.
            pairBtn->setIsForbidEffect(toStep2);
        },
        this);
}

// Sets the opacity of each step's widgets as a group. A widget added to a step must join its list
// here, or it stays visible in both; logoBtn and accessHintLabel are left out on purpose of
// neither belonging to the fade. The casts give each list a single element type.
void VXMatchCodeView::setStepAlphas(qreal step1, qreal step2)
{
    for (QWidget *w : {static_cast<QWidget *>(label1), static_cast<QWidget *>(label2), static_cast<QWidget *>(label3),
                       static_cast<QWidget *>(readyImageV), static_cast<QWidget *>(pairBtn)})
        VXLayerEffect::of(w)->setAlpha(step1);
    for (QWidget *w : {static_cast<QWidget *>(label4), static_cast<QWidget *>(label5), static_cast<QWidget *>(pairImageV)})
        VXLayerEffect::of(w)->setAlpha(step2);
}

// Goes two levels up, past the direct parent to the one holding it. Without two ancestors, the key
// window's content takes the toast.
QWidget *VXMatchCodeView::toastHost() const
{
    QWidget *content = parentWidget();
    if (content && content->parentWidget())
        return content->parentWidget();
    return VXPopUpFunction::keyWindowContentView();
}
