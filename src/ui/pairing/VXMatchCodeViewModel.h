#pragma once
// The pairing wizard's model: the name of the event that closes it.
#include "ui/kit/VXModel.h"

class VXMatchCodeViewModel : public VXModel
{
    Q_OBJECT
    Q_PROPERTY(QString eventName READ eventName WRITE setEventName)
    VX_MODEL_FIELD(QString, eventName, setEventName)
public:
    static QSharedPointer<VXMatchCodeViewModel> eventName(const QString &eventName);
};
