#pragma once
// The button mapping of one application, or of all applications ("kAppNameAllKey").
#include "store/VXMouseKeyModel.h"
#include "store/db/VXRecord.h"
#include "store/db/VXRecordList.h"

#include <QVariantMap>

class VXMouseStoreModel : public VXRecord
{
public:
    enum Field { AppNameField, LocalizedNameField, FullPathField, KeysField };
    VXMouseStoreModel();
    static const VXRecordSchema &recordSchema();

    QString appName() const { return stringValue(AppNameField); }
    void setAppName(const QString &v) { setStringValue(AppNameField, v); }
    QString localizedName() const { return stringValue(LocalizedNameField); }
    void setLocalizedName(const QString &v) { setStringValue(LocalizedNameField, v); }
    QString fullPath() const { return stringValue(FullPathField); }
    void setFullPath(const QString &v) { setStringValue(FullPathField, v); }
    VXRecordList<VXMouseKeyModel> keys() { return VXRecordList<VXMouseKeyModel>(this, KeysField); }
    const VXRecordList<VXMouseKeyModel> keys() const
    {
        return VXRecordList<VXMouseKeyModel>(const_cast<VXMouseStoreModel *>(this), KeysField);
    }

    // The dictionary form of the mapping: "appName", "localizedName", "fullPath" (each left
    // out when null) and "keys", the control dictionaries in list order (always present).
    QVariantMap toDic() const;
};
