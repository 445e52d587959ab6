/*
 * Checks lookups that read a typed value from a JSON object or a variant map and return an empty
 * value or 0 when the key is missing or the type differs.
 */
#include "util/VXDictionary.h"

#include "support/QtPrinters.h"

#include <gtest/gtest.h>

#include <QJsonDocument>

namespace {

TEST(TypedLookups, WrongTypesReadAsEmptyValues)
{
    const QJsonObject json = QJsonDocument::fromJson(R"({"s":"text","n":42,"big":9007199254740993,"f":2.9,
        "b":true,"arr":[1],"obj":{"k":1},"nul":null,"sn":"7"})").object();
    EXPECT_EQ(VXDic::string(json, "s"), "text");
    EXPECT_EQ(VXDic::string(json, "n"), "");
    // A missing key gives an empty string that is not null.
    EXPECT_FALSE(VXDic::string(json, "missing").isNull());
    EXPECT_EQ(VXDic::number(json, "n"), 42);
    // This number is 2^53 + 1, which a double can't hold; a detour through double would give
    // 9007199254740992.
    EXPECT_EQ(VXDic::number(json, "big"), 9007199254740993LL);
    // Fractions are cut off, not rounded: 2.9 gives 2.
    EXPECT_EQ(VXDic::number(json, "f"), 2);
    EXPECT_EQ(VXDic::number(json, "sn"), 0);
    EXPECT_EQ(VXDic::number(json, "nul"), 0);
    EXPECT_EQ(VXDic::array(json, "arr").size(), 1);
    EXPECT_TRUE(VXDic::array(json, "obj").isEmpty());
    EXPECT_EQ(VXDic::dictionary(json, "obj").value("k").toInt(), 1);
    EXPECT_TRUE(VXDic::dictionary(json, "arr").isEmpty());

    const QVariantMap map = json.toVariantMap();
    EXPECT_EQ(VXDic::string(map, "s"), "text");
    EXPECT_EQ(VXDic::string(map, "n"), "");
    EXPECT_EQ(VXDic::number(map, "n"), 42);
    // The string "7" is not converted, although QVariant could do so.
    EXPECT_EQ(VXDic::number(map, "sn"), 0);
    EXPECT_EQ(VXDic::number(map, "nul"), 0);
    EXPECT_EQ(VXDic::array(map, "arr").size(), 1);
    EXPECT_TRUE(VXDic::dictionary(map, "s").isEmpty());
    EXPECT_TRUE(VXDic::hasNumber(map, "n"));
    EXPECT_FALSE(VXDic::hasNumber(map, "sn"));
    EXPECT_TRUE(VXDic::hasString(map, "sn"));
}

} // namespace
