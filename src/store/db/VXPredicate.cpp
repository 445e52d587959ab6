/*
 * Tests a record against a condition on one field: the field is looked up by name and its value
 * compared with the wanted one.
 */
#include "store/db/VXPredicate.h"

#include "store/db/VXRecord.h"

bool VXStoredValuesEqual(const QVariant &a, const QVariant &b)
{
    const bool aNull = !a.isValid() || a.isNull();
    const bool bNull = !b.isValid() || b.isNull();
    if (aNull || bNull)
        return aNull == bNull;
    // Text never equals a value of another type: "5" and 5 differ.
    if (a.typeId() == QMetaType::QString || b.typeId() == QMetaType::QString)
        return a.typeId() == b.typeId() && a.toString() == b.toString();
    if (a.typeId() == QMetaType::Bool || b.typeId() == QMetaType::Bool)
        return a.toBool() == b.toBool();
    return a.toLongLong() == b.toLongLong();
}

bool VXPredicate::matches(const VXRecord &record) const
{
    if (m_op == Any)
        return true;
    // A field name the schema lacks matches neither Equal nor NotEqual.
    const int f = record.schema().fieldIndex(m_field);
    if (f < 0)
        return false;
    const bool eq = VXStoredValuesEqual(record.value(f), m_value);
    return m_op == Equal ? eq : !eq;
}
