/*
 * Gives the screens one entrance to the stored button mappings and keeps no state itself. Records
 * are found by application name through VXMouseStoreMgr, and edits of a single entry go to
 * VXMouseKeyWriter. The name kAppNameAllKey stands apart: it cannot be added or removed like an
 * application, and restoring it takes the path of restoreDefaults().
 */
#include "ui/services/VXMappingService.h"

#include "model/VXActionKeys.h"
#include "store/VXMouseKeyWriter.h"
#include "store/VXMouseStoreMgr.h"
#include "store/VXStore.h"
#include "store/db/VXObjectStore.h"

#include <QVariantList>

VXMappingService *VXMappingService::shared()
{
    static auto *service = new VXMappingService();
    return service;
}

std::shared_ptr<VXMouseKeyModel> VXMappingService::entryForAll(quint16 mouseType)
{
    const auto mgr = VXMouseStoreMgr::mouseForApp(QString::fromLatin1(kAppNameAllKey));
    return mgr ? mgr->getMouseKeyModel(mouseType) : nullptr;
}

void VXMappingService::restoreDefaults()
{
    VXMouseStoreMgr::mouseForApp(QString::fromLatin1(kAppNameAllKey));
    VXMouseStoreMgr::deleteAllObjs();
}

// Null when no manager comes back for the name, so callers have to test the entry.
std::shared_ptr<VXMouseKeyModel> VXMappingService::entryFor(const QString &appName, quint16 mouseType)
{
    const auto mgr = VXMouseStoreMgr::mouseForApp(appName);
    return mgr ? mgr->getMouseKeyModel(mouseType) : nullptr;
}

QList<VXAppMapping> VXMappingService::appMappings(const QList<VXDesktopEntry> &entries)
{
    return VXAppMappings::list(entries);
}

bool VXMappingService::hasMapping(const QString &appName)
{
    return VXMouseStoreMgr::checkAppConfigIsExist(appName);
}

// Returns whether the application has a managed record afterwards, so adding the same one twice
// gives true both times. An empty name and kAppNameAllKey are refused before the store is touched.
bool VXMappingService::addApplication(const QString &appName, const QString &displayName)
{
    if (appName.isEmpty() || appName == QLatin1String(kAppNameAllKey))
        return false;
    // Asked before mouseForApp(), since afterwards a new record could not be told from an old one.
    // Only a new record takes displayName; an existing one keeps its name.
    const bool existed = VXMouseStoreMgr::checkAppConfigIsExist(appName);
    const auto mgr = VXMouseStoreMgr::mouseForApp(appName);
    const auto record = mgr ? mgr->mouseStoreModel() : nullptr;
    if (!record || !record->isManaged())
        return false;
    if (!existed && !displayName.isEmpty()) {
        VXObjectStore &store = VXStore::defaultStore();
        // The record is already managed by the store, so it is changed inside a write.
        store.write([&] { record->setLocalizedName(displayName); });
    }
    return true;
}

// Reports the state afterwards and not whether something was deleted: an application without a
// record also gives true, and a record that is still there gives false.
bool VXMappingService::removeApplication(const QString &appName)
{
    if (appName == QLatin1String(kAppNameAllKey))
        return false;
    if (VXMouseStoreMgr::checkAppConfigIsExist(appName))
        VXMouseStoreMgr::mouseForApp(appName)->deleteObj();
    return !VXMouseStoreMgr::checkAppConfigIsExist(appName);
}

// Resets one application's keys to their defaults. Without a record it changes nothing;
// kAppNameAllKey is handed to restoreDefaults(), which calls deleteAllObjs() and so is not limited
// to one application.
void VXMappingService::restoreDefaultsOf(const QString &appName)
{
    if (appName == QLatin1String(kAppNameAllKey)) {
        restoreDefaults();
        return;
    }
    const auto mgr = VXMouseStoreMgr::mouseForApp(appName);
    const auto record = mgr ? mgr->mouseStoreModel() : nullptr;
    if (!record)
        return;
    // The dictionary of a fresh record, applied in place: the record keeps its name and its
    // place, and the agent never sees it missing.
    QVariantList keys;
    // Builds one default entry for each control type, in the order the store manager lists them.
    for (quint16 type : VXMouseStoreMgr::defaultControlTypes())
        keys << VXMouseKeyModel::makeEntry(VXMouseTypeName(type))->toDic();
    QVariantMap dic{{QStringLiteral("keys"), keys}};
    // isNull() and not isEmpty(): a name that was set to an empty string is still carried over,
    // while one never set is left out of the dictionary. The path below follows the same rule.
    if (!record->localizedName().isNull())
        dic.insert(QStringLiteral("localizedName"), record->localizedName());
    if (!record->fullPath().isNull())
        dic.insert(QStringLiteral("fullPath"), record->fullPath());
    mgr->syncWithMouseDic(dic);
}

// Like the setters below, passes the entry on as it is, so a null from entryFor() would reach the
// writer.
void VXMappingService::setActionKey(const std::shared_ptr<VXMouseKeyModel> &entry, const QString &actionKey)
{
    VXMouseKeyWriter::setActionKey(entry, actionKey);
}

void VXMappingService::setWheelActionKey(const std::shared_ptr<VXMouseKeyModel> &entry, const QString &actionKey)
{
    VXMouseKeyWriter::setWheelActionKey(entry, actionKey);
}

void VXMappingService::setShotMode(const std::shared_ptr<VXMouseKeyModel> &entry, const QString &shotMode)
{
    VXMouseKeyWriter::setShotMode(entry, shotMode);
}

void VXMappingService::setSaveMode(const std::shared_ptr<VXMouseKeyModel> &entry, const QString &saveMode)
{
    VXMouseKeyWriter::setSaveMode(entry, saveMode);
}

void VXMappingService::setChickActionKey(const std::shared_ptr<VXMouseKeyModel> &entry, const QString &clickKey)
{
    VXMouseKeyWriter::setChickActionKey(entry, clickKey);
}

void VXMappingService::setCombination(const std::shared_ptr<VXMouseKeyModel> &entry, quint64 flags, quint16 keyCode)
{
    VXMouseKeyWriter::setCombination(entry, flags, keyCode);
}

// The outcome comes through stored, which is moved on to the writer; there is no return value to
// check.
void VXMappingService::storeText(const std::shared_ptr<VXMouseKeyModel> &entry, VXMouseKeyWriter::TextField field,
                                 const QString &text, std::function<void(bool)> stored)
{
    VXMouseKeyWriter::storeText(entry, field, text, std::move(stored));
}
