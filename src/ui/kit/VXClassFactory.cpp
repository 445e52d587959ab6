/*
 * Derives a view's class name from its model's, working on a copy so the argument stays intact.
 */
#include "ui/kit/VXClassFactory.h"

QString VXClassNameWithoutModel(const QString &modelClassName)
{
    QString name = modelClassName;
    name.remove(QStringLiteral("Model"));
    return name.trimmed();
}
