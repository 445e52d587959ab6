// Display texts of recorded shortcuts.
#include "engine/VXKeyBoardCombination.h"

#include <gtest/gtest.h>

namespace {

TEST(KeyBoardCombinationTest, Texts)
{
    struct Case {
        quint64 flags;
        quint16 keyCode;
        const char *text;
    };
    // Key 0 is A, so 0x100000 for SUPER and 0x20000 for SHIFT with it give SHIFT+SUPER+A. Key 0
    // without flags gives an empty text, so A pressed alone has none.
    const Case cases[] = {
        {0x100000 | 0x20000, 0, "SHIFT+SUPER+A"},
        {0x100000 | 0x20000 | 0x108, 0, "SHIFT+SUPER+A"}, // device bits are not named
        {0xA40000 | 0x100, 124, "CONTROL+RIGHT"},          // no FN or NUM on the arrows
        {0x100000, 10, "SUPER+"},                         // a key without a name keeps its separator
        {0, 0, ""},
        {0, 12, "Q"},
        {0x80000, 0, "ALT+A"},                           // key 0 with a modifier is a shortcut
        {0x800000, 122, "FN+F1"},
        {0x200000 | 0x40000, 83, "CONTROL+NUM+"},
        {0x10000 | 0x20000 | 0x40000 | 0x80000 | 0x100000 | 0x800000 | 0x200000, 42,
         "CAPS LOCK+SHIFT+CONTROL+ALT+SUPER+FN+NUM+\\"},
        {0x40000, 50, "CONTROL+`"},
        {0, 49, "SPACE"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(VXKeyBoardCombination::combinationWithFlags(c.flags, c.keyCode), QString::fromUtf8(c.text))
            << std::hex << c.flags << " " << std::dec << c.keyCode;
}

TEST(KeyBoardCombinationTest, KeyNameTable)
{
    int named = 0;
    // The counter is an int because a quint16 would wrap to 0 after 65535 and the loop would never
    // end.
    for (int code = 0; code < 65536; ++code)
        named += VXKeyName(static_cast<quint16>(code)).isEmpty() ? 0 : 1;
    // Naming another key or dropping a name changes this count; code 76 below is one without a
    // name.
    EXPECT_EQ(named, 72);
    EXPECT_EQ(VXKeyName(42), "\\");
    EXPECT_EQ(VXKeyName(39), "'");
    EXPECT_EQ(VXKeyName(51), "DELETE");
    EXPECT_EQ(VXKeyName(121), "PAGEDOWN");
    EXPECT_TRUE(VXKeyName(76).isEmpty());

    // Texts join their modifiers in this order, which is not that of the bits: FN, 0x800000, comes
    // before NUM, 0x200000.
    QStringList order;
    for (const auto &row : VXModifierNames())
        order.append(row.second);
    EXPECT_EQ(order, QStringList({"CAPS LOCK", "SHIFT", "CONTROL", "ALT", "SUPER", "FN", "NUM"}));
}

} // namespace
