#pragma once
// The pairing wizard: step 1 asks the user to plug in the receiver, switch the mouse off and
// press the button; once the receiver is in pairing mode, step 2 asks to switch the mouse on
// and press its three buttons. The results come as toasts; the receiver is given back whenever
// the wizard goes away. It covers the whole window.
#include "ui/kit/popup/VXPopUpBaseView.h"

#include <QPointer>

class QLabel;
class QWidget;
class VXHalfRoundButton;
class VXImageView;
class VXLogoButton;
class VXMatchCodeSession;
class VXMatchCodeViewModel;
class VXNormalAnimation;

class VXMatchCodeView : public VXPopUpBaseView
{
    Q_OBJECT
public:
    using VXPopUpBaseView::VXPopUpBaseView;

    void setupConfig() override;
    void updateModel(const QSharedPointer<QObject> &model) override;
    QSizeF viewSize() const override { return QSizeF(1000, 700); }

    void pairBtnChick();
    void step1Display();
    void step2Display();

    // Duration of a step switch, in seconds.
    static constexpr double kStepDuration = 0.25;

    QSharedPointer<VXMatchCodeViewModel> model;

    // Made on first use with the pairing tool of the screen's services.
    VXMatchCodeSession *session();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void readyResult(bool ok);
    void pairResult(bool ok);
    void closeWizard();
    void setStepAlphas(qreal step1, qreal step2);
    void switchSteps(bool toStep2);
    // Toasts go to the host the wizard is shown in, so that they lie above it.
    QWidget *toastHost() const;

    VXMatchCodeSession *m_session = nullptr;
    QPointer<VXNormalAnimation> m_stepAnimation;

    // Found by their object names from outside.
    VXLogoButton *logoBtn = nullptr;
    VXHalfRoundButton *pairBtn = nullptr;
    QLabel *label1 = nullptr;
    QLabel *label2 = nullptr;
    QLabel *label3 = nullptr;
    QLabel *label4 = nullptr;
    QLabel *label5 = nullptr;
    VXImageView *readyImageV = nullptr;
    VXImageView *pairImageV = nullptr;
    // Shown after a failure to open the receiver for lack of rights: the udev rule to install.
    QLabel *accessHintLabel = nullptr;
};
