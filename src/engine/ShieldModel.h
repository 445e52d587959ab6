#pragma once
// One pending suppression entry: the next system event of this button and direction is
// dropped by the event tap.
#include <QString>

struct ShieldModel {
    quint64 mouseType = 0; // usage number of the button (4 or 5)
    qint64 event = 0;      // 1 pressed, 0 released
};
