/*
 * Builds the models of the plain and the secure entry cell in the same way: a new shared model is
 * created, then given its starting text and placeholder before the caller gets it.
 */
#include "ui/kit/cells/VXPopUpSecureTFCV.h"
#include "ui/kit/cells/VXPopUpTFCV.h"

QSharedPointer<VXPopUpTFCVModel> VXPopUpTFCVModel::defaultValue(const QString &defaultValue, const QString &placeholder)
{
    auto m = QSharedPointer<VXPopUpTFCVModel>::create();
    m->setDefaultValue(defaultValue);
    m->setPlaceholder(placeholder);
    return m;
}

QSharedPointer<VXPopUpSecureTFCVModel> VXPopUpSecureTFCVModel::defaultValue(const QString &defaultValue,
                                                                            const QString &placeholder)
{
    auto m = QSharedPointer<VXPopUpSecureTFCVModel>::create();
    m->setDefaultValue(defaultValue);
    m->setPlaceholder(placeholder);
    return m;
}
