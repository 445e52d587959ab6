#pragma once
// The password entry of the account forms: the plain entry with a password echo.
#include "ui/kit/VXModel.h"
#include "ui/kit/cells/VXPopUpEntryCV.h"

class VXPopUpSecureTFCVModel : public VXModel
{
    Q_OBJECT
    // The entered password never shows in diagnostics.
    Q_CLASSINFO("secretFields", "defaultValue")
    Q_PROPERTY(QString defaultValue READ defaultValue WRITE setDefaultValue)
    Q_PROPERTY(QString placeholder READ placeholder WRITE setPlaceholder)
    VX_MODEL_FIELD(QString, defaultValue, setDefaultValue)
    VX_MODEL_FIELD(QString, placeholder, setPlaceholder)
public:
    static QSharedPointer<VXPopUpSecureTFCVModel> defaultValue(const QString &defaultValue, const QString &placeholder);
};

class VXPopUpSecureTFCV : public VXPopUpEntryCV
{
    Q_OBJECT
public:
    explicit VXPopUpSecureTFCV(QWidget *parent = nullptr) : VXPopUpEntryCV(QLineEdit::Password, parent) {}
};
