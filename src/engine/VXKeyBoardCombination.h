#pragma once
// The display text of a recorded shortcut ("COMMAND+SHIFT+A") and the names it is made of.
#include <QList>
#include <QPair>
#include <QString>

// The modifier rows in the fixed order their names appear in a shortcut's text.
const QList<QPair<quint64, QString>> &VXModifierNames();
// The name of a virtual key code of the ANSI layout; empty for codes outside the table.
QString VXKeyName(quint16 keyCode);

class VXKeyBoardCombination
{
public:
    static QString combinationWithFlags(quint64 flags, quint16 keyCode);
};
