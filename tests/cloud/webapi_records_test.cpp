// Result records: filled only from text members, never null, and rendered for diagnostics.
#include "cloud/WebAPIResults.h"

#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

// QJsonDocument parses only an array or an object at the top level, so the brackets let a bare
// value through: "3" becomes [3], and element 0 is the number. Malformed text leaves an empty
// array, whose at(0) is Undefined.
QJsonValue json(const char *text)
{
    const QJsonDocument doc = QJsonDocument::fromJson(QByteArray("[") + text + "]");
    return doc.array().at(0);
}

TEST(WebAPIRecords, FieldsComeOnlyFromTextMembers)
{
    // A number, a null and an array stand where text is expected, and "extra" matches no field;
    // only downloadUrl is a string.
    const auto version = Private_Ret_driver_version::createWithObj(
        json(R"({"version":1.5,"downloadUrl":"https://x/d","versionDate":null,"versionType":["a"],"extra":"e"})"));
    EXPECT_EQ(version.version(), "");
    EXPECT_EQ(version.downloadUrl(), "https://x/d");
    EXPECT_EQ(version.versionDate(), "");
    EXPECT_EQ(version.versionType(), "");
    // A null QString also equals "", so the comparisons above cannot tell null from empty.
    EXPECT_FALSE(version.version().isNull());

    const auto config = Private_Ret_driver_config2_get::createWithObj(
        json(R"({"configContent":"[]","configType":"mac_zr420s","filePath":""})"));
    // Brackets inside a string stay text; they are not parsed as an array.
    EXPECT_EQ(config.configContent(), "[]");
    EXPECT_EQ(config.configType(), "mac_zr420s");
    EXPECT_EQ(config.filePath(), "");

    const auto user = Private_Ret_user_register::createWithObj(json(R"({"email":"a@b.c","nickname":"Ann"})"));
    EXPECT_EQ(user.email(), "a@b.c");
    EXPECT_EQ(user.nickname(), "Ann");
}

TEST(WebAPIRecords, DataThatIsNoObjectGivesEmptyFields)
{
    // The array case shows that an object nested in a list is not searched for its nickname.
    for (const char *data : {"null", "[{\"nickname\":\"n\"}]", "\"nickname\"", "3"}) {
        SCOPED_TRACE(data);
        const auto login = Private_Ret_user_login::createWithObj(json(data));
        EXPECT_EQ(login.nickname(), "");
        EXPECT_FALSE(login.nickname().isNull());
    }
    // Undefined is what looking up a missing key yields, distinct from JSON null.
    const auto absent = Private_Ret_driver_config_get::createWithObj(QJsonValue(QJsonValue::Undefined));
    EXPECT_EQ(absent.configContent(), "");
    EXPECT_EQ(absent.filePath(), "");
}

TEST(WebAPIRecords, RenderingListsEveryFieldOnItsOwnLine)
{
    Private_Ret_user_login login;
    login.setNickname("abc");
    EXPECT_EQ(login.descriptionWithLocale(), "{\n\tnickname = abc\n}");

    Private_Ret_driver_latest_version latest;
    latest.setVersion("1.0.3");
    // Unset fields keep their line, the last has no comma, and indent 4 still gives one tab.
    EXPECT_EQ(latest.descriptionWithLocale(QVariant("en"), 4),
              "{\n\tdownloadUrl = ,\n\tversion = 1.0.3,\n\tversionType = \n}");
}

} // namespace
