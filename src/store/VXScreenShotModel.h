/*
 * Gives typed access to two text fields whose values are kept by the VXRecord base.
 */
#pragma once
// Screenshot options of one control.
#include "store/db/VXRecord.h"

class VXScreenShotModel : public VXRecord
{
public:
    // The order matches the rows in recordSchema(); change both together.
    enum Field { ShotModeField, SaveModeField };
    VXScreenShotModel();
    static const VXRecordSchema &recordSchema();

    QString shotMode() const { return stringValue(ShotModeField); }
    void setShotMode(const QString &v) { setStringValue(ShotModeField, v); }
    QString saveMode() const { return stringValue(SaveModeField); }
    void setSaveMode(const QString &v) { setStringValue(SaveModeField, v); }
};
