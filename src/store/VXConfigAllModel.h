#pragma once
// A single stored on/off setting (kept with the stored schema; nothing else reads it).
#include "store/db/VXRecord.h"

class VXConfigAllModel : public VXRecord
{
public:
    enum Field { PrimaryKeyField, IsOpenField };
    VXConfigAllModel();
    static const VXRecordSchema &recordSchema();

    QString primaryKey() const { return stringValue(PrimaryKeyField); }
    void setPrimaryKey(const QString &v) { setStringValue(PrimaryKeyField, v); }
    bool isOpen() const { return boolValue(IsOpenField); }
    void setIsOpen(bool v) { setBoolValue(IsOpenField, v); }

    // Stores the setting, creating its record when there is none.
    static void update(bool isOpen);
    // The stored setting; false when there is none.
    static bool getIsOpen();
};
