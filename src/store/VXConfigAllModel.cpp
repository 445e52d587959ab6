/*
 * Keeps one on/off setting as a single record in the default store, found under a fixed primary
 * key. update() creates or changes that record inside a store write; getIsOpen() looks it up and
 * gives false while there is none.
 */
#include "store/VXConfigAllModel.h"

#include "store/VXStore.h"
#include "store/db/VXObjectStore.h"

namespace {
const QString kKey = QStringLiteral("VXConfigAllModel");
}

VXConfigAllModel::VXConfigAllModel() : VXRecord(recordSchema()) {}

const VXRecordSchema &VXConfigAllModel::recordSchema()
{
    // The fields stand in the order of the Field enum, whose values the accessors and the primary
    // key entry use.
    static const VXRecordSchema schema{
        QStringLiteral("VXConfigAllModel"),
        {
            {QStringLiteral("primaryKey"), VXFieldType::String, false, QVariant()},
            {QStringLiteral("isOpen"), VXFieldType::Bool, true, QVariant(false)},
        },
        PrimaryKeyField,
        [] { return std::make_shared<VXConfigAllModel>(); },
    };
    return schema;
}

void VXConfigAllModel::update(bool isOpen)
{
    VXObjectStore &store = VXStore::defaultStore();
    auto model = store.objectForPrimaryKey<VXConfigAllModel>(kKey);
    if (!model) {
        model = std::make_shared<VXConfigAllModel>();
        model->setIsOpen(isOpen);
        model->setPrimaryKey(kKey);
        store.write([&] { store.add(model); });
    }
    store.write([&] { model->setIsOpen(isOpen); });
}

bool VXConfigAllModel::getIsOpen()
{
    auto model = VXStore::defaultStore().objectForPrimaryKey<VXConfigAllModel>(kKey);
    return model && model->isOpen();
}
