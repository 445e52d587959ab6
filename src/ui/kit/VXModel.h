#pragma once
// Base of the view models and cell models: plain value objects whose fields are properties,
// so that their text rendering lists every field the class declares.
#include <QObject>
#include <QSharedPointer>
#include <QString>

class VXModel : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;
    // The field dump: "{\n\t_field = value\n}", "nil" for unset fields, secrets masked.
    // Invokable, so that a model inside a list or a dictionary is rendered by it too.
    Q_INVOKABLE virtual QString description() const;
};

// Declares the getter and setter of one field (the Q_PROPERTY line is written beside it).
#define VX_MODEL_FIELD(Type, name, Setter) \
public: \
    Type name() const { return m_##name; } \
    void Setter(const Type &value) { m_##name = value; } \
private: \
    Type m_##name{};
