#pragma once
// The plain entry of the account forms (an e-mail address, a name, a code).
#include "ui/kit/VXModel.h"
#include "ui/kit/cells/VXPopUpEntryCV.h"

class VXPopUpTFCVModel : public VXModel
{
    Q_OBJECT
    Q_PROPERTY(QString defaultValue READ defaultValue WRITE setDefaultValue)
    Q_PROPERTY(QString placeholder READ placeholder WRITE setPlaceholder)
    VX_MODEL_FIELD(QString, defaultValue, setDefaultValue)
    VX_MODEL_FIELD(QString, placeholder, setPlaceholder)
public:
    static QSharedPointer<VXPopUpTFCVModel> defaultValue(const QString &defaultValue, const QString &placeholder);
};

class VXPopUpTFCV : public VXPopUpEntryCV
{
    Q_OBJECT
public:
    explicit VXPopUpTFCV(QWidget *parent = nullptr) : VXPopUpEntryCV(QLineEdit::Normal, parent) {}
};
