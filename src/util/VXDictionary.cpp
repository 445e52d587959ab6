/*
 * Reads typed values out of QVariantMap and QJsonObject, checking the stored type before
 * converting, so Qt's looser conversions (the text "12" to the number 12, for instance) do not
 * happen. Both number lookups share toInt64 for floating-point values, while the variant lookups
 * decide what counts as a number through isNumber. Nothing is cached or changed; each lookup works
 * on a copy of the value.
 */
#include "util/VXDictionary.h"

#include <cmath>
#include <limits>

namespace VXDic {

namespace {
// Cuts the fraction off toward zero: -2.7 gives -2.
qint64 toInt64(double d)
{
    // NaN and the infinities have no integer value and read as 0, so an infinity is not clamped
    // like a large finite number.
    if (!std::isfinite(d))
        return 0;
    // The largest qint64, 2^63 - 1, has no exact double and rounds up to 2^63, hence >= rather
    // than >. Casting a double outside the range is undefined behaviour, so the limits are
    // returned before the cast: 1e30 gives the maximum.
    if (d >= static_cast<double>(std::numeric_limits<qint64>::max()))
        return std::numeric_limits<qint64>::max();
    if (d <= static_cast<double>(std::numeric_limits<qint64>::min()))
        return std::numeric_limits<qint64>::min();
    return static_cast<qint64>(d);
}
} // namespace

bool isNumber(const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Bool:
        return true;
    default:
        return false;
    }
}

QString string(const QVariantMap &dic, const QString &key)
{
    const QVariant v = dic.value(key);
    return v.typeId() == QMetaType::QString ? v.toString() : QString(QLatin1String(""));
}

bool hasString(const QVariantMap &dic, const QString &key)
{
    return dic.value(key).typeId() == QMetaType::QString;
}

bool hasNumber(const QVariantMap &dic, const QString &key)
{
    return isNumber(dic.value(key));
}

qint64 number(const QVariantMap &dic, const QString &key)
{
    const QVariant v = dic.value(key);
    if (!isNumber(v))
        return 0;
    // Floating-point values take the clamping path, since toLongLong would round where toInt64
    // truncates.
    if (v.typeId() == QMetaType::Double || v.typeId() == QMetaType::Float)
        return toInt64(v.toDouble());
    if (v.typeId() == QMetaType::ULongLong || v.typeId() == QMetaType::ULong)
        return static_cast<qint64>(v.toULongLong());
    return v.toLongLong();
}

QVariantList array(const QVariantMap &dic, const QString &key)
{
    const QVariant v = dic.value(key);
    // A QStringList is a separate variant type from QVariantList; it is accepted too and becomes a
    // list of string variants.
    return v.typeId() == QMetaType::QVariantList || v.typeId() == QMetaType::QStringList ? v.toList() : QVariantList();
}

QVariantMap dictionary(const QVariantMap &dic, const QString &key)
{
    const QVariant v = dic.value(key);
    return v.typeId() == QMetaType::QVariantMap ? v.toMap() : QVariantMap();
}

QString string(const QJsonObject &dic, const QString &key)
{
    const QJsonValue v = dic.value(key);
    return v.isString() ? v.toString() : QString(QLatin1String(""));
}

qint64 number(const QJsonObject &dic, const QString &key)
{
    const QJsonValue v = dic.value(key);
    if (v.isBool())
        return v.toBool() ? 1 : 0;
    if (!v.isDouble())
        return 0;
    // JSON has one number type, but Qt hands whole numbers over as LongLong. Taking that value
    // directly keeps digits a double would lose: 9007199254740993 (2^53 + 1) stays exact instead
    // of becoming 9007199254740992.
    const QVariant var = v.toVariant();
    if (var.typeId() == QMetaType::LongLong)
        return var.toLongLong();
    return toInt64(v.toDouble());
}

QJsonArray array(const QJsonObject &dic, const QString &key)
{
    const QJsonValue v = dic.value(key);
    return v.isArray() ? v.toArray() : QJsonArray();
}

QJsonObject dictionary(const QJsonObject &dic, const QString &key)
{
    const QJsonValue v = dic.value(key);
    return v.isObject() ? v.toObject() : QJsonObject();
}

} // namespace VXDic
