/*
 * Wraps an event name in a shared model for the popup.
 */
#include "ui/pairing/VXMatchCodeViewModel.h"

QSharedPointer<VXMatchCodeViewModel> VXMatchCodeViewModel::eventName(const QString &eventName)
{
    auto m = QSharedPointer<VXMatchCodeViewModel>::create();
    m->setEventName(eventName);
    return m;
}
