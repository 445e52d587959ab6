#pragma once
// A query condition on one field: "field == value", "field != value", or none (every record).
// Null equals only null.
#include <QString>
#include <QVariant>

class VXRecord;

class VXPredicate
{
public:
    enum Op { Any, Equal, NotEqual };

    VXPredicate() = default;
    static VXPredicate equal(const QString &field, const QVariant &value) { return {field, Equal, value}; }
    static VXPredicate notEqual(const QString &field, const QVariant &value) { return {field, NotEqual, value}; }

    Op op() const { return m_op; }
    const QString &field() const { return m_field; }
    const QVariant &value() const { return m_value; }
    bool matches(const VXRecord &record) const;

private:
    VXPredicate(const QString &field, Op op, const QVariant &value) : m_field(field), m_op(op), m_value(value) {}
    QString m_field;
    Op m_op = Any;
    QVariant m_value;
};

// Equality of two stored values of one field (null equals only null).
bool VXStoredValuesEqual(const QVariant &a, const QVariant &b);
