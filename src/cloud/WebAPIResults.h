/*
 * Splits each result into a reading half and a writing half. The base class holds the protected
 * fields and their getters; the derived Private_ class adds the setters and a static factory that
 * fills a record through them. Code that is handed the base type can therefore read a result but
 * has no public way to change it. The records hold nothing but text and share no state with each
 * other.
 */
#pragma once
// The result records of the web service's endpoints: read-only text fields on the public
// types Ret_<endpoint>, setters, createWithObj and the text rendering on Private_Ret_<endpoint>.
// A field is filled from the JSON member of its name when that member is a text, else "".
#include <QJsonValue>
#include <QString>
#include <QVariant>

class Ret_user_register
{
public:
    // Getters return by value, so changing the returned text leaves the record as it was.
    QString email() const { return m_email; }
    QString nickname() const { return m_nickname; }

protected:
    // Protected and not private, because the setters of the derived class write the fields
    // directly.
    QString m_email = QLatin1String("");
    QString m_nickname = QLatin1String("");
};

// Adds no fields of its own, so copying a record into a plain Ret_user_register loses nothing:
// email and nickname both live in the base. The same holds for the other pairs below.
class Private_Ret_user_register : public Ret_user_register
{
public:
    // Accepts any JSON value, undefined included; a value that is not an object gives a record
    // whose fields hold no text.
    static Private_Ret_user_register createWithObj(const QJsonValue &obj);
    // Setters store the value as given, without trimming or checking it.
    void setEmail(const QString &value) { m_email = value; }
    void setNickname(const QString &value) { m_nickname = value; }
    // Both arguments are ignored.
    QString descriptionWithLocale(const QVariant &locale = {}, int indent = 0) const;
};

class Ret_user_login
{
public:
    QString nickname() const { return m_nickname; }

protected:
    QString m_nickname = QLatin1String("");
};

class Private_Ret_user_login : public Ret_user_login
{
public:
    static Private_Ret_user_login createWithObj(const QJsonValue &obj);
    void setNickname(const QString &value) { m_nickname = value; }
    // Both arguments are ignored.
    QString descriptionWithLocale(const QVariant &locale = {}, int indent = 0) const;
};

// The two fields are filled independently of each other, so one can hold text while the other is
// empty.
class Ret_driver_config_get
{
public:
    QString configContent() const { return m_configContent; }
    QString filePath() const { return m_filePath; }

protected:
    QString m_configContent = QLatin1String("");
    QString m_filePath = QLatin1String("");
};

class Private_Ret_driver_config_get : public Ret_driver_config_get
{
public:
    static Private_Ret_driver_config_get createWithObj(const QJsonValue &obj);
    void setConfigContent(const QString &value) { m_configContent = value; }
    void setFilePath(const QString &value) { m_filePath = value; }
    // Both arguments are ignored.
    QString descriptionWithLocale(const QVariant &locale = {}, int indent = 0) const;
};

// Repeats the fields of Ret_driver_config_get instead of deriving from it, so neither type can be
// passed where the other is expected.
class Ret_driver_config2_get
{
public:
    QString configContent() const { return m_configContent; }
    QString configType() const { return m_configType; }
    QString filePath() const { return m_filePath; }

protected:
    QString m_configContent = QLatin1String("");
    // Any text is accepted here, so code that branches on the type needs a case for values it does
    // not know.
    QString m_configType = QLatin1String("");
    QString m_filePath = QLatin1String("");
};

class Private_Ret_driver_config2_get : public Ret_driver_config2_get
{
public:
    static Private_Ret_driver_config2_get createWithObj(const QJsonValue &obj);
    void setConfigContent(const QString &value) { m_configContent = value; }
    void setConfigType(const QString &value) { m_configType = value; }
    void setFilePath(const QString &value) { m_filePath = value; }
    // Both arguments are ignored.
    QString descriptionWithLocale(const QVariant &locale = {}, int indent = 0) const;
};

class Ret_driver_latest_version
{
public:
    QString downloadUrl() const { return m_downloadUrl; }
    // The version is plain text, and comparing two of them with < goes character by character:
    // "10" sorts before "9". Ordering by number needs the text to be parsed first.
    QString version() const { return m_version; }
    QString versionType() const { return m_versionType; }

protected:
    QString m_downloadUrl = QLatin1String("");
    QString m_version = QLatin1String("");
    QString m_versionType = QLatin1String("");
};

class Private_Ret_driver_latest_version : public Ret_driver_latest_version
{
public:
    static Private_Ret_driver_latest_version createWithObj(const QJsonValue &obj);
    void setDownloadUrl(const QString &value) { m_downloadUrl = value; }
    void setVersion(const QString &value) { m_version = value; }
    void setVersionType(const QString &value) { m_versionType = value; }
    // Both arguments are ignored.
    QString descriptionWithLocale(const QVariant &locale = {}, int indent = 0) const;
};

// Not related by inheritance to Ret_driver_latest_version, although it holds the same three fields
// and versionDate, so a field wanted in both must be added twice.
class Ret_driver_version
{
public:
    QString downloadUrl() const { return m_downloadUrl; }
    QString version() const { return m_version; }
    QString versionDate() const { return m_versionDate; }
    QString versionType() const { return m_versionType; }

protected:
    QString m_downloadUrl = QLatin1String("");
    QString m_version = QLatin1String("");
    QString m_versionDate = QLatin1String("");
    QString m_versionType = QLatin1String("");
};

class Private_Ret_driver_version : public Ret_driver_version
{
public:
    static Private_Ret_driver_version createWithObj(const QJsonValue &obj);
    void setDownloadUrl(const QString &value) { m_downloadUrl = value; }
    void setVersion(const QString &value) { m_version = value; }
    void setVersionDate(const QString &value) { m_versionDate = value; }
    void setVersionType(const QString &value) { m_versionType = value; }
    // Both arguments are ignored.
    QString descriptionWithLocale(const QVariant &locale = {}, int indent = 0) const;
};
