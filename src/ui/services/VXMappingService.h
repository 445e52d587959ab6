#pragma once
// What the screens read from and write to the all-applications mapping. The application uses
// the settings database; a test hands a double to VXScreenServices. Every write is on disk when
// the call returns (one write transaction of the store).
#include <QString>

#include <memory>

class VXMouseKeyModel;

class VXMappingService
{
public:
    virtual ~VXMappingService() = default;

    // The database's service (made on first use).
    static VXMappingService *shared();

    // The all-applications entry of a control (made with its defaults when missing).
    virtual std::shared_ptr<VXMouseKeyModel> entryForAll(quint16 mouseType);
    // Deletes every mapping record; the next read recreates the all-applications mapping with
    // its defaults.
    virtual void restoreDefaults();

    virtual void setActionKey(const std::shared_ptr<VXMouseKeyModel> &entry, const QString &actionKey);
    virtual void setWheelActionKey(const std::shared_ptr<VXMouseKeyModel> &entry, const QString &actionKey);
    virtual void setShotMode(const std::shared_ptr<VXMouseKeyModel> &entry, const QString &shotMode);
    virtual void setSaveMode(const std::shared_ptr<VXMouseKeyModel> &entry, const QString &saveMode);
    virtual void setChickActionKey(const std::shared_ptr<VXMouseKeyModel> &entry, const QString &clickKey);
    virtual void setOpenUrlAdd(const std::shared_ptr<VXMouseKeyModel> &entry, const QString &url);
    virtual void setOpenFilePath(const std::shared_ptr<VXMouseKeyModel> &entry, const QString &path);
    virtual void setOpenFolderPath(const std::shared_ptr<VXMouseKeyModel> &entry, const QString &path);
    virtual void setCombination(const std::shared_ptr<VXMouseKeyModel> &entry, quint64 flags, quint16 keyCode);
};
