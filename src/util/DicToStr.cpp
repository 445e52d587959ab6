/*
 * Turns values, containers and QObject models into text. describe chooses a form by type and hands
 * maps and lists to functions that call describe again for each element, so nested values are
 * followed. Objects use their class's own description() or else the field dump, which puts nil for
 * unset fields and a mask for secret ones before the text is built.
 */
#include "util/DicToStr.h"

#include <QMetaMethod>
#include <QMetaProperty>

namespace {
QString removeLastComma(QString text)
{
    // Only a line break and the closing bracket follow the last entry's comma, so the last comma
    // in the text is the one to drop. An empty container without commas stays as it is.
    const qsizetype at = text.lastIndexOf(QLatin1Char(','));
    if (at >= 0)
        text.remove(at, 1);
    return text;
}

// A model's own rendering when its class has one, so that its masks hold wherever it appears
// (inside lists and dictionaries too); the field dump otherwise.
QString objectDescription(const QObject *object)
{
    if (!object)
        return QStringLiteral("nil");
    const QMetaObject *meta = object->metaObject();
    // indexOfMethod sees only what the meta-object system knows, so a class's description() must
    // be invokable or a slot to be found here.
    const int index = meta->indexOfMethod("description()");
    if (index >= 0) {
        const QMetaMethod method = meta->method(index);
        QString text;
        // Another return type or a failed call falls through to the field dump. The direct
        // connection makes the call at once, so text is filled when invoke returns.
        if (method.returnMetaType() == QMetaType::fromType<QString>()
            && method.invoke(const_cast<QObject *>(object), Qt::DirectConnection, Q_RETURN_ARG(QString, text)))
            return text;
    }
    return DicToStr::fieldDump(object);
}

// Fields that hold a secret by their role, whatever their name: the class names them in its
// "secretFields" class information, separated by commas.
bool isSecretByRole(const QMetaObject *meta, const char *field)
{
    const int index = meta->indexOfClassInfo("secretFields");
    if (index < 0)
        return false;
    const QByteArray names = meta->classInfo(index).value();
    // Names are compared exactly: "a,b" covers the fields a and b, but in "a, b" the blank stays
    // part of the second name and b is not matched.
    return names.split(',').contains(QByteArray(field));
}
} // namespace

QString DicToStr::descriptionWithDic(const QVariantMap &dic)
{
    QString out = QStringLiteral("{\n");
    // The map yields its keys in sorted order. The two-argument arg fills both places in one pass,
    // so a "%2" inside a key stays plain text.
    for (auto it = dic.cbegin(); it != dic.cend(); ++it)
        out += QStringLiteral("\t%1 = %2,\n").arg(it.key(), describe(it.value()));
    out += QLatin1Char('}');
    return removeLastComma(out);
}

QString DicToStr::descriptionWithList(const QVariantList &list)
{
    QString out = QStringLiteral("[\n");
    for (const QVariant &v : list)
        out += describe(v) + QStringLiteral(",\n");
    out += QLatin1Char(']');
    return removeLastComma(out);
}

QString DicToStr::describe(const QVariant &value)
{
    if (!value.isValid())
        return QStringLiteral("nil");
    switch (value.typeId()) {
    case QMetaType::QVariantMap:
        return descriptionWithDic(value.toMap());
    // A hash has no fixed order; copying it into a map sorts the keys, so equal content gives
    // equal text.
    case QMetaType::QVariantHash: {
        QVariantMap m;
        const QVariantHash h = value.toHash();
        for (auto it = h.cbegin(); it != h.cend(); ++it)
            m.insert(it.key(), it.value());
        return descriptionWithDic(m);
    }
    case QMetaType::QVariantList:
    case QMetaType::QStringList:
        return descriptionWithList(value.toList());
    case QMetaType::Bool:
        return value.toBool() ? QStringLiteral("1") : QStringLiteral("0");
    case QMetaType::QByteArray:
        return QString::fromUtf8(value.toByteArray());
    case QMetaType::QObjectStar:
        return objectDescription(value.value<QObject *>());
    default:
        break;
    }
    // Pointers to QObject subclasses and smart pointers to them have type ids of their own, which
    // the switch does not catch; these flags recognise them.
    const auto objectFlags = QMetaType::PointerToQObject | QMetaType::SharedPointerToQObject
        | QMetaType::WeakPointerToQObject | QMetaType::TrackingPointerToQObject;
    if (value.metaType().flags() & objectFlags)
        return objectDescription(value.value<QObject *>());
    if (value.canConvert<QString>())
        return value.toString();
    return QString::fromLatin1(value.typeName());
}

QString DicToStr::secretMask()
{
    return QStringLiteral("******");
}

// Part of the name is enough and case does not count, so "_userToken" is masked and "_tokenCount"
// is too.
bool DicToStr::isSecretFieldName(const QString &name)
{
    static const char *const kWords[] = {"password", "passward", "pwd", "token", "secret"};
    for (const char *w : kWords)
        if (name.contains(QLatin1String(w), Qt::CaseInsensitive))
            return true;
    return false;
}

QVariantMap DicToStr::fieldDictionary(const QObject *object)
{
    QVariantMap fields;
    if (!object)
        return fields;
    const QMetaObject *meta = object->metaObject();
    // Starting at propertyOffset leaves out inherited properties, objectName among them.
    for (int i = meta->propertyOffset(); i < meta->propertyCount(); ++i) {
        const QMetaProperty p = meta->property(i);
        const QString name = QStringLiteral("_") + QString::fromLatin1(p.name());
        QVariant value = p.read(object);
        const bool unset = !value.isValid() || value.isNull()
            || (value.typeId() == QMetaType::QString && value.toString().isNull())
            || ((value.metaType().flags() & QMetaType::PointerToQObject) && !value.value<QObject *>());
        // Unset is tested before secret, so a secret field shows nil while it has no value. An
        // empty string that is not null counts as set.
        if (unset)
            value = QStringLiteral("nil");
        else if (isSecretFieldName(name) || isSecretByRole(meta, p.name()))
            value = secretMask();
        fields.insert(name, value);
    }
    return fields;
}

QString DicToStr::fieldDump(const QObject *object)
{
    if (!object)
        return QStringLiteral("nil");
    return descriptionWithDic(fieldDictionary(object));
}
