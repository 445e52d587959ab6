#pragma once
// Typed lookups for dictionaries that come from outside (JSON, stored documents): a missing
// key or a value of the wrong type reads as the empty value of the asked type, never fails.
#include <QJsonArray>
#include <QJsonObject>
#include <QString>
#include <QVariant>

namespace VXDic {

QString string(const QVariantMap &dic, const QString &key);
qint64 number(const QVariantMap &dic, const QString &key);
QVariantList array(const QVariantMap &dic, const QString &key);
QVariantMap dictionary(const QVariantMap &dic, const QString &key);
// True when the key holds a value of the asked type (for callers that must tell "absent").
bool hasString(const QVariantMap &dic, const QString &key);
bool hasNumber(const QVariantMap &dic, const QString &key);

QString string(const QJsonObject &dic, const QString &key);
qint64 number(const QJsonObject &dic, const QString &key);
QJsonArray array(const QJsonObject &dic, const QString &key);
QJsonObject dictionary(const QJsonObject &dic, const QString &key);

// Whether a variant holds a number (integers, floating point, booleans as JSON gives them).
bool isNumber(const QVariant &value);

} // namespace VXDic
