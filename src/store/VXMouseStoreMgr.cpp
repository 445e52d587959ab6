/*
 * Finds or creates the mapping record of an application and keeps its control entries in step with
 * the dictionary form. mouseForApp goes through findApp, which creates a missing record with
 * default entries, and then fills a new one from the all-applications record by way of toDic() and
 * syncWithMouseDic(). The instance methods work on the wrapped record and tolerate its absence.
 * Whether a write transaction is open matters: getMouseKeyModel creates a missing entry only
 * outside one, and deleteRecord expects its caller to have opened one.
 */
#include "store/VXMouseStoreMgr.h"

#include "model/VXActionKeys.h"
#include "store/VXControlFields.h"
#include "store/VXStore.h"
#include "store/db/VXObjectStore.h"
#include "util/VXDictionary.h"
#include "util/VXLog.h"

#include <QLoggingCategory>

// The console line of every lookup ("<name> <created>"): off unless diagnostics of the Store
// category are on (or QT_LOGGING_RULES turns it on), since it comes with every click.
Q_LOGGING_CATEGORY(vxStoreLookup, "vexlo.store.lookup", QtWarningMsg)

namespace {
// Returns the first match, or null when there is none; it never creates a record.
std::shared_ptr<VXMouseStoreModel> findByName(const QString &appName)
{
    auto found = VXStore::defaultStore().objects<VXMouseStoreModel>(
        VXPredicate::equal(QStringLiteral("appName"), appName));
    return found.empty() ? nullptr : found.front();
}

// Deletes a mapping record and what it owns, children first.
void deleteRecord(VXObjectStore &store, const std::shared_ptr<VXMouseStoreModel> &record)
{
    // The linked records are reached through the entry, and the entries through the record's list,
    // so each owner has to outlast what it leads to. Both callers run this inside store.write().
    for (const auto &key : record->keys().objects()) {
        store.deleteObject(key->screenShot());
        store.deleteObject(key->combination());
        store.deleteObject(key);
    }
    store.deleteObject(record);
}
} // namespace

const std::vector<quint16> &VXMouseStoreMgr::defaultControlTypes()
{
    // Built once, on first use. findApp appends the entries of a new record in this order.
    static const std::vector<quint16> types{VXUsageMiddle, VXUsageSideUp, VXUsageSideDown, VXUsageMiddleScrollWheel,
                                            VXUsageSideScrollWheel};
    return types;
}

std::shared_ptr<VXMouseStoreMgr> VXMouseStoreMgr::mouseForApp(const QString &appName)
{
    bool created = false;
    auto mgr = findApp(appName, &created);
    qCInfo(vxStoreLookup).noquote() << QStringLiteral("%1 %2").arg(appName).arg(created ? 1 : 0);
    // An existing record keeps its own settings; only one made by this very call is filled.
    // findApp does not report the all-applications record as created, so that one is never copied
    // onto itself.
    if (created) {
        auto all = findByName(QString::fromLatin1(kAppNameAllKey));
        // Without an all-applications record the dictionary is empty and names no control, so the
        // entries stay as makeEntry built them.
        mgr->syncWithMouseDic(all ? all->toDic() : QVariantMap());
    }
    return mgr;
}

std::shared_ptr<VXMouseStoreMgr> VXMouseStoreMgr::findApp(const QString &appName, bool *firstCreated)
{
    auto mgr = std::make_shared<VXMouseStoreMgr>();
    mgr->setAppName(appName);
    mgr->setMouseStoreModel(findByName(appName));
    if (!mgr->mouseStoreModel()) {
        auto record = std::make_shared<VXMouseStoreModel>();
        record->setAppName(appName);
        mgr->setMouseStoreModel(record);
        // The record is filled while still outside the store, so these appends need no
        // transaction, and the record enters the store with its entries in a single write.
        for (quint16 type : defaultControlTypes())
            record->keys().append(VXMouseKeyModel::makeEntry(VXMouseTypeName(type)));
        VXObjectStore &store = VXStore::defaultStore();
        store.write([&] { store.add(record); });
        if (appName != QLatin1String(kAppNameAllKey) && firstCreated)
            *firstCreated = true;
    }
    return mgr;
}

std::shared_ptr<VXMouseStoreMgr> VXMouseStoreMgr::sycnForApp(const QString &appName)
{
    // The flag is dropped here, so unlike with mouseForApp a new record keeps its default entries
    // instead of becoming a copy of the all-applications mapping.
    bool created = false;
    return findApp(appName, &created);
}

std::vector<std::shared_ptr<VXMouseStoreModel>> VXMouseStoreMgr::allObjects()
{
    return VXStore::defaultStore().objects<VXMouseStoreModel>(
        VXPredicate::notEqual(QStringLiteral("appName"), QString::fromLatin1(kAppNameAllKey)));
}

bool VXMouseStoreMgr::checkAppConfigIsExist(const QString &appName)
{
    return findByName(appName) != nullptr;
}

void VXMouseStoreMgr::deleteAllObjs()
{
    VXObjectStore &store = VXStore::defaultStore();
    // One transaction covers the whole loop, as deleteRecord needs an open one.
    store.write([&] {
        for (const auto &record : store.objects<VXMouseStoreModel>())
            deleteRecord(store, record);
    });
}

std::shared_ptr<VXMouseKeyModel> VXMouseStoreMgr::getMouseKeyModel(quint16 type)
{
    const QString keyName = VXMouseTypeName(type);
    if (keyName.isNull()) {
        // keyName is required, so no entry can exist or be made for an unknown control.
        VXLog(VXLogStore, "no control has the type %u", unsigned(type));
        return nullptr;
    }
    if (!m_mouseStoreModel)
        return nullptr;
    if (auto found = m_mouseStoreModel->keys().first(VXPredicate::equal(QStringLiteral("keyName"), keyName)))
        return found;
    VXObjectStore &store = VXStore::defaultStore();
    // Inside an open transaction a missing entry is reported as null rather than made, so callers
    // there, such as syncWithMouseDic, have to check the result.
    if (store.isInWriteTransaction())
        return nullptr;
    auto entry = VXMouseKeyModel::makeEntry(keyName);
    // A managed record may change only within a transaction; one not yet added to the store takes
    // the entry directly.
    if (m_mouseStoreModel->isManaged())
        store.write([&] { m_mouseStoreModel->keys().append(entry); });
    else
        m_mouseStoreModel->keys().append(entry);
    return entry;
}

void VXMouseStoreMgr::syncWithMouseDic(const QVariantMap &dic)
{
    if (!m_mouseStoreModel)
        return;
    const QVariantList keys = VXDic::array(dic, QStringLiteral("keys"));
    VXObjectStore &store = VXStore::defaultStore();
    store.write([&] {
        // Both texts are overwritten even when the dictionary lacks them, which reads as "". Its
        // "appName" is not applied, so a record filled from another mapping keeps its own name.
        m_mouseStoreModel->setLocalizedName(VXDic::string(dic, QStringLiteral("localizedName")));
        m_mouseStoreModel->setFullPath(VXDic::string(dic, QStringLiteral("fullPath")));
        QHash<QString, std::shared_ptr<VXMouseKeyModel>> entries;
        // These lookups run inside the transaction, so a control the record lacks comes back null
        // and is skipped, not created.
        const std::shared_ptr<VXMouseKeyModel> defaults[] = {middleModel(), sideUpModel(), sideDownModel(),
                                                              middleScrollWheelModel(), sideScrollWheelModel()};
        for (const auto &entry : defaults)
            if (entry)
                entries.insert(entry->keyName(), entry);
        // Dictionaries are matched to entries by "keyName", not by position. One that names a
        // control outside the five above is ignored; if two name the same control, the later one
        // is applied last. Entries that no dictionary names keep their values.
        for (const QVariant &item : keys) {
            // Elements that are not dictionaries read as empty ones, which name no control.
            const QVariantMap control = item.typeId() == QMetaType::QVariantMap ? item.toMap() : QVariantMap();
            auto entry = entries.value(VXDic::string(control, QStringLiteral("keyName")));
            if (entry)
                syncModelWithDefultModel(entry, control);
        }
    });
}

void VXMouseStoreMgr::syncModelWithDefultModel(const std::shared_ptr<VXMouseKeyModel> &model, const QVariantMap &syncDic)
{
    if (!model)
        return;
    for (const VXControlField &f : kControlTextFields) {
        const QString name = QString::fromLatin1(f.name);
        // A wheel key that was never set is left out of the dictionary form: missing again, it
        // stays unset rather than becoming "", so that a written dictionary (an exported scheme)
        // reads back to the same record and writes the same again.
        const bool wheelKey = f.field == VXMouseKeyModel::ScrollWheelUpActionKeyField
            || f.field == VXMouseKeyModel::ScrollWheelDownActionKeyField;
        // All three conditions are needed. If the entry already has a wheel key and the dictionary
        // lacks it, the loop goes on and sets it to "", so an old direction key does not survive
        // the sync.
        if (wheelKey && !syncDic.contains(name) && model->stringValue(f.field).isNull())
            continue;
        model->setStringValue(f.field, VXDic::string(syncDic, name));
    }
    // An entry without this linked record skips the step; none is created here. When the record
    // exists but the dictionary has no such part, its fields are still overwritten with what
    // missing values read as.
    if (auto shot = model->screenShot()) {
        const QVariantMap s = VXDic::dictionary(syncDic, QString::fromLatin1(kControlScreenShotKey));
        for (const VXControlField &f : kControlScreenShotFields)
            shot->setStringValue(f.field, VXDic::string(s, QString::fromLatin1(f.name)));
    }
    if (auto combo = model->combination()) {
        const QVariantMap c = VXDic::dictionary(syncDic, QString::fromLatin1(kControlCombinationKey));
        for (const VXControlField &f : kControlCombinationFields)
            combo->setIntValue(f.field, VXDic::number(c, QString::fromLatin1(f.name)));
    }
}

void VXMouseStoreMgr::deleteObj()
{
    // A record that was never added to the store has nothing to delete. The manager keeps its
    // pointer to the record after the deletion.
    if (!m_mouseStoreModel || !m_mouseStoreModel->isManaged())
        return;
    VXObjectStore &store = VXStore::defaultStore();
    store.write([&] { deleteRecord(store, m_mouseStoreModel); });
}
