#pragma once
// One recorded keyboard shortcut: the virtual key code and the modifier flags.
#include "store/db/VXRecord.h"

class VXKeyBoardCombinationModel : public VXRecord
{
public:
    enum Field { KeyCodeField, FlagsField };
    VXKeyBoardCombinationModel();
    static const VXRecordSchema &recordSchema();

    qint64 keyCode() const { return intValue(KeyCodeField); }
    void setKeyCode(qint64 v) { setIntValue(KeyCodeField, v); }
    qint64 flags() const { return intValue(FlagsField); }
    void setFlags(qint64 v) { setIntValue(FlagsField, v); }
};
