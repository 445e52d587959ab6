#pragma once
// The way to the stored button mappings: finds, creates, lists and deletes mapping records,
// and, per instance, hands out the entry of one control of the wrapped record.
#include "store/VXMouseKeyModel.h"
#include "store/VXMouseStoreModel.h"

#include <QJsonObject>
#include <QString>
#include <QVariantMap>

#include <memory>
#include <vector>

class VXMouseStoreMgr
{
public:
    // The manager of the record of an application, created when missing. "kAppNameAllKey"
    // gives the all-applications mapping; a new record of another application starts as a
    // copy of it.
    static std::shared_ptr<VXMouseStoreMgr> mouseForApp(const QString &appName);
    // The manager of the record, created with the default controls when missing; sets
    // *firstCreated (never clears it) when a record other than "kAppNameAllKey" was created.
    static std::shared_ptr<VXMouseStoreMgr> findApp(const QString &appName, bool *firstCreated);
    static std::shared_ptr<VXMouseStoreMgr> sycnForApp(const QString &appName);
    // Every mapping record except the all-applications one.
    static std::vector<std::shared_ptr<VXMouseStoreModel>> allObjects();
    static bool checkAppConfigIsExist(const QString &appName);
    // Deletes every mapping record with its entries and their linked records.
    static void deleteAllObjs();

    // The default controls of a new record, in list order.
    static const std::vector<quint16> &defaultControlTypes();

    // The entry of a control (a usage number of the control table); a missing entry is created
    // outside write transactions. Null inside a write transaction when the entry is missing,
    // and for numbers outside the table.
    std::shared_ptr<VXMouseKeyModel> getMouseKeyModel(quint16 type);
    std::shared_ptr<VXMouseKeyModel> middleModel() { return getMouseKeyModel(3); }
    std::shared_ptr<VXMouseKeyModel> sideUpModel() { return getMouseKeyModel(5); }
    std::shared_ptr<VXMouseKeyModel> sideDownModel() { return getMouseKeyModel(4); }
    std::shared_ptr<VXMouseKeyModel> middleScrollWheelModel() { return getMouseKeyModel(56); }
    std::shared_ptr<VXMouseKeyModel> sideScrollWheelModel() { return getMouseKeyModel(568); }

    // Applies a mapping in dictionary form to the wrapped record, in one write transaction.
    void syncWithMouseDic(const QVariantMap &dic);
    void syncWithMouseDic(const QJsonObject &dic) { syncWithMouseDic(dic.toVariantMap()); }
    // Copies one control dictionary into one entry; runs inside the caller's write transaction.
    void syncModelWithDefultModel(const std::shared_ptr<VXMouseKeyModel> &model, const QVariantMap &syncDic);
    // Deletes the wrapped record with its entries and their linked records.
    void deleteObj();

    std::shared_ptr<VXMouseStoreModel> mouseStoreModel() const { return m_mouseStoreModel; }
    void setMouseStoreModel(const std::shared_ptr<VXMouseStoreModel> &model) { m_mouseStoreModel = model; }
    QString appName() const { return m_appName; }
    void setAppName(const QString &name) { m_appName = name; }

private:
    std::shared_ptr<VXMouseStoreModel> m_mouseStoreModel;
    QString m_appName;
};
