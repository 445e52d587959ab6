/*
 * Hands a chosen wheel function to the mapping service for the held entry, then emits
 * actionChanged, so listeners are told only after setWheelActionKey has returned.
 */
#include "ui/settings/VXScrollWheelSettingController.h"

#include "ui/services/VXMappingService.h"

VXScrollWheelSettingController::VXScrollWheelSettingController(const std::shared_ptr<VXMouseKeyModel> &entry,
                                                               const VXScreenServices &services, QObject *parent)
    : QObject(parent), m_entry(entry), m_services(services)
{
    setObjectName(QStringLiteral("scrollWheelSettingController"));
}

void VXScrollWheelSettingController::chooseAction(const QString &actionKey)
{
    m_services.mapping->setWheelActionKey(m_entry, actionKey);
    Q_EMIT actionChanged();
}
