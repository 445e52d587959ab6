#pragma once
// Text renderings used in diagnostics: dictionaries, lists and the field dump of models.
#include <QObject>
#include <QString>
#include <QVariant>

class DicToStr
{
public:
    // "{\n" + "\t<key> = <value>,\n" per entry + "}", with the last comma removed.
    static QString descriptionWithDic(const QVariantMap &dic);
    // "[\n" + "<element>,\n" per element + "]", with the last comma removed.
    static QString descriptionWithList(const QVariantList &list);
    // The ordinary text of a value: maps and lists as above, objects (also behind shared, weak
    // and guarded pointers) as their invokable description() when they have one, else as
    // their field dump.
    static QString describe(const QVariant &value);
    // The dictionary of a model's own fields ("_name" -> value, "nil" when unset); fields that
    // hold a password or a token show a fixed mask instead of their value: by their name, or
    // by their role when the class lists them as Q_CLASSINFO("secretFields", "a,b").
    static QVariantMap fieldDictionary(const QObject *object);
    // descriptionWithDic of fieldDictionary: the text rendering of a model.
    static QString fieldDump(const QObject *object);
    // The mask shown for secret fields.
    static QString secretMask();
    static bool isSecretFieldName(const QString &name);
};
