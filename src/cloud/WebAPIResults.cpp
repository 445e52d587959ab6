/*
 * Converts JSON values into result records and renders records as text. Each createWithObj starts
 * from a default record and passes the members it wants through textMember to the setters, so an
 * unexpected answer shows up as empty fields and not as an error. Each descriptionWithLocale hands
 * name and value pairs, sorted by name, to DicToStr. No state is kept between calls.
 */
#include "cloud/WebAPIResults.h"

#include "util/DicToStr.h"

#include <QJsonObject>

namespace {
// The member as a text; anything else (missing, null, number, object) reads as "".
QString textMember(const QJsonValue &obj, const char *name)
{
    // Neither step needs a check of its own: toObject() gives an empty object when obj is
    // something else, and value() gives undefined for a name that is not there.
    const QJsonValue v = obj.toObject().value(QLatin1String(name));
    // No conversion takes place: a version sent as the number 12 is dropped, while one sent as the
    // text "12" is kept.
    return v.isString() ? v.toString() : QString(QLatin1String(""));
}
} // namespace

Private_Ret_user_register Private_Ret_user_register::createWithObj(const QJsonValue &obj)
{
    Private_Ret_user_register record;
    record.setEmail(textMember(obj, "email"));
    record.setNickname(textMember(obj, "nickname"));
    return record;
}

QString Private_Ret_user_register::descriptionWithLocale(const QVariant &, int) const
{
    // The names are spelled out here separately from those in createWithObj, so a renamed member
    // has to be changed in both places.
    return DicToStr::descriptionWithDic({{QStringLiteral("email"), m_email}, {QStringLiteral("nickname"), m_nickname}});
}

Private_Ret_user_login Private_Ret_user_login::createWithObj(const QJsonValue &obj)
{
    Private_Ret_user_login record;
    record.setNickname(textMember(obj, "nickname"));
    return record;
}

QString Private_Ret_user_login::descriptionWithLocale(const QVariant &, int) const
{
    return DicToStr::descriptionWithDic({{QStringLiteral("nickname"), m_nickname}});
}

Private_Ret_driver_config_get Private_Ret_driver_config_get::createWithObj(const QJsonValue &obj)
{
    Private_Ret_driver_config_get record;
    record.setConfigContent(textMember(obj, "configContent"));
    record.setFilePath(textMember(obj, "filePath"));
    return record;
}

QString Private_Ret_driver_config_get::descriptionWithLocale(const QVariant &, int) const
{
    return DicToStr::descriptionWithDic({{QStringLiteral("configContent"), m_configContent}, {QStringLiteral("filePath"), m_filePath}});
}

// Reads configType besides the two members that Private_Ret_driver_config_get takes. The two
// factories share no code except textMember, so a change to one does not reach the other.
Private_Ret_driver_config2_get Private_Ret_driver_config2_get::createWithObj(const QJsonValue &obj)
{
    Private_Ret_driver_config2_get record;
    record.setConfigContent(textMember(obj, "configContent"));
    record.setConfigType(textMember(obj, "configType"));
    record.setFilePath(textMember(obj, "filePath"));
    return record;
}

QString Private_Ret_driver_config2_get::descriptionWithLocale(const QVariant &, int) const
{
    return DicToStr::descriptionWithDic({{QStringLiteral("configContent"), m_configContent}, {QStringLiteral("configType"), m_configType}, {QStringLiteral("filePath"), m_filePath}});
}

Private_Ret_driver_latest_version Private_Ret_driver_latest_version::createWithObj(const QJsonValue &obj)
{
    Private_Ret_driver_latest_version record;
    record.setDownloadUrl(textMember(obj, "downloadUrl"));
    record.setVersion(textMember(obj, "version"));
    record.setVersionType(textMember(obj, "versionType"));
    return record;
}

QString Private_Ret_driver_latest_version::descriptionWithLocale(const QVariant &, int) const
{
    return DicToStr::descriptionWithDic({{QStringLiteral("downloadUrl"), m_downloadUrl}, {QStringLiteral("version"), m_version}, {QStringLiteral("versionType"), m_versionType}});
}

// Differs from Private_Ret_driver_latest_version by versionDate, which stays the text that was
// sent and is not parsed as a date.
Private_Ret_driver_version Private_Ret_driver_version::createWithObj(const QJsonValue &obj)
{
    Private_Ret_driver_version record;
    record.setDownloadUrl(textMember(obj, "downloadUrl"));
    record.setVersion(textMember(obj, "version"));
    record.setVersionDate(textMember(obj, "versionDate"));
    record.setVersionType(textMember(obj, "versionType"));
    return record;
}

QString Private_Ret_driver_version::descriptionWithLocale(const QVariant &, int) const
{
    return DicToStr::descriptionWithDic({{QStringLiteral("downloadUrl"), m_downloadUrl}, {QStringLiteral("version"), m_version}, {QStringLiteral("versionDate"), m_versionDate}, {QStringLiteral("versionType"), m_versionType}});
}
