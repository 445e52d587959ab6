/*
 * Holds a record's values in one slot per schema field and guards the setters. A setter checks the
 * field's kind and range, asks mayChange(), hands itself to the store's write() if no transaction
 * is open, then updates the slot and lastly tells the store. A record without a store takes the
 * same path but skips the store steps. Scalars pass through VXNormalizedValue() first, so
 * comparisons see one form per type.
 */
#include "store/db/VXRecord.h"

#include "store/db/VXObjectStore.h"
#include "util/VXLog.h"

QVariant VXNormalizedValue(VXFieldType type, const QVariant &value)
{
    if (!value.isValid() || value.isNull())
        return QVariant();
    // A QVariant that holds a null QString need not count as null itself, hence this second test.
    // An empty but non-null string passes and stays text.
    if (value.typeId() == QMetaType::QString && value.toString().isNull())
        return QVariant();
    switch (type) {
    case VXFieldType::String:
        return QVariant(value.toString());
    case VXFieldType::Int:
        // Text is converted too: "12" becomes 12, and text that is no number becomes 0.
        return QVariant::fromValue<qlonglong>(value.toLongLong());
    case VXFieldType::Bool:
        return QVariant(value.toBool());
    default:
        return QVariant();
    }
}

// Slots and schema fields share one index. The schema is kept by pointer, so it must outlive the
// record.
VXRecord::VXRecord(const VXRecordSchema &schema) : m_schema(&schema), m_slots(schema.fields.size())
{
    for (size_t i = 0; i < schema.fields.size(); ++i) {
        const VXFieldSchema &f = schema.fields[i];
        if (!f.isScalar())
            continue;
        // A required String without a default stays null here.
        QVariant v = VXNormalizedValue(f.type, f.defaultValue);
        // Numbers and booleans that can never be null start at zero.
        if (!v.isValid() && f.required && f.type == VXFieldType::Int)
            v = QVariant::fromValue<qlonglong>(0);
        if (!v.isValid() && f.required && f.type == VXFieldType::Bool)
            v = QVariant(false);
        m_slots[i].value = v;
    }
}

VXRecord::~VXRecord() = default;

bool VXRecord::isField(int field, bool scalar) const
{
    // The range test comes first because fieldIndex() gives -1 for an unknown name, which must not
    // index the fields.
    return field >= 0 && field < static_cast<int>(m_slots.size()) && m_schema->fields[field].isScalar() == scalar;
}

bool VXRecord::mayChange(int field) const
{
    // The log messages index the schema fields, so callers must check the field's range before
    // asking.
    if (m_invalidated) {
        VXLog(VXLogStore, "change of %@.%@ ignored: the record was deleted or its store closed", m_schema->typeName,
              m_schema->fields[field].name);
        return false;
    }
    if (m_store && !m_store->isInWriteTransaction()) {
        VXLog(VXLogStore, "change of %@.%@ outside a write transaction", m_schema->typeName,
              m_schema->fields[field].name);
        Q_ASSERT_X(false, "VXRecord", "a managed record was changed outside a write transaction");
    }
    return true;
}

QVariant VXRecord::value(int field) const
{
    return isField(field, true) ? m_slots[field].value : QVariant();
}

void VXRecord::setValue(int field, const QVariant &value)
{
    if (!isField(field, true) || !mayChange(field))
        return;
    // Reached without a transaction only where the assertion in mayChange() does not stop the
    // program. The lambda captures by reference, so it must run before this call returns.
    if (m_store && !m_store->isInWriteTransaction()) {
        m_store->write([&] { setValue(field, value); });
        return;
    }
    QVariant v = VXNormalizedValue(m_schema->fields[field].type, value);
    // An unchanged value needs no write (a null and an empty string differ).
    if (VXStoredValuesEqual(v, m_slots[field].value) && v.isValid() == m_slots[field].value.isValid())
        return;
    // Copied before the slot is overwritten, because the store is told afterwards and is given the
    // old value.
    const QVariant old = m_slots[field].value;
    m_slots[field].value = v;
    if (m_store)
        m_store->recordFieldChanged(this, field, old);
}

void VXRecord::setStringValue(int field, const QString &v)
{
    // A null QString is stored as null, while "" is stored as empty text.
    setValue(field, v.isNull() ? QVariant() : QVariant(v));
}

std::shared_ptr<VXRecord> VXRecord::link(int field) const
{
    if (field < 0 || field >= static_cast<int>(m_slots.size()) || m_schema->fields[field].type != VXFieldType::Link)
        return nullptr;
    return m_slots[field].link;
}

void VXRecord::setLink(int field, const std::shared_ptr<VXRecord> &target)
{
    if (field < 0 || field >= static_cast<int>(m_slots.size()) || m_schema->fields[field].type != VXFieldType::Link
        || !mayChange(field))
        return;
    if (m_store && !m_store->isInWriteTransaction()) {
        m_store->write([&] { setLink(field, target); });
        return;
    }
    // Types are compared by name. A null target skips the test, which is how a link is cleared.
    if (target && m_schema->fields[field].target && target->schema().typeName != m_schema->fields[field].target().typeName) {
        VXLog(VXLogStore, "link %@.%@ cannot hold a %@", m_schema->typeName, m_schema->fields[field].name,
              target->schema().typeName);
        return;
    }
    if (m_slots[field].link == target)
        return;
    m_slots[field].link = target;
    if (m_store)
        m_store->recordLinkChanged(this, field);
}

const std::vector<std::shared_ptr<VXRecord>> &VXRecord::list(int field) const
{
    // The result is a reference, so a wrong field needs an empty list that outlives the call.
    static const std::vector<std::shared_ptr<VXRecord>> empty;
    if (field < 0 || field >= static_cast<int>(m_slots.size()) || m_schema->fields[field].type != VXFieldType::List)
        return empty;
    return m_slots[field].list;
}

void VXRecord::appendToList(int field, const std::shared_ptr<VXRecord> &element)
{
    if (!element || field < 0 || field >= static_cast<int>(m_slots.size())
        || m_schema->fields[field].type != VXFieldType::List || !mayChange(field))
        return;
    if (m_store && !m_store->isInWriteTransaction()) {
        m_store->write([&] { appendToList(field, element); });
        return;
    }
    if (m_schema->fields[field].target && element->schema().typeName != m_schema->fields[field].target().typeName) {
        VXLog(VXLogStore, "list %@.%@ cannot hold a %@", m_schema->typeName, m_schema->fields[field].name,
              element->schema().typeName);
        return;
    }
    // Duplicates are not looked for: appending the same element twice gives two entries.
    m_slots[field].list.push_back(element);
    if (m_store)
        m_store->recordListChanged(this, field);
}

void VXRecord::removeFromList(int field, int index)
{
    if (field < 0 || field >= static_cast<int>(m_slots.size()) || m_schema->fields[field].type != VXFieldType::List
        || index < 0 || index >= static_cast<int>(m_slots[field].list.size()) || !mayChange(field))
        return;
    if (m_store && !m_store->isInWriteTransaction()) {
        m_store->write([&] { removeFromList(field, index); });
        return;
    }
    // Later elements move down: removing index 1 from A, B, C leaves C at 1, so several removals
    // by index must run from the highest.
    m_slots[field].list.erase(m_slots[field].list.begin() + index);
    if (m_store)
        m_store->recordListChanged(this, field);
}
