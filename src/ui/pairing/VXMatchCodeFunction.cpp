/*
 * Shows the pairing popup and ties the model's closing event to the popup manager.
 */
#include "ui/pairing/VXMatchCodeFunction.h"

#include "ui/pairing/VXMatchCodeView.h"
#include "ui/pairing/VXMatchCodeViewModel.h"

#include <QPointer>

namespace VXPopUpFunction {

VXPopUpManager::Ptr show_matchCodeView(QWidget *host, VXPopUpManager::StatusBlock statusblock)
{
    // Registered before showInView(), which is handed only the model and no view type.
    VXPopUpViewRegistry::add<VXMatchCodeView>();
    // The model and the listener must use this same name, or the wizard's event closes nothing.
    const QString eventName = QStringLiteral("VXMatchCodeViewModelEvent");
    auto mgr = VXPopUpManager::showInView(host, VXMatchCodeViewModel::eventName(eventName), VXPopUpAnimation::fade(),
                                          std::move(statusblock));
    if (!mgr)
        return mgr;
    // Weak, so that the manager's own listener does not keep the manager alive.
    QPointer<VXPopUpManager> weak(mgr.data());
    mgr->addEventListenerWithName(eventName, [weak](const QVariant &) {
        if (weak)
            weak->close();
    });
    return mgr;
}

} // namespace VXPopUpFunction
