/*
 * Builds the text shown for a shortcut from its modifier flags and virtual key code.
 * combinationWithFlags walks the modifier table, collects the names whose bits are set, adds the
 * key's name from VXKeyName and joins the parts with "+". Both tables are static locals, built at
 * first use and only read afterwards.
 */
#include "engine/VXKeyBoardCombination.h"

#include "model/VXKeyFlags.h"

#include <QHash>

const QList<QPair<quint64, QString>> &VXModifierNames()
{
    // A PC keyboard's names: the flags keep their Mac meaning (command = the Super key, option =
    // Alt), but a Linux user has no key labelled COMMAND or OPTION.
    static const QList<QPair<quint64, QString>> names = {
        {VXFlagCapsLock, QStringLiteral("CAPS LOCK")}, {VXFlagShift, QStringLiteral("SHIFT")},
        {VXFlagControl, QStringLiteral("CONTROL")},    {VXFlagOption, QStringLiteral("ALT")},
        {VXFlagCommand, QStringLiteral("SUPER")},    {VXFlagSecondaryFn, QStringLiteral("FN")},
        {VXFlagNumericPad, QStringLiteral("NUM")},
    };
    return names;
}

// The name depends on the code alone: 12 reads "Q" whatever keyboard layout the user has set.
QString VXKeyName(quint16 keyCode)
{
    static const QHash<quint16, QString> names = [] {
        const QPair<quint16, const char *> rows[] = {
            {53, "ESC"},   {122, "F1"},   {120, "F2"},  {99, "F3"},     {118, "F4"},   {96, "F5"},
            {97, "F6"},    {98, "F7"},    {100, "F8"},  {101, "F9"},    {109, "F10"},  {103, "F11"},
            {111, "F12"},  {50, "`"},     {18, "1"},    {19, "2"},      {20, "3"},     {21, "4"},
            {23, "5"},     {22, "6"},     {26, "7"},    {28, "8"},      {25, "9"},     {29, "0"},
            {27, "-"},     {24, "="},     {51, "DELETE"}, {48, "TAB"},  {12, "Q"},     {13, "W"},
            {14, "E"},     {15, "R"},     {17, "T"},    {16, "Y"},      {32, "U"},     {34, "I"},
            {31, "O"},     {35, "P"},     {33, "["},    {30, "]"},      {42, "\\"},    {0, "A"},
            {1, "S"},      {2, "D"},      {3, "F"},     {5, "G"},       {4, "H"},      {38, "J"},
            {40, "K"},     {37, "L"},     {41, ";"},    {39, "'"},      {36, "RETURN"}, {6, "Z"},
            {7, "X"},      {8, "C"},      {9, "V"},     {11, "B"},      {45, "N"},     {46, "M"},
            {43, ","},     {47, "."},     {44, "/"},    {49, "SPACE"},  {123, "LEFT"}, {124, "RIGHT"},
            {125, "DOWN"}, {126, "UP"},   {119, "END"}, {116, "PAGEUP"}, {121, "PAGEDOWN"}, {115, "HOME"},
        };
        QHash<quint16, QString> t;
        for (const auto &r : rows)
            t.insert(r.first, QString::fromLatin1(r.second));
        return t;
    }();
    return names.value(keyCode);
}

QString VXKeyBoardCombination::combinationWithFlags(quint64 flags, quint16 keyCode)
{
    // Both values have to be tested, because 0 is also the code of the A key: Shift with code 0
    // still reads "SHIFT+A".
    if (flags == 0 && keyCode == 0)
        return QString();
    // The arrows always carry the numeric-pad and fn bits; naming them would say nothing.
    const bool arrow = VXIsArrowVirtualKey(keyCode);
    QStringList parts;
    for (const auto &[flag, name] : VXModifierNames()) {
        // Left arrow (123) with the control, fn and numeric-pad bits reads "CONTROL+LEFT". For
        // keys that are not arrows the two bits are named.
        if (arrow && (flag == VXFlagSecondaryFn || flag == VXFlagNumericPad))
            continue;
        // Bits that have no row in the table are passed over.
        if (flags & flag)
            parts.append(name);
    }
    // The key comes after the modifiers, which keep the table's order: Control and Shift with code
    // 8 read "SHIFT+CONTROL+C".
    parts.append(VXKeyName(keyCode));
    return parts.join(QLatin1Char('+'));
}
