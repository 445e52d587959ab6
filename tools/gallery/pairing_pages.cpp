// The pairing wizard: step 1 as it opens, step 1 after the receiver could not be opened for
// lack of rights (toast and the udev line), and step 2.
#include "ui/kit/popup/VXPopUpFunction.h"
#include "ui/kit/style/VXColor.h"
#include "ui/pairing/VXMatchCodeFunction.h"
#include "ui/pairing/VXMatchCodeView.h"
#include "util/VXTexts.h"

#include "GalleryPages.h"
#include "GallerySupport.h"

#include <QLabel>
#include <QWidget>

using namespace gallery;

void renderPairing()
{
    QWidget host;
    host.resize(1000, 700);
    host.setPalette(QPalette(VXColor::appStyle_F9F9F9()));
    host.setAutoFillBackground(true);
    host.show();

    auto mgr = VXPopUpFunction::show_matchCodeView(&host);
    auto *wizard = qobject_cast<VXMatchCodeView *>(mgr->baseView());
    spin(400);
    save(&host, QStringLiteral("pairing_step1"));

    // What a user without the udev rule sees after pressing the button.
    VXPopUpFunction::show_resultView(&host, false, VXText::pairingFailedPleaseTryAgainAs());
    wizard->findChild<QLabel *>(QStringLiteral("accessHintLabel"))->show();
    spin(400);
    save(&host, QStringLiteral("pairing_access_denied"));
    for (const auto &m : VXPopUpFunction::resultPopups())
        m->closeNoAnimation();
    wizard->findChild<QLabel *>(QStringLiteral("accessHintLabel"))->hide();

    wizard->step2Display();
    spin(400);
    save(&host, QStringLiteral("pairing_step2"));

    VXPopUpFunction::show_resultView(&host, true, VXText::pairingCompleted());
    spin(400);
    save(&host, QStringLiteral("pairing_completed"));
    for (const auto &m : VXPopUpFunction::resultPopups())
        m->closeNoAnimation();
    mgr->closeNoAnimation();
    spin(30);
}
