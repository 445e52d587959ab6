#pragma once
// What the screens read from and write to the mappings: the all-applications one and those of
// single applications (the chooser of the main screen). The application uses
// the settings database; a test hands a double to VXScreenServices. Every write is on disk when
// the call returns (one write transaction of the store), except storeText's.
#include "store/VXAppMappings.h"
#include "store/VXMouseKeyWriter.h"

#include <QString>

#include <functional>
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

    // The entry of a control in an application's mapping ("kAppNameAllKey": all applications);
    // a missing record is made as a copy of the all-applications mapping.
    virtual std::shared_ptr<VXMouseKeyModel> entryFor(const QString &appName, quint16 mouseType);
    // The mappings of single applications, matched against the given installed entries.
    virtual QList<VXAppMapping> appMappings(const QList<VXDesktopEntry> &entries);
    virtual bool hasMapping(const QString &appName);
    // Makes the application's mapping, a copy of the all-applications one, keeping the name a
    // person knows it by (shown on other computers that lack the application); true when the
    // record exists afterwards.
    virtual bool addApplication(const QString &appName, const QString &displayName);
    // Deletes the application's mapping; true when it is gone afterwards.
    virtual bool removeApplication(const QString &appName);
    // Gives each control of the application's mapping its default function (one transaction).
    virtual void restoreDefaultsOf(const QString &appName);

    virtual void setActionKey(const std::shared_ptr<VXMouseKeyModel> &entry, const QString &actionKey);
    virtual void setWheelActionKey(const std::shared_ptr<VXMouseKeyModel> &entry, const QString &actionKey);
    virtual void setShotMode(const std::shared_ptr<VXMouseKeyModel> &entry, const QString &shotMode);
    virtual void setSaveMode(const std::shared_ptr<VXMouseKeyModel> &entry, const QString &saveMode);
    virtual void setChickActionKey(const std::shared_ptr<VXMouseKeyModel> &entry, const QString &clickKey);
    virtual void setCombination(const std::shared_ptr<VXMouseKeyModel> &entry, quint64 flags, quint16 keyCode);
    // The text of an address, file or folder field: the entry holds it at once, the disk gets it
    // off the main thread, and stored hears on the main thread whether it did.
    virtual void storeText(const std::shared_ptr<VXMouseKeyModel> &entry, VXMouseKeyWriter::TextField field,
                                const QString &text, std::function<void(bool)> stored);
};
