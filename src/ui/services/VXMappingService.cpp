#include "ui/services/VXMappingService.h"

#include "model/VXActionKeys.h"
#include "store/VXMouseKeyWriter.h"
#include "store/VXMouseStoreMgr.h"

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

void VXMappingService::setOpenUrlAdd(const std::shared_ptr<VXMouseKeyModel> &entry, const QString &url)
{
    VXMouseKeyWriter::setOpenUrlAdd(entry, url);
}

void VXMappingService::setOpenFilePath(const std::shared_ptr<VXMouseKeyModel> &entry, const QString &path)
{
    VXMouseKeyWriter::setOpenFilePath(entry, path);
}

void VXMappingService::setOpenFolderPath(const std::shared_ptr<VXMouseKeyModel> &entry, const QString &path)
{
    VXMouseKeyWriter::setOpenFolderPath(entry, path);
}

void VXMappingService::setCombination(const std::shared_ptr<VXMouseKeyModel> &entry, quint64 flags, quint16 keyCode)
{
    VXMouseKeyWriter::setCombination(entry, flags, keyCode);
}
